// Paths on Linux and its kin.

#include "platform/native_paths.h"
#include "platform/paths.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace velmira::platform {

namespace fs = std::filesystem;

// Passes paths through byte for byte, since POSIX takes them as plain bytes, and makes the syntax
// without drives the default.
fs::path native::toPath(std::string_view text)
{
    return text;
}

std::string native::fromPath(const fs::path& path)
{
    return path.native();
}

PathSyntax nativePaths()
{
    return posixPaths;
}

} // namespace velmira::platform
