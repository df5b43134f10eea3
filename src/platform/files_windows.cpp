// Files on Windows.

#include "platform/directories.h"
#include "platform/native_files.h"
#include "platform/system_windows.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace velmira::platform {

namespace fs = std::filesystem;

std::FILE* native::open(const fs::path& path, Access access)
{
    const bool writes = access != Access::Read;
    // Neither way of opening empties a file: CREATE_NEW fails if the name is taken, and
    // OPEN_EXISTING fails if it is not.
    const HANDLE handle = CreateFileW(
        path.c_str(), writes ? GENERIC_WRITE : GENERIC_READ, everyone, nullptr,
        access == Access::CreateNew ? CREATE_NEW : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // CreateFileW does not set errno, where callers look for the reason.
        errno = errorNumberOf(GetLastError());
        return nullptr;
    }
    // On success the descriptor owns the handle, so from here on _close ends both; only a failure
    // leaves the handle to be closed by itself. _O_BINARY keeps line ends as they are.
    const int descriptor = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle),
                                           (writes ? _O_WRONLY : _O_RDONLY) | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    // This wraps a descriptor that is already open, so "wb" does not empty a file opened for
    // Update.
    std::FILE* const file = _fdopen(descriptor, writes ? "wb" : "rb");
    if (file == nullptr)
        _close(descriptor);
    return file;
}

std::optional<std::uint64_t> native::regularFileSize(std::FILE* file)
{
    struct _stat64 status{};
    // The 64-bit variant holds sizes of 2 GB and more.
    if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG)
        return std::nullopt;
    return static_cast<std::uint64_t>(status.st_size);
}

std::optional<FileIdentity> native::identityOf(const fs::path& path)
{
    // Access 0 asks for neither reading nor writing, which is enough to query the file.
    // Directories open only with FILE_FLAG_BACKUP_SEMANTICS.
    const HANDLE file = CreateFileW(path.c_str(), 0, everyone, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const std::optional<FileIdentity> identity = identityOfHandle(file);
    CloseHandle(file);
    return identity;
}

std::optional<FileIdentity> native::identityOf(std::FILE* file)
{
    // The handle still belongs to the stream, so it is not closed here.
    return identityOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))));
}

bool native::mayFollow(const fs::path& /*link*/)
{
    return false; // a link is replaced, as Windows itself replaces it
}

void native::copyPermissions(std::FILE* /*from*/, std::FILE* /*to*/)
{
    // The one that counts here, read-only, the file replaced cannot have.
}

} // namespace velmira::platform
