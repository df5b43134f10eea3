// What directories_posix.cpp and directories_windows.cpp supply to the rest of this folder, and to
// no other.
#pragma once

#include "platform/directories.h"
#include "platform/native_files.h"

#include <cstdint>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace velmira::platform::native {

bool hasDotEntries(const std::filesystem::path& directory);

/// What an entry is, a link as a link.
enum class Kind { None, File, Directory, Link, Other };

/// An entry of a directory as the listing shows it, a link as a link.
struct Listed {
    std::string name;
    bool isDirectory = false;
};

/// An open directory, in which entries are made, opened and removed by their names alone: nothing
/// goes through a link, a name that spells another path, or a directory that has taken the place
/// of this one. Where the system cannot tell a link from what it names, as Wine cannot, what is
/// opened is checked to be what the name names here before anything is done to it.
class Directory {
public:
    /// The directory that a path names, through whatever links the path holds.
    static std::expected<Directory, std::error_code> open(const std::filesystem::path& path);

    Directory(Directory&& other) noexcept
        : handle_(std::exchange(other.handle_, none)),
          path_(std::move(other.path_))
    {}
    Directory& operator=(Directory&&) = delete;
    ~Directory();

    /// As it was given or made, for messages.
    const std::string& path() const { return path_; }

    /// The entries but "." and "..", and but those whose names spell another path.
    std::vector<Listed> list() const;

    /// Makes a directory here, for this user alone.
    std::error_code makeDirectory(std::string_view name) const;

    /// The directory of that name here, unless the name is a link, names anything else, or is
    /// where a file system, or a part of one, is mounted.
    std::expected<Directory, std::error_code> openDirectory(std::string_view name) const;

    /// The same, to be emptied and removed: one of this user's that denies its owner the rights
    /// to list or empty it, as a user may leave one, is first given them back.
    std::expected<Directory, std::error_code> openToRemove(std::string_view name) const;

    /// The directory that holds this one now, whatever its name; its caller checks its identity.
    std::expected<Directory, std::error_code> parent() const;

    /// Creates a file that did not exist, for writing; or gives null and sets errno.
    std::FILE* createFile(std::string_view name) const;

    /// Opens a file here, not through a link; or gives null and sets errno.
    std::FILE* openFile(std::string_view name, Access access) const;

    /// Removes a file, or a link itself, and gives no error if there is none. On Windows, which
    /// keeps the name of a file that is deleted while open until its last handle closes, such a
    /// file first moves into the directory given, or stays here under another name, so that its
    /// own directory can go. What cannot be told from what it names stays.
    std::error_code removeFile(std::string_view name, const Directory* aside) const;

    /// Removes the empty directory of that name, if it is still the one given.
    std::error_code removeDirectory(std::string_view name, const Directory& which) const;

    /// Gives an entry a name that nothing here has.
    std::error_code rename(std::string_view from, std::string_view to) const;

    /// Gives a file the name of another, in place of it, even of one that is open; a link there is
    /// replaced, not followed. The file replaced goes as a removed one does.
    std::error_code replace(std::string_view from, std::string_view to,
                            const Directory* aside) const;

    /// What the entry is. Where a link cannot be told from what it names, it is that.
    Kind kindOf(std::string_view name) const;

    /// Of the entry itself: of a link, the link's; none where it cannot be told.
    std::optional<FileIdentity> identityOf(std::string_view name) const;
    std::optional<FileIdentity> identity() const;

    /// Whether it belongs to the user who runs the program.
    bool isOwn() const;

private:
    friend class RunMark;
    static constexpr std::intptr_t none = -1;

    Directory(std::intptr_t handle, std::string path) : handle_(handle), path_(std::move(path)) {}

    std::intptr_t handle_ = none; // a descriptor, or a handle
    std::string path_;
};

/// The mark that tells later starts that a directory is a run's own, and whose hold tells whether
/// that run still runs: on POSIX a lock on the mark, on Windows a handle on the directory that
/// lets nobody else rename or delete it. A hold ends with its holder, however that ends.
class RunMark {
public:
    static constexpr std::string_view name = ".velmira-run";

    /// Marks a new directory as this run's, and holds it where the system lets it be held; or
    /// gives none if another holds it already.
    static std::optional<RunMark> take(const Directory& run);

    /// Holds a directory for its removal: only one of this user's that bears the mark of a hold of
    /// this system and this user, and whose run has ended.
    static std::optional<RunMark> takeOver(const Directory& run);

    RunMark(RunMark&& other) noexcept
        : handle_(std::exchange(other.handle_, none)),
          isHeld_(other.isHeld_)
    {}
    RunMark& operator=(RunMark&&) = delete;
    ~RunMark();

    /// Whether a later start can tell from it that the run has ended. A run that the system lets
    /// hold nothing is marked so, and its directory stays, whatever becomes of the run.
    bool isHeld() const { return isHeld_; }

private:
    static constexpr std::intptr_t none = -1;

    RunMark(std::intptr_t handle, bool isHeld) : handle_(handle), isHeld_(isHeld) {}

    std::intptr_t handle_ = none;
    bool isHeld_ = false;
};

} // namespace velmira::platform::native
