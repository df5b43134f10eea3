// What paths name, and the listing, making and removing of directories.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmira::platform {

// These questions follow links, and any error counts as no.
bool pathExists(const std::string& path);
bool isDirectory(const std::string& path);
bool isRegularFile(const std::string& path);

/// Whether the path names something that is not a directory.
bool isFile(const std::string& path);

/// What tells a file from all others: its device and its number there. A file that replaces
/// another under its name has an identity of its own.
using FileIdentity = std::pair<std::uint64_t, std::uint64_t>;
std::optional<FileIdentity> identityOf(const std::string& path);

/// Whether both paths name one file, under whatever names and links.
bool isSameFile(const std::string& first, const std::string& second);

/// The names in a directory in no particular order, with "." and ".." if the system has them there.
std::vector<std::string> listDirectory(const std::string& directory);

/// Creates the first of prefix + n, prefix + (n + 1), ... that does not exist yet, for this user
/// alone, and gives its path.
std::string createNumberedDirectory(const std::string& prefix, std::int64_t n);

/// Removes as much of a directory as it can, even while other threads are still writing into it,
/// and gives the path of what is left, if anything: the directory may have been renamed.
std::optional<std::string> removeDirectory(const std::string& directory);

/// Removes a directory with all in it at a single try, which goes on after what resists, and
/// tells whether it is gone.
bool removeDirectoryOnce(const std::string& directory);

/// Removes a file or an empty directory, and tells whether it is gone. Windows keeps a file that
/// is open.
bool removeFile(const std::string& path);

std::string temporaryDirectory();

} // namespace velmira::platform
