// Directories on Windows, and the marks and holds of runs.

#include "platform/directories.h"
#include "platform/files.h"
#include "platform/native_directories.h"
#include "platform/native_paths.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/system_windows.h"

#include <aclapi.h>
#include <fcntl.h>
#include <io.h>
#include <sddl.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

namespace velmira::platform {
namespace {

namespace fs = std::filesystem;

/// A whole path in the system's own form. One that the usual form spells behind "\\?\" is that
/// already, behind another prefix.
std::wstring systemPathOf(const std::wstring& path)
{
    constexpr std::wstring_view verbatim = L"\\\\?\\";
    if (path.starts_with(verbatim))
        return L"\\??\\" + path.substr(verbatim.size());
    std::wstring full(longestPath, L'\0');
    full.resize(GetFullPathNameW(path.c_str(), longestPath, full.data(), nullptr));
    if (full.empty())
        return full;
    return full.starts_with(L"\\\\") ? L"\\??\\UNC\\" + full.substr(2) : L"\\??\\" + full;
}

/// The whole path of a file, link or directory that is open, in the form "\\?\C:\...".
std::wstring finalPathOf(HANDLE file)
{
    std::wstring path(longestPath, L'\0');
    path.resize(GetFinalPathNameByHandleW(file, path.data(), longestPath,
                                          FILE_NAME_NORMALIZED | VOLUME_NAME_DOS));
    return path.size() < longestPath ? path : std::wstring();
}

bool isSamePath(const std::wstring& first, const std::wstring& second)
{
    return !first.empty()
           && CompareStringOrdinal(first.c_str(), -1, second.c_str(), -1, TRUE) == CSTR_EQUAL;
}

/// What Windows says of a file that the name leads to through a link: under Wine a link opens as
/// what it names, and only its whole path tells it from what the name would have named.
constexpr DWORD throughLink = ERROR_CANT_RESOLVE_FILENAME;

/// Whether a name names an entry of its directory, and cannot spell another path.
bool isPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == name.npos
           && !name.contains('\0');
}

/// Opens an entry of a directory, itself and not what a link names, and checks that what was
/// opened is what the path names; or gives null, with the system's error set.
Handle openEntry(const std::wstring& path, DWORD access, DWORD sharing,
                 DWORD disposition = OPEN_EXISTING, DWORD flags = 0)
{
    const HANDLE opened =
        CreateFileW(path.c_str(), access, sharing, nullptr, disposition,
                    flags | FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return nullptr;
    Handle entry(opened);
    if (!isSamePath(finalPathOf(opened), path)) {
        SetLastError(throughLink);
        return nullptr;
    }
    return entry;
}

/// A name for the file, which stays open where it is.
bool rename(HANDLE file, const std::wstring& path, bool replaces = false)
{
    const std::wstring full = systemPathOf(path);
    if (full.empty())
        return false;

    const std::size_t nameBytes = full.size() * sizeof(wchar_t);
    std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* const info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = static_cast<BOOLEAN>(replaces);
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(info->FileName, full.data(), nameBytes);
    return SetFileInformationByHandle(file, FileRenameInfo, info, static_cast<DWORD>(buffer.size()))
           != FALSE;
}

/// What the names of the files that moveAside() takes begin with.
constexpr std::string_view movedAsidePrefix = ".velmira-removed-";

/// Windows keeps the name of a file that is deleted while open until its last handle closes, which
/// would keep its directory from being removed; so such a file waits in another directory.
bool moveAside(HANDLE file, HANDLE directory)
{
    std::array<std::byte, 8> salt{};
    fillRandomly(salt);
    std::string name(movedAsidePrefix);
    for (const std::byte byte : salt)
        name += {"0123456789abcdef"[std::to_integer<int>(byte) >> 4],
                 "0123456789abcdef"[std::to_integer<int>(byte) & 15]};
    const std::wstring within = finalPathOf(directory);
    return !within.empty() && rename(file, within + L'\\' + widened(name));
}

/// The file goes once its last handle closes; or, unmarked, stays after all.
bool markDeleted(HANDLE file, bool deleted = true)
{
    FILE_DISPOSITION_INFO disposition{static_cast<BOOLEAN>(deleted)};
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition)
           != FALSE;
}

DWORD attributesOf(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION facts{};
    return GetFileInformationByHandle(file, &facts) ? facts.dwFileAttributes : 0;
}

bool isDirectory(HANDLE file)
{
    return (attributesOf(file) & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool isLink(HANDLE file)
{
    return (attributesOf(file) & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

/// Brings a file that moveAside() took back to its name, unmarked; or, should that fail, has it
/// go once closed, rather than stay where it waits.
std::error_code bringBack(HANDLE file, const std::wstring& path)
{
    if (!markDeleted(file, false))
        return describedError(GetLastError());
    if (rename(file, path))
        return {};
    const DWORD error = GetLastError();
    std::ignore = markDeleted(file); // failing that too, it goes with the run's directory
    return describedError(error);
}

/// Windows deletes no read-only file: moved aside, one would stay where it waits.
bool isReadOnly(HANDLE file)
{
    return (attributesOf(file) & FILE_ATTRIBUTE_READONLY) != 0;
}

/// Marks a file that moveAside() took for deletion at once, so that it goes however soon the
/// program ends; or brings it back, should that fail.
std::error_code markMovedDeleted(HANDLE file, const std::wstring& path)
{
    if (markDeleted(file))
        return {};
    const DWORD error = GetLastError();
    const std::error_code notBack = bringBack(file, path);
    return notBack ? notBack : describedError(error);
}

} // namespace

bool native::hasDotEntries(const fs::path& directory)
{
    std::error_code ignored;
    return fs::absolute(directory, ignored).has_relative_path(); // a drive's root has none
}

namespace {

/// For directories that are only listed, asked about and written into by the paths within.
constexpr DWORD directoryAccess =
    FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE;

HANDLE handleOf(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

/// The whole path of an entry of the directory, or none if the name could spell another path.
std::wstring entryPath(std::intptr_t directory, std::string_view name)
{
    const std::wstring within = finalPathOf(handleOf(directory));
    return within.empty() || !isPlainName(name) ? std::wstring() : within + L'\\' + widened(name);
}

/// A C runtime's file for a handle, which it then owns.
std::FILE* fileOf(Handle handle, bool writes)
{
    const int descriptor = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle.get()),
                                           (writes ? _O_WRONLY : _O_RDONLY) | _O_BINARY);
    if (descriptor < 0)
        return nullptr;
    std::ignore = handle.release();
    std::FILE* const file = _fdopen(descriptor, writes ? "wb" : "rb");
    if (file == nullptr)
        _close(descriptor);
    return file;
}

/// The user who runs the program, as a token tells it.
struct ThisUser {
    ThisUser()
    {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
            return;
        const Handle closer(token);
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        facts.resize(size);
        if (!GetTokenInformation(token, TokenUser, facts.data(), size, &size)) {
            facts.clear();
            return;
        }
        wchar_t* text = nullptr;
        if (ConvertSidToStringSidW(sid(), &text)) {
            name = narrowed(text);
            LocalFree(text);
        }
    }

    PSID sid() const
    {
        return facts.empty() ? nullptr
                             : reinterpret_cast<const TOKEN_USER*>(facts.data())->User.Sid;
    }

    std::vector<std::byte> facts;
    std::string name;
};

const ThisUser& thisUser()
{
    static const ThisUser user;
    return user;
}

} // namespace

std::expected<native::Directory, std::error_code> native::Directory::open(const fs::path& path)
{
    const HANDLE opened = CreateFileW(path.c_str(), directoryAccess, everyone, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return std::unexpected(describedError(GetLastError()));
    if (!isDirectory(opened)) {
        CloseHandle(opened);
        return std::unexpected(std::make_error_code(std::errc::not_a_directory));
    }
    return Directory(reinterpret_cast<std::intptr_t>(opened), fromPath(path));
}

native::Directory::~Directory()
{
    if (handle_ != none)
        CloseHandle(handleOf(handle_));
}

std::vector<native::Listed> native::Directory::list() const
{
    std::vector<Listed> entries;
    const std::wstring within = finalPathOf(handleOf(handle_));
    if (within.empty())
        return entries;
    WIN32_FIND_DATAW found{};
    // Wine lists nothing for a moment after a file that was deleted while open has gone.
    HANDLE search = INVALID_HANDLE_VALUE;
    for (int tries = 0; tries < 100 && search == INVALID_HANDLE_VALUE; ++tries) {
        search = FindFirstFileExW((within + L"\\*").c_str(), FindExInfoBasic, &found,
                                  FindExSearchNameMatch, nullptr, 0);
        if (search == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_NOT_FOUND
            && GetLastError() != ERROR_PATH_NOT_FOUND)
            break;
        if (search == INVALID_HANDLE_VALUE)
            Sleep(10);
    }
    if (search == INVALID_HANDLE_VALUE)
        return entries;
    do {
        std::string name = narrowed(found.cFileName);
        if (!isPlainName(name))
            continue;
        // A link to a directory is no directory to go into.
        const DWORD attributes = found.dwFileAttributes;
        entries.push_back(
            {std::move(name), (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                                  && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}

std::error_code native::Directory::makeDirectory(std::string_view name) const
{
    // It inherits the access rules of the temporary directory, which is the user's own.
    const std::wstring path = entryPath(handle_, name);
    if (path.empty())
        return describedError(ERROR_INVALID_NAME);
    if (CreateDirectoryW(path.c_str(), nullptr))
        return {};
    return GetLastError() == ERROR_ALREADY_EXISTS ? std::make_error_code(std::errc::file_exists)
                                                  : describedError(GetLastError());
}

std::expected<native::Directory, std::error_code>
native::Directory::openDirectory(std::string_view name) const
{
    const std::wstring path = entryPath(handle_, name);
    if (path.empty())
        return std::unexpected(describedError(ERROR_INVALID_NAME));
    Handle opened = openEntry(path, directoryAccess, everyone);
    if (!opened)
        return std::unexpected(describedError(GetLastError()));
    if (!isDirectory(opened.get()) || isLink(opened.get()))
        return std::unexpected(std::make_error_code(std::errc::not_a_directory));
    return Directory(reinterpret_cast<std::intptr_t>(opened.release()), joinPath(path_, name));
}

std::expected<native::Directory, std::error_code>
native::Directory::openToRemove(std::string_view name) const
{
    return openDirectory(name); // what denies its removal here stays as it is
}

std::expected<native::Directory, std::error_code> native::Directory::parent() const
{
    const std::wstring path = finalPathOf(handleOf(handle_));
    const std::size_t separator = path.rfind(L'\\');
    if (separator == path.npos)
        return std::unexpected(describedError(ERROR_PATH_NOT_FOUND));
    return open(path.substr(0, separator));
}

std::FILE* native::Directory::createFile(std::string_view name) const
{
    const std::wstring path = entryPath(handle_, name);
    const HANDLE created = path.empty()
                               ? INVALID_HANDLE_VALUE
                               : CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, everyone,
                                             nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created == INVALID_HANDLE_VALUE) {
        errno = path.empty() ? EINVAL : errorNumberOf(GetLastError());
        return nullptr;
    }
    Handle file(created);
    // Made in a directory that has taken the place of this one, it goes again at once.
    if (!isSamePath(finalPathOf(created), path)) {
        std::ignore = markDeleted(created);
        errno = ELOOP;
        return nullptr;
    }
    return fileOf(std::move(file), true);
}

std::FILE* native::Directory::openFile(std::string_view name, Access access) const
{
    const std::wstring path = entryPath(handle_, name);
    const bool writes = access != Access::Read;
    Handle file = path.empty()
                      ? nullptr
                      : openEntry(path, writes ? GENERIC_WRITE : GENERIC_READ, everyone,
                                  access == Access::CreateNew ? CREATE_NEW : OPEN_EXISTING);
    if (!file) {
        errno = path.empty() ? EINVAL : errorNumberOf(GetLastError());
        return nullptr;
    }
    return fileOf(std::move(file), writes);
}

std::error_code native::Directory::removeFile(std::string_view name, const Directory* aside) const
{
    const std::wstring path = entryPath(handle_, name);
    if (path.empty())
        return describedError(ERROR_INVALID_NAME);
    // Alone with the file, the program can delete it where it is.
    constexpr DWORD access = DELETE | FILE_READ_ATTRIBUTES;
    Handle file = openEntry(path, access, 0);
    DWORD error = file ? ERROR_SUCCESS : GetLastError();
    const bool isShared = error == ERROR_SHARING_VIOLATION;
    if (isShared) {
        file = openEntry(path, access, everyone);
        error = file ? ERROR_SUCCESS : GetLastError();
    }
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        return {};
    if (!file)
        return describedError(error); // among them a link that cannot be told from what it names
    if (isLink(file.get()))
        return markDeleted(file.get()) ? std::error_code() : describedError(GetLastError());
    if (isDirectory(file.get()))
        return describedError(ERROR_DIRECTORY);
    // Deleted where it is, the file would keep its directory until it is closed.
    if (isShared) {
        if (isReadOnly(file.get()))
            return describedError(ERROR_ACCESS_DENIED);
        if (moveAside(file.get(), handleOf(aside != nullptr ? aside->handle_ : handle_)))
            return markMovedDeleted(file.get(), path);
        error = GetLastError();
        return markDeleted(file.get()) ? describedError(error) : describedError(GetLastError());
    }
    return markDeleted(file.get()) ? std::error_code() : describedError(GetLastError());
}

std::error_code native::Directory::removeDirectory(std::string_view name,
                                                   const Directory& which) const
{
    const std::wstring path = entryPath(handle_, name);
    if (path.empty())
        return describedError(ERROR_INVALID_NAME);
    // It goes once the last handle on it closes.
    const Handle removed = openEntry(path, DELETE | FILE_READ_ATTRIBUTES, everyone);
    if (!removed)
        return describedError(GetLastError());
    const auto identity = identityOfHandle(removed.get());
    if (!identity || identity != which.identity())
        return describedError(ERROR_FILE_NOT_FOUND);
    return markDeleted(removed.get()) ? std::error_code() : describedError(GetLastError());
}

std::error_code native::Directory::rename(std::string_view from, std::string_view to) const
{
    const std::wstring path = entryPath(handle_, from);
    const std::wstring target = entryPath(handle_, to);
    if (path.empty() || target.empty())
        return describedError(ERROR_INVALID_NAME);
    const Handle renamed = openEntry(path, DELETE | FILE_READ_ATTRIBUTES, everyone);
    if (!renamed || !platform::rename(renamed.get(), target))
        return describedError(GetLastError());
    return {};
}

std::error_code native::Directory::replace(std::string_view from, std::string_view to,
                                           const Directory* aside) const
{
    const std::wstring source = entryPath(handle_, from);
    const std::wstring target = entryPath(handle_, to);
    if (source.empty() || target.empty())
        return describedError(ERROR_INVALID_NAME);
    // Wine would let a directory take the place of a file that is open.
    if (kindOf(from) == Kind::Directory)
        return describedError(ERROR_DIRECTORY);
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
        return {};
    // Windows replaces no file that is open, but lets one that is shared for deleting move aside;
    // never one that a link names.
    const DWORD refusal = GetLastError();
    const Handle replaced = refusal == ERROR_ACCESS_DENIED
                                ? openEntry(target, DELETE | FILE_READ_ATTRIBUTES, everyone)
                                : nullptr;
    if (!replaced || isDirectory(replaced.get()) || isReadOnly(replaced.get())
        || !moveAside(replaced.get(), handleOf(aside != nullptr ? aside->handle_ : handle_)))
        return describedError(refusal);
    if (const std::error_code error = markMovedDeleted(replaced.get(), target))
        return error;
    if (MoveFileExW(source.c_str(), target.c_str(), 0))
        return {};
    const DWORD error = GetLastError();
    const std::error_code notBack = bringBack(replaced.get(), target);
    return notBack ? notBack : describedError(error);
}

native::Kind native::Directory::kindOf(std::string_view name) const
{
    const std::wstring path = entryPath(handle_, name);
    WIN32_FILE_ATTRIBUTE_DATA facts{};
    if (path.empty() || !GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &facts))
        return Kind::None;
    if ((facts.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return Kind::Link;
    return (facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Kind::Directory : Kind::File;
}

std::optional<FileIdentity> native::Directory::identityOf(std::string_view name) const
{
    const std::wstring path = entryPath(handle_, name);
    const Handle entry = path.empty() ? nullptr : openEntry(path, FILE_READ_ATTRIBUTES, everyone);
    return entry ? identityOfHandle(entry.get()) : std::nullopt;
}

std::optional<FileIdentity> native::Directory::identity() const
{
    return identityOfHandle(handleOf(handle_));
}

bool native::Directory::isOwn() const
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR description = nullptr;
    if (GetSecurityInfo(handleOf(handle_), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                        nullptr, nullptr, nullptr, &description)
        != ERROR_SUCCESS)
        return false;
    const bool isOwn =
        owner != nullptr && thisUser().sid() != nullptr && EqualSid(owner, thisUser().sid());
    LocalFree(description);
    return isOwn;
}

namespace {

/// Whose hold counts for a run, and whether there is one.
std::string markText(bool isHeld)
{
    return "windows " + thisUser().name + (isHeld ? " handle\n" : " none\n");
}

/// A hold on a run's directory. Sharing rules govern handles that may read or write a directory's
/// entries, not those for its attributes alone. A run's hold lets others list the directory and
/// add to it, but neither rename nor delete it, nor hold it for its removal; that hold lets nobody
/// else add to it, nor a run hold it. Wine lists no directory that a handle may delete meanwhile.
HANDLE hold(HANDLE run, DWORD sharing)
{
    const std::wstring path = finalPathOf(run);
    if (path.empty())
        return INVALID_HANDLE_VALUE;
    const HANDLE held = CreateFileW(
        path.c_str(), FILE_ADD_FILE | FILE_READ_ATTRIBUTES, sharing, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (held != INVALID_HANDLE_VALUE
        && (identityOfHandle(held) != identityOfHandle(run)
            || !isSamePath(finalPathOf(held), path))) {
        CloseHandle(held);
        SetLastError(throughLink);
        return INVALID_HANDLE_VALUE;
    }
    return held;
}

} // namespace

std::optional<native::RunMark> native::RunMark::take(const Directory& run)
{
    // Held by another, or no longer the directory of its name: Wine would then give the path of
    // whatever has taken that name for this directory's, and the mark would go in there.
    const HANDLE held = hold(handleOf(run.handle_), FILE_SHARE_READ | FILE_SHARE_WRITE);
    if (held == INVALID_HANDLE_VALUE
        && (GetLastError() == ERROR_SHARING_VIOLATION || GetLastError() == throughLink))
        return std::nullopt;
    RunMark mark(held == INVALID_HANDLE_VALUE ? none : reinterpret_cast<std::intptr_t>(held),
                 held != INVALID_HANDLE_VALUE && run.isOwn());
    const FileHandle file(run.createFile(name));
    const std::string text = markText(mark.isHeld_);
    if (!file || std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()
        || std::fflush(file.get()) != 0)
        mark.isHeld_ = false;
    return mark;
}

std::optional<native::RunMark> native::RunMark::takeOver(const Directory& run)
{
    const std::string expected = markText(true);
    std::array<char, 256> text{};
    {
        const FileHandle file(run.openFile(name, Access::Read));
        if (!file || std::fread(text.data(), 1, text.size(), file.get()) != expected.size()
            || std::string_view(text.data(), expected.size()) != expected)
            return std::nullopt;
    }
    const HANDLE held = hold(handleOf(run.handle_), FILE_SHARE_READ | FILE_SHARE_DELETE);
    if (held == INVALID_HANDLE_VALUE)
        return std::nullopt;
    return RunMark(reinterpret_cast<std::intptr_t>(held), true);
}

native::RunMark::~RunMark()
{
    if (handle_ != none)
        CloseHandle(handleOf(handle_));
}

std::string temporaryDirectory()
{
    return askForPath("cannot find the temporary directory",
                      [](wchar_t* path) { return GetTempPathW(longestPath, path); });
}

} // namespace velmira::platform
