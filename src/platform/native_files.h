// What files_posix.cpp and files_windows.cpp supply to the rest of this folder, and to no other.
#pragma once

#include "platform/directories.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace velmira::platform::native {

enum class Access {
    Read,      // opening waits for no writer of a pipe
    Update,    // writes into what exists, without emptying it; waits for no reader of a pipe
    CreateNew, // fails if the name is taken
};

/// Opens a file for raw bytes. Gives null and sets errno if that fails.
std::FILE* open(const std::filesystem::path& path, Access access);

/// The size of an open file, unless it is a pipe, a device or anything else but a regular file.
std::optional<std::uint64_t> regularFileSize(std::FILE* file);

std::optional<FileIdentity> identityOf(const std::filesystem::path& path);
std::optional<FileIdentity> identityOf(std::FILE* file);

/// Whether a link may be followed to write what it names: not one that another user may have put
/// there in the place of the file.
bool mayFollow(const std::filesystem::path& link);

/// Gives a file the permissions of another.
void copyPermissions(std::FILE* from, std::FILE* to);

} // namespace velmira::platform::native
