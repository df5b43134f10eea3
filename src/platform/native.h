// What posix.cpp and windows.cpp supply to the rest of this folder, and to no other.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace velmira::platform::native {

std::filesystem::path toPath(std::string_view text);
std::string fromPath(const std::filesystem::path& path);

enum class Access {
    Read,
    ReadWithoutWaiting, // neither opening nor reading waits for a writer
    Update,             // writes into what exists, without emptying it
    CreateNew,          // fails if the name is taken
};

/// Opens a file for raw bytes. Gives null and sets errno if that fails.
std::FILE* open(const std::filesystem::path& path, Access access);

/// What tells a file from all others: its device and its number there.
using FileIdentity = std::pair<std::uint64_t, std::uint64_t>;
std::optional<FileIdentity> identityOf(const std::filesystem::path& path);

bool hasDotEntries(const std::filesystem::path& directory);
std::error_code createPrivateDirectory(const std::filesystem::path& path);

/// The one place where text becomes a path. A text with a NUL, which the system would take for a
/// shorter one, becomes the empty path, which names nothing.
inline std::filesystem::path pathOf(std::string_view text)
{
    return text.contains('\0') ? std::filesystem::path() : toPath(text);
}

/// The one place that words a failure of the file system.
inline std::runtime_error fileError(std::string_view path, std::string_view operation,
                                    std::string_view reason)
{
    return std::runtime_error(
        std::string(path).append(": cannot ").append(operation).append(": ").append(reason));
}

} // namespace velmira::platform::native
