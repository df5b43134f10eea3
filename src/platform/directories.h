// What paths name, and the listing, making and removing of directories.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

/// A directory that a run writes all it makes into, and holds for as long as it runs, so that the
/// runs after it can tell it from those that ended without removing theirs.
class RunDirectory {
public:
    /// Creates the first of prefix + n, prefix + (n + 1), ... that does not exist yet, for this
    /// user alone, and holds it.
    RunDirectory(const std::string& prefix, std::int64_t n);
    RunDirectory(const RunDirectory&) = delete;
    RunDirectory& operator=(const RunDirectory&) = delete;
    ~RunDirectory(); // removes it

    const std::string& path() const { return path_; }

    /// Lets go of it, and removes it as removeDirectory() does.
    void remove();

private:
    struct Hold;
    std::string path_;
    std::unique_ptr<Hold> hold_;
};

/// Removes what runs that have ended left in a folder: the directories named prefix + digits, also
/// with "-removed" after them, that belong to this user, are no links and that nobody holds; and on
/// Windows the files that removing and replacing moved aside there, once nobody has them open. It
/// tells of no failure: what resists stays for the next time.
void removeAbandonedDirectories(const std::string& folder, std::string_view prefix);

/// Removes a directory with all in it at once, even while other threads are still writing into it
/// or reading from it. Only what the system protects stays.
void removeDirectory(const std::string& directory);

/// Removes a file or an empty directory, even one that is open, and tells whether it is gone.
bool removeFile(const std::string& path);

std::string temporaryDirectory();

} // namespace velmira::platform
