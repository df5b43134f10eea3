// What the Windows files of this folder share, and nobody else: text in the system's own form, its
// errors in the C runtime's words, and handles.
#pragma once

#include "platform/directories.h"

#include <windows.h> // must precede the other system headers

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace velmira::platform {

constexpr DWORD longestPath = 32768;

std::error_code lastError();

std::wstring widened(std::string_view text);
std::string narrowed(std::wstring_view wide);

/// Asks for a path through a function that fills a buffer and gives the length.
std::string askForPath(const char* failure, auto fill)
{
    std::wstring path(longestPath, L'\0');
    path.resize(fill(path.data()));
    if (path.empty())
        throw std::system_error(lastError(), failure);
    return narrowed(path);
}

/// The C runtime's numbers for what Windows reports, such as a file that another program holds.
int errorNumberOf(DWORD error);

/// In the words that the C runtime would use.
std::error_code describedError(DWORD error);

/// Every file is shared as POSIX shares it: while one handle reads it, another may rename it or
/// remove it.
constexpr DWORD everyone = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

std::optional<FileIdentity> identityOfHandle(HANDLE file);

} // namespace velmira::platform
