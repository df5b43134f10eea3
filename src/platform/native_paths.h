// What paths_posix.cpp and paths_windows.cpp supply to the rest of this folder, and to no other.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velmira::platform::native {

std::filesystem::path toPath(std::string_view text);
std::string fromPath(const std::filesystem::path& path);

/// The one place where text becomes a path. A text with a NUL, which the system would take for a
/// shorter one, becomes the empty path, which names nothing.
inline std::filesystem::path pathOf(std::string_view text)
{
    return text.contains('\0') ? std::filesystem::path() : toPath(text);
}

} // namespace velmira::platform::native
