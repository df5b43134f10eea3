// Paths on Windows.

#include "platform/native_paths.h"
#include "platform/paths.h"
#include "platform/system_windows.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace velmira::platform {

namespace fs = std::filesystem;

// Converts between UTF-8 text and the UTF-16 that Windows paths hold, and makes the syntax with
// drives and both slashes the default.
fs::path native::toPath(std::string_view text)
{
    return widened(text);
}

std::string native::fromPath(const fs::path& path)
{
    return narrowed(path.native());
}

PathSyntax nativePaths()
{
    return windowsPaths;
}

} // namespace velmira::platform
