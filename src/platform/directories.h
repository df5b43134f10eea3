// What paths name, and the listing, making and removing of directories.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmira::platform {

namespace native {
class Directory;
class RunMark;
} // namespace native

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

/// An open directory, of which copies share one handle. What is made, written and removed in it
/// goes by name from the handle: through no link, no name that spells another path, and into no
/// directory that has taken the place of this one since it was opened.
class Folder {
public:
    /// None: every use but path() throws.
    Folder() = default;

    /// Opens the directory that the path names, through whatever links the path holds.
    explicit Folder(const std::string& path);

    /// As it was given or made, for messages and for whoever reads the files by their paths.
    const std::string& path() const;

    std::string pathOf(std::string_view name) const;

    /// Makes the first of prefix + n, prefix + (n + 1), ... within that is not taken, for this
    /// user alone.
    Folder makeNumbered(std::string_view prefix, std::int64_t n) const;

    /// The folder of that name within, unless the name is a link or names no directory.
    std::optional<Folder> folder(std::string_view name) const;

    struct Entry {
        std::string name;
        bool isFolder = false;
        std::optional<FileIdentity> identity; // of a link, the link's
    };

    /// What is in it, but "." and "..".
    std::vector<Entry> entries() const;

    /// Removes a file or a link, or a folder with all in it, even while others write into the
    /// folder or read from it. Tells whether nothing of it is left; what resists stays. On Windows
    /// a folder goes once the last handle on it closes: no Folder of it may be left open.
    bool remove(std::string_view name) const;

    const native::Directory& native() const;

    /// Where a file that is removed while open waits for its last reader on Windows: the run's
    /// directory, or else the file's own.
    const native::Directory* aside() const { return aside_.get(); }

private:
    friend class RunDirectory;

    /// An entry of this one, opened.
    Folder inner(std::string_view name, native::Directory directory) const;

    std::shared_ptr<const native::Directory> directory_;
    std::shared_ptr<const native::Directory> aside_;
    std::string path_;
};

/// A directory that a run writes all it makes into. It is marked as the run's as it is made, and
/// held for as long as the run lasts, so that the starts after it can tell it from those of runs
/// that ended without removing theirs.
class RunDirectory {
public:
    /// Makes the first of prefix + n, prefix + (n + 1), ... within the folder that is not taken,
    /// for this user alone, and marks and holds it.
    RunDirectory(const Folder& within, std::string_view prefix, std::int64_t n);
    RunDirectory(const RunDirectory&) = delete;
    RunDirectory& operator=(const RunDirectory&) = delete;
    ~RunDirectory(); // removes it

    const Folder& folder() const { return folder_; }

    /// Removes it through what the run holds, and lets go of it.
    void remove();

private:
    Folder within_;
    std::string name_;
    Folder folder_;
    std::unique_ptr<native::RunMark> mark_;
};

/// Removes the directories that runs that have ended left in a folder: those named prefix + digits,
/// also with "-removed" after them, that belong to this user, are no links, bear the mark of a run
/// of this system and this user, and that nobody holds. It tells of no failure: what resists stays
/// for the next time, and so does what it has not reached when asked to stop.
void removeAbandonedDirectories(const Folder& folder, std::string_view prefix,
                                const std::stop_token& stop);

std::string temporaryDirectory();

} // namespace velmira::platform
