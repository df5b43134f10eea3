// The helpers of the Windows files of this folder.

#include "platform/system_windows.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

namespace velmira::platform {

// Translates between UTF-8 and UTF-16 and from Windows error codes to portable ones, and
// identifies open files. lastError() keeps the Windows number in the system category, while
// describedError() goes through errorNumberOf() to an errno value in the generic one.
std::error_code lastError()
{
    return {static_cast<int>(GetLastError()), std::system_category()};
}

std::wstring widened(std::string_view text)
{
    // Text never has fewer UTF-8 bytes than UTF-16 units, so this is room enough: a character of
    // four bytes takes two units. Empty text gives length 0 and thus an empty result.
    std::wstring wide(text.size(), L'\0');
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), size);
    wide.resize(static_cast<std::size_t>(length));
    return wide;
}

std::string narrowed(std::wstring_view wide)
{
    // A UTF-16 unit needs at most three bytes; a surrogate pair gets room for six and uses four.
    std::string text(3 * wide.size(), '\0');
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                            static_cast<int>(text.size()), nullptr, nullptr);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

int errorNumberOf(DWORD error)
{
    static constexpr auto meanings = std::to_array<std::pair<DWORD, int>>({
        {ERROR_FILE_NOT_FOUND, ENOENT},
        {ERROR_CANT_RESOLVE_FILENAME, ELOOP},
        {ERROR_DIRECTORY, ENOTDIR},
        {ERROR_PATH_NOT_FOUND, ENOENT},
        {ERROR_INVALID_DRIVE, ENOENT},
        {ERROR_BAD_NETPATH, ENOENT},
        {ERROR_BAD_NET_NAME, ENOENT},
        {ERROR_BAD_PATHNAME, ENOENT},
        {ERROR_FILENAME_EXCED_RANGE, ENOENT},
        {ERROR_FILE_EXISTS, EEXIST},
        {ERROR_ALREADY_EXISTS, EEXIST},
        {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
        {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
        {ERROR_DISK_FULL, ENOSPC},
        {ERROR_HANDLE_DISK_FULL, ENOSPC},
        {ERROR_NOT_SAME_DEVICE, EXDEV},
        {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},
        {ERROR_ACCESS_DENIED, EACCES},
        {ERROR_NETWORK_ACCESS_DENIED, EACCES},
        {ERROR_CANNOT_MAKE, EACCES},
    });
    if (error >= ERROR_WRITE_PROTECT && error <= ERROR_SHARING_BUFFER_EXCEEDED)
        return EACCES; // locks and sharing among them
    const auto* const meaning = std::ranges::find(meanings, error, &std::pair<DWORD, int>::first);
    // A code outside both the range and the table counts as EINVAL.
    return meaning != meanings.end() ? meaning->second : EINVAL;
}

std::error_code describedError(DWORD error)
{
    return {errorNumberOf(error), std::generic_category()};
}

std::optional<FileIdentity> identityOfHandle(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION facts{};
    if (!GetFileInformationByHandle(file, &facts))
        return std::nullopt;
    // The high half is widened to 64 bits before the shift, which would not fit in 32: high 1 and
    // low 2 give 4294967298.
    return FileIdentity(facts.dwVolumeSerialNumber,
                        std::uint64_t{facts.nFileIndexHigh} << 32 | facts.nFileIndexLow);
}

} // namespace velmira::platform
