// Files on Linux and its kin.

#include "platform/directories.h"
#include "platform/native_files.h"
#include "platform/system_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace velmira::platform {

namespace fs = std::filesystem;

std::FILE* native::open(const fs::path& path, Access access)
{
    const int flags = openFlags(access);
    // O_CLOEXEC keeps the descriptor from programs that this process starts, and O_NOCTTY keeps a
    // terminal from becoming its controlling one. The umask narrows 0666.
    return fileOf(::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666),
                  (flags & O_WRONLY) != 0);
}

std::optional<std::uint64_t> native::regularFileSize(std::FILE* file)
{
    struct stat status{};
    // Asks about the open file itself, so it does not matter if its name has come to mean another
    // file since.
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return status.st_size;
}

std::optional<FileIdentity> native::identityOf(const fs::path& path)
{
    struct stat status{};
    if (stat(path.c_str(), &status) != 0)
        return std::nullopt;
    // An inode number is unique only within its device, so both are needed.
    return FileIdentity(status.st_dev, status.st_ino);
}

std::optional<FileIdentity> native::identityOf(std::FILE* file)
{
    struct stat status{};
    if (fstat(fileno(file), &status) != 0)
        return std::nullopt;
    return FileIdentity(status.st_dev, status.st_ino);
}

bool native::mayFollow(const fs::path& link)
{
    // As the kernel's rule for opening through links in directories that everyone may write.
    struct stat linkStatus{};
    struct stat directoryStatus{};
    if (lstat(link.c_str(), &linkStatus) != 0)
        return true;
    // A bare name has no parent path, and stat fails on an empty one.
    const fs::path directory = link.has_parent_path() ? link.parent_path() : fs::path(".");
    if (stat(directory.c_str(), &directoryStatus) != 0)
        return false;
    // In a directory of mode 1777 that root owns, user 1000 may follow a link of its own or of
    // root, but not one of user 1001.
    return (directoryStatus.st_mode & S_IWOTH) == 0 || linkStatus.st_uid == geteuid()
           || linkStatus.st_uid == directoryStatus.st_uid;
}

void native::copyPermissions(std::FILE* from, std::FILE* to)
{
    struct stat status{};
    // The mask drops the file type: 0100640 becomes 0640. Unlike the mode given on creation, this
    // one is not narrowed by the umask. A failure goes unreported.
    if (fstat(fileno(from), &status) == 0)
        fchmod(fileno(to), status.st_mode & 07777);
}

} // namespace velmira::platform
