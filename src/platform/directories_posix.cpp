// Directories on Linux and its kin, and the marks and holds of runs.

#include "platform/directories.h"
#include "platform/native_directories.h"
#include "platform/native_paths.h"
#include "platform/system_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace velmira::platform {

namespace fs = std::filesystem;

// Works on directories through open descriptors, so that a directory renamed or replaced meanwhile
// does not lead the work elsewhere. Directory::open() starts from a path; from there on, entries
// are reached by plain names relative to the descriptor, and links are refused or handled as
// themselves. To remove a folder, openToRemove() gives access to its contents, and
// removeDirectory() takes the name away once the folder is empty and its identity still matches.
// RunMark ties a run to its directory by a locked file: take() locks before it writes the text,
// and takeOver() accepts only a complete text whose lock is free.
bool native::hasDotEntries(const fs::path& /*directory*/)
{
    return true;
}

namespace {

/// Whether a name is that of an entry of the directory itself.
bool isPlainName(std::string_view name)
{
    // A zero byte would end the name early in the system call: "a\0b" would reach the entry "a". A
    // slash would lead out of the directory or deeper into it.
    return !name.empty() && name != "." && name != ".." && !name.contains('/')
           && !name.contains('\0');
}

// A view need not end in a zero byte, which the system calls need, so they are given the c_str()
// of this copy.
std::string nameText(std::string_view name)
{
    return std::string(name);
}

std::error_code failure(int error)
{
    return {error, std::generic_category()};
}

std::optional<FileIdentity> identityOfStatus(const struct stat& status)
{
    // The inode number alone is unique only within one device, so the device is part of the
    // identity.
    return FileIdentity(status.st_dev, status.st_ino);
}

} // namespace

std::expected<native::Directory, std::error_code> native::Directory::open(const fs::path& path)
{
    // Links in the path are followed here, the last part included, unlike in openInner().
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return std::unexpected(lastError());
    return Directory(descriptor, fromPath(path));
}

native::Directory::~Directory()
{
    if (handle_ != none)
        close(static_cast<int>(handle_));
}

std::vector<native::Listed> native::Directory::list() const
{
    std::vector<Listed> entries;
    // closedir() closes the descriptor it was given, so the listing gets a copy and handle_ stays
    // open.
    const int descriptor = dup(static_cast<int>(handle_));
    if (descriptor < 0)
        return entries;
    DIR* const listing = fdopendir(descriptor);
    if (listing == nullptr) {
        // fdopendir() takes the descriptor over only when it succeeds; until then it has to be
        // closed here.
        close(descriptor);
        return entries;
    }
    rewinddir(listing); // the descriptor shares its place with the one it copies
    // NOLINTNEXTLINE(concurrency-mt-unsafe): the listing is this call's alone
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (!isPlainName(name))
            continue;
        bool isDirectory = entry->d_type == DT_DIR;
        // Some file systems give no type with the names, so the entry itself is asked. One that
        // has gone by then counts as no directory.
        if (entry->d_type == DT_UNKNOWN)
            isDirectory = kindOf(name) == Kind::Directory;
        entries.push_back({nameText(name), isDirectory});
    }
    closedir(listing);
    return entries;
}

std::error_code native::Directory::makeDirectory(std::string_view name) const
{
    if (!isPlainName(name))
        return failure(EINVAL);
    // The rights are 0700 at most, as the umask can only take some away. A name that is taken,
    // even by a dangling link, is an error and is left as it is.
    return mkdirat(static_cast<int>(handle_), nameText(name).c_str(), S_IRWXU) == 0
               ? std::error_code()
               : lastError();
}

namespace {

/// Whether a directory that is open is mounted on the one that holds it: another file system, or
/// a part of this one mounted there once more, which shares its device number. What cannot be
/// told counts as mounted.
bool isMountedOn(int outer, int inner)
{
    struct statx outerFacts{};
    struct statx innerFacts{};
    // The empty path with AT_EMPTY_PATH asks about the descriptors themselves, so no name is
    // looked up a second time.
    if (statx(outer, "", AT_EMPTY_PATH, STATX_MNT_ID, &outerFacts) != 0
        || statx(inner, "", AT_EMPTY_PATH, STATX_MNT_ID, &innerFacts) != 0) {
        // Without statx() only the device numbers can be compared, which does not show a part of
        // the same file system that is mounted there again.
        struct stat outerStatus{};
        struct stat innerStatus{};
        return fstat(outer, &outerStatus) != 0 || fstat(inner, &innerStatus) != 0
               || outerStatus.st_dev != innerStatus.st_dev;
    }
    // The attribute counts only where the mask says that it is reported; a bit that is merely
    // unset there would prove nothing.
    if ((innerFacts.stx_attributes_mask & innerFacts.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0)
        return true;
    // Two mounts of one file system share a device number but differ in this one. It is compared
    // only if both answers hold it.
    if ((outerFacts.stx_mask & innerFacts.stx_mask & STATX_MNT_ID) != 0
        && outerFacts.stx_mnt_id != innerFacts.stx_mnt_id)
        return true;
    return outerFacts.stx_dev_major != innerFacts.stx_dev_major
           || outerFacts.stx_dev_minor != innerFacts.stx_dev_minor;
}

/// Opens an entry of a directory as a directory, through no link and into no mount, as the flags
/// ask; gives its descriptor.
std::expected<int, std::error_code> openInner(int directory, std::string_view name, int flags)
{
    if (!isPlainName(name))
        return std::unexpected(failure(EINVAL));
    // With O_PATH, O_NOFOLLOW alone would open a link itself; O_DIRECTORY makes that fail too.
    const int descriptor =
        openat(directory, nameText(name).c_str(), flags | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return std::unexpected(lastError());
    // Asked of what has been opened, not of the name, so the answer holds for the very descriptor
    // that is returned. Without it, removing a folder could go on into another file system mounted
    // inside.
    if (isMountedOn(directory, descriptor)) {
        close(descriptor);
        return std::unexpected(failure(EXDEV));
    }
    return descriptor;
}

} // namespace

std::expected<native::Directory, std::error_code>
native::Directory::openDirectory(std::string_view name) const
{
    const auto descriptor = openInner(static_cast<int>(handle_), name, O_RDONLY);
    if (!descriptor)
        return std::unexpected(descriptor.error());
    return Directory(*descriptor, path_ + '/' + nameText(name));
}

std::expected<native::Directory, std::error_code>
native::Directory::openToRemove(std::string_view name) const
{
    // Opened as a place alone, a directory needs no rights of its own to be opened, nor to have
    // its rights changed through the name that the system gives every open file.
    const auto place = openInner(static_cast<int>(handle_), name, O_PATH);
    if (!place)
        return std::unexpected(place.error());
    // Owns the first descriptor from here on, so that each return below closes it.
    const Directory placed(*place, path_ + '/' + nameText(name));
    struct stat status{};
    if (fstat(*place, &status) != 0)
        return std::unexpected(lastError());
    // Emptying a folder takes the rights to read, write and search it. Only the user's own folder
    // is changed, and only if one of these is lacking: 0555 becomes 0755, and the other bits stay.
    // The way through /proc is needed because fchmod() refuses a descriptor opened with O_PATH.
    if (status.st_uid == geteuid() && (status.st_mode & S_IRWXU) != S_IRWXU
        && chmod(("/proc/self/fd/" + std::to_string(*place)).c_str(),
                 (status.st_mode & 07777) | S_IRWXU)
               != 0)
        return std::unexpected(lastError());
    // A descriptor opened with O_PATH cannot list. Opening "." from it gives a readable one for
    // the same directory, even if the name has since gone to another.
    const int descriptor = openat(*place, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return std::unexpected(lastError());
    return Directory(descriptor, placed.path_);
}

std::expected<native::Directory, std::error_code> native::Directory::parent() const
{
    // The system finds the parent as it is now, while the path is only the old text cut at its
    // last slash: "/tmp/a/b" gives "/tmp/a".
    const int descriptor =
        openat(static_cast<int>(handle_), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return std::unexpected(lastError());
    return Directory(descriptor, path_.substr(0, path_.rfind('/')));
}

std::FILE* native::Directory::createFile(std::string_view name) const
{
    if (!isPlainName(name)) {
        errno = EINVAL;
        return nullptr;
    }
    // O_EXCL makes this fail if the name is taken, even by a link, so no existing file is written
    // into. The umask narrows the mode 0666.
    return fileOf(openat(static_cast<int>(handle_), nameText(name).c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666),
                  true);
}

std::FILE* native::Directory::openFile(std::string_view name, Access access) const
{
    if (!isPlainName(name)) {
        errno = EINVAL;
        return nullptr;
    }
    const int flags = openFlags(access);
    // A link as the last part fails to open instead of leading to another file. The mode matters
    // only if the flags ask for the file to be created.
    return fileOf(openat(static_cast<int>(handle_), nameText(name).c_str(),
                         flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666),
                  (flags & O_WRONLY) != 0);
}

std::error_code native::Directory::removeFile(std::string_view name,
                                              const Directory* /*aside*/) const
{
    if (!isPlainName(name))
        return failure(EINVAL);
    // Unlinking a link removes the link, and an open file goes once it is closed.
    return unlinkat(static_cast<int>(handle_), nameText(name).c_str(), 0) == 0 || errno == ENOENT
               ? std::error_code()
               : lastError();
}

std::error_code native::Directory::removeDirectory(std::string_view name,
                                                   const Directory& which) const
{
    if (!isPlainName(name))
        return failure(EINVAL);
    // A missing identity must be ruled out first, since two empty optionals compare equal and
    // would pass for a match. If the name now belongs to another directory, that one stays, and
    // the answer is ENOENT.
    if (!which.identity() || identityOf(name) != which.identity())
        return failure(ENOENT);
    // The system removes only an empty directory this way, so the contents have to go first.
    return unlinkat(static_cast<int>(handle_), nameText(name).c_str(), AT_REMOVEDIR) == 0
               ? std::error_code()
               : lastError();
}

std::error_code native::Directory::rename(std::string_view from, std::string_view to) const
{
    if (!isPlainName(from) || !isPlainName(to))
        return failure(EINVAL);
    const int descriptor = static_cast<int>(handle_);
    // Without RENAME_NOREPLACE an existing file under the new name would be silently lost; with it
    // the call fails with EEXIST.
    return renameat2(descriptor, nameText(from).c_str(), descriptor, nameText(to).c_str(),
                     RENAME_NOREPLACE)
                   == 0
               ? std::error_code()
               : lastError();
}

std::error_code native::Directory::replace(std::string_view from, std::string_view to,
                                           const Directory* /*aside*/) const
{
    if (!isPlainName(from) || !isPlainName(to))
        return failure(EINVAL);
    const int descriptor = static_cast<int>(handle_);
    // The new name leads to either the old file or the new one at any moment, and whoever has the
    // old one open can read on.
    return renameat(descriptor, nameText(from).c_str(), descriptor, nameText(to).c_str()) == 0
               ? std::error_code()
               : lastError();
}

native::Kind native::Directory::kindOf(std::string_view name) const
{
    // None stands for any failure to ask, not only for a name that is not there.
    struct stat status{};
    if (!isPlainName(name)
        || fstatat(static_cast<int>(handle_), nameText(name).c_str(), &status, AT_SYMLINK_NOFOLLOW)
               != 0)
        return Kind::None;
    if (S_ISREG(status.st_mode))
        return Kind::File;
    if (S_ISDIR(status.st_mode))
        return Kind::Directory;
    return S_ISLNK(status.st_mode) ? Kind::Link : Kind::Other;
}

std::optional<FileIdentity> native::Directory::identityOf(std::string_view name) const
{
    // For a link this is the link's own identity, so a link put in place of a directory does not
    // match it in removeDirectory().
    struct stat status{};
    if (!isPlainName(name)
        || fstatat(static_cast<int>(handle_), nameText(name).c_str(), &status, AT_SYMLINK_NOFOLLOW)
               != 0)
        return std::nullopt;
    return identityOfStatus(status);
}

std::optional<FileIdentity> native::Directory::identity() const
{
    // Asked of the open descriptor, so it stays the same when the directory is renamed.
    struct stat status{};
    if (fstat(static_cast<int>(handle_), &status) != 0)
        return std::nullopt;
    return identityOfStatus(status);
}

bool native::Directory::isOwn() const
{
    struct stat status{};
    return fstat(static_cast<int>(handle_), &status) == 0 && status.st_uid == geteuid();
}

namespace {

/// Whose hold counts for a run, and whether there is one.
std::string markText(bool isHeld)
{
    // For user 1000 this gives "posix 1000 lock" or "posix 1000 none" and a line end, 16 bytes
    // either way. takeOver() compares the whole text, so a mark of another user or system, or one
    // without a hold, does not match.
    return "posix " + std::to_string(geteuid()) + (isHeld ? " lock\n" : " none\n");
}

} // namespace

std::optional<native::RunMark> native::RunMark::take(const Directory& run)
{
    // O_EXCL keeps a run from taking a mark that is already there. O_CLOEXEC matters for the lock:
    // a program started by this one would otherwise inherit the descriptor and could keep the lock
    // after the run has ended.
    const int descriptor =
        openat(static_cast<int>(run.handle_), nameText(name).c_str(),
               O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (descriptor < 0)
        return RunMark(none, false); // unmarked, it is nobody's to remove
    RunMark mark(descriptor, false);
    // Some file systems lock nothing, or lock only what is open for writing, and on some the
    // files show another owner. A run there still runs, but is marked as one without a hold.
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
        struct stat status{};
        // takeOver() asks for a mark file owned by this user, so a hold is claimed only where the
        // file system shows that owner for both directory and file.
        mark.isHeld_ = run.isOwn() && fstat(descriptor, &status) == 0 && status.st_uid == geteuid();
    } else if (errno == EWOULDBLOCK) {
        return std::nullopt;
    }
    // Written only after the lock is taken: whoever reads " lock" finds the lock held, or the run
    // over. Until then the file is empty and matches nothing.
    const std::string text = markText(mark.isHeld_);
    if (::write(descriptor, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        mark.isHeld_ = false;
    return mark;
}

std::optional<native::RunMark> native::RunMark::takeOver(const Directory& run)
{
    // Without O_CREAT, a directory that bears no mark gets none here. O_NONBLOCK keeps the open
    // from waiting on something that is not a regular file, which the check below then turns away.
    const int descriptor = openat(static_cast<int>(run.handle_), nameText(name).c_str(),
                                  O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return std::nullopt;
    RunMark mark(descriptor, false);
    struct stat status{};
    std::array<char, 64> text{};
    const std::string expected = markText(true);
    // The buffer is larger than the text, so that a longer file shows by its count: with 16 bytes
    // expected, one of 20 reads as 20 and is refused. The lock comes last, tried without waiting,
    // and fails while the run that made the mark still holds it.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid()
        || pread(descriptor, text.data(), text.size(), 0) != static_cast<ssize_t>(expected.size())
        || std::string_view(text.data(), expected.size()) != expected
        || flock(descriptor, LOCK_EX | LOCK_NB) != 0)
        return std::nullopt;
    mark.isHeld_ = true;
    return mark;
}

native::RunMark::~RunMark()
{
    // Closing the descriptor releases the lock, as the system also does when the program ends in
    // any way. The mark file itself stays in the directory.
    if (handle_ != none)
        close(static_cast<int>(handle_));
}

std::string temporaryDirectory()
{
    // As elsewhere, a variable that is set but empty counts as not set.
    std::string path = "/tmp";
    // The first variable with a value decides: with TMPDIR empty and TMP set to "/var/tmp", the
    // latter is taken. If it names no directory, the later ones and "/tmp" are not tried.
    for (const char* name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
        const char* value = std::getenv(name); // NOLINT(concurrency-mt-unsafe): nobody sets any
        if (value != nullptr && *value != '\0') {
            path = value;
            break;
        }
    }
    std::error_code error;
    // The error is empty when the path names something that is there but is no directory, so a
    // code is supplied for that case.
    if (!fs::is_directory(path, error))
        throw std::system_error(error ? error : std::make_error_code(std::errc::not_a_directory),
                                "cannot find the temporary directory " + path);
    return path;
}

} // namespace velmira::platform
