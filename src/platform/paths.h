// Paths as UTF-8 text, joined and taken apart without asking the file system.
#pragma once

#include <string>
#include <string_view>

namespace velmira::platform {

struct PathSyntax {
    std::string_view separators; // the first one joins
    bool hasDrives = false;
};

inline constexpr PathSyntax posixPaths{"/", false};
inline constexpr PathSyntax windowsPaths{"\\/", true};

PathSyntax nativePaths();

/// A name that begins with a drive or a separator stands alone.
std::string joinPath(std::string_view directory, std::string_view name,
                     PathSyntax syntax = nativePaths());

/// The last component.
std::string_view fileName(std::string_view path, PathSyntax syntax = nativePaths());

/// What stands before the last component, its separator included.
std::string_view directoryOf(std::string_view path, PathSyntax syntax = nativePaths());

/// The last component from its last full stop on, even if nothing stands before that.
std::string_view extension(std::string_view path, PathSyntax syntax = nativePaths());

/// The last component without its extension.
std::string_view baseName(std::string_view path, PathSyntax syntax = nativePaths());

std::string replaceExtension(std::string_view path, std::string_view newExtension,
                             PathSyntax syntax = nativePaths());

/// Makes any text fit to be part of a file name on every system: what may not stand in one becomes
/// an underscore, and a very long text is cut.
std::string safeNamePart(std::string_view text);

} // namespace velmira::platform
