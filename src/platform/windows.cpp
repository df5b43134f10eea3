// The platform on Windows 7 and later.

#include "platform/directories.h"
#include "platform/native.h"
#include "platform/paths.h"
#include "platform/process.h"

#include <windows.h> // must precede the other system headers

#include <bcrypt.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <sys/stat.h>

#include <memory>

namespace velmira::platform {
namespace {

namespace fs = std::filesystem;

// The most wide characters that a Windows path can have, its closing null included.
constexpr DWORD longestPath = 32768;

// Call it right after the function that failed: another system call may replace the thread's error
// number.
std::error_code lastError()
{
    return {static_cast<int>(GetLastError()), std::system_category()};
}

std::wstring widened(std::string_view text)
{
    // UTF-16 never needs more units than UTF-8 has bytes: "é" goes from two bytes to one unit, an
    // emoji from four bytes to a surrogate pair. So one call does, with no call before it to
    // measure. Empty text makes the call return 0, and the result is empty too.
    std::wstring wide(text.size(), L'\0');
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), size);
    wide.resize(static_cast<std::size_t>(length));
    return wide;
}

std::string narrowed(std::wstring_view wide)
{
    // A UTF-16 unit becomes at most three bytes; a surrogate pair becomes four, less than the six
    // kept for its two units.
    std::string text(3 * wide.size(), '\0');
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                            static_cast<int>(text.size()), nullptr, nullptr);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

/// Asks for a path through a function that fills a buffer and gives the length.
std::string askForPath(const char* failure, auto fill)
{
    std::wstring path(longestPath, L'\0');
    // On success the system functions used here give the length without the closing null, so this
    // cuts off the null and the unused rest. They give 0 for a failure, and the error is then read
    // before anything else can change it.
    path.resize(fill(path.data()));
    if (path.empty())
        throw std::system_error(lastError(), failure);
    return narrowed(path);
}

// A line end that already has its carriage return stays as it is: "a\nb\r\n" becomes "a\r\nb\r\n".
std::string withWindowsLineEnds(std::string_view text)
{
    std::string result;
    for (const char character : text) {
        if (character == '\n' && !result.ends_with('\r'))
            result += '\r';
        result += character;
    }
    return result;
}

std::chrono::nanoseconds durationOf(FILETIME time)
{
    // A FILETIME counts steps of 100 ns in two 32-bit halves. With 1 in the high half and 0 in the
    // low one it is 2^32 steps, about 429.5 s.
    return std::chrono::nanoseconds(100)
           * (std::int64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime);
}

HANDLE interruptEvent()
{
    // TRUE asks for a manual reset and FALSE for an unset start. Nothing here resets the event, so
    // an interrupt that comes before anyone waits for it is not lost.
    static const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return event;
}

// Windows runs this on a thread of its own. A true result ends the handling, so the default
// handler does not end the process; for other events, such as a closing console, false passes them
// on.
BOOL WINAPI onConsoleEvent(DWORD kind)
{
    return (kind == CTRL_C_EVENT || kind == CTRL_BREAK_EVENT) && SetEvent(interruptEvent());
}

} // namespace

fs::path native::toPath(std::string_view text)
{
    return widened(text);
}

std::string native::fromPath(const fs::path& path)
{
    return narrowed(path.native());
}

std::FILE* native::open(const fs::path& path, Access access)
{
    const bool writes = access == Access::Update || access == Access::CreateNew;
    // _O_EXCL makes CreateNew fail if the name is taken, while Update needs a file that exists.
    // _O_BINARY keeps the runtime from translating line ends.
    const int flags =
        (writes ? _O_WRONLY : _O_RDONLY) | (access == Access::CreateNew ? _O_CREAT | _O_EXCL : 0);
    const int descriptor = _wopen(path.c_str(), flags | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (descriptor < 0)
        return nullptr;
    // From here on a stream owns the descriptor, and closing the stream closes both. If no stream
    // came about, the descriptor must be closed by hand.
    std::FILE* const file = _fdopen(descriptor, writes ? "wb" : "rb");
    if (file == nullptr)
        _close(descriptor);
    return file;
}

// Asks the open file, not its path, so a rename in between does not matter. Pipes, devices and
// failures give nothing.
std::optional<std::uint64_t> native::regularFileSize(std::FILE* file)
{
    struct _stat64 status{};
    if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG)
        return std::nullopt;
    return static_cast<std::uint64_t>(status.st_size);
}

std::optional<native::FileIdentity> native::identityOf(const fs::path& path)
{
    // No access rights are needed to read the identity. Without FILE_FLAG_BACKUP_SEMANTICS a
    // directory could not be opened.
    const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION facts{};
    const bool known = GetFileInformationByHandle(file, &facts);
    // Closed before the result is looked at, so that both ways out release the handle.
    CloseHandle(file);
    if (!known)
        return std::nullopt;
    // File indexes repeat from one volume to another, so the volume's serial number belongs to the
    // identity.
    return FileIdentity(facts.dwVolumeSerialNumber,
                        std::uint64_t{facts.nFileIndexHigh} << 32 | facts.nFileIndexLow);
}

bool native::hasDotEntries(const fs::path& directory)
{
    std::error_code ignored;
    return fs::absolute(directory, ignored).has_relative_path(); // a drive's root has none
}

std::error_code native::createPrivateDirectory(const fs::path& path)
{
    // It inherits the access rules of the temporary directory, which is the user's own.
    if (CreateDirectoryW(path.c_str(), nullptr))
        return {};
    // A taken name comes back as the portable file_exists; other failures keep the Windows number.
    return GetLastError() == ERROR_ALREADY_EXISTS ? std::make_error_code(std::errc::file_exists)
                                                  : lastError();
}

PathSyntax nativePaths()
{
    return windowsPaths;
}

std::string temporaryDirectory()
{
    // The path ends with a backslash, as GetTempPathW gives it.
    return askForPath("cannot find the temporary directory",
                      [](wchar_t* path) { return GetTempPathW(longestPath, path); });
}

CommandLine startProcess(int /*argc*/, char** /*argv*/)
{
    // The arguments of main are in the local code page, which cannot spell every file name.
    int count = 0;
    // The array and its words lie in one block from the system, which LocalFree releases. The
    // words must therefore be copied before this goes out of scope.
    const std::unique_ptr<wchar_t*[], decltype(&LocalFree)> words(
        CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
    if (!words || count == 0)
        return {};

    CommandLine commandLine{std::string(fileName(narrowed(words[0]))), {}};
    for (const wchar_t* word : std::span(words.get() + 1, words.get() + count))
        commandLine.arguments.push_back(narrowed(word));
    return commandLine;
}

bool print(Stream stream, std::string_view text)
{
    const HANDLE file =
        GetStdHandle(stream == Stream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    const std::string lines = withWindowsLineEnds(text);
    DWORD ignored = 0;
    // This succeeds for a console alone. A console gets UTF-16, whatever its code page; a file or
    // pipe gets the UTF-8 bytes.
    if (GetConsoleMode(file, &ignored)) {
        const std::wstring wide = widened(lines);
        return WriteConsoleW(file, wide.data(), static_cast<DWORD>(wide.size()), &ignored, nullptr);
    }
    return WriteFile(file, lines.data(), static_cast<DWORD>(lines.size()), &ignored, nullptr);
}

std::string executablePath()
{
    return askForPath("cannot find the executable",
                      [](wchar_t* path) { return GetModuleFileNameW(nullptr, path, longestPath); });
}

std::int64_t processId()
{
    return GetCurrentProcessId();
}

std::chrono::nanoseconds processCpuTime()
{
    // The system wants all four places, though the first two go unused. Kernel and user time add
    // up over all threads, so the sum can grow faster than the clock on the wall.
    FILETIME created{}, ended{}, kernel{}, user{};
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    return durationOf(kernel) + durationOf(user);
}

void fillRandomly(std::span<std::byte> bytes)
{
    // The null algorithm handle is valid only together with BCRYPT_USE_SYSTEM_PREFERRED_RNG.
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(bytes.data()),
                                        static_cast<ULONG>(bytes.size()),
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        throw std::runtime_error("cannot get random bytes");
}

// After this, Ctrl+C and Ctrl+Break no longer end the process; they set the event that
// awaitInterrupt waits for.
void holdInterrupts()
{
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

// Returns at once if an interrupt has already come, and so does any later call.
void awaitInterrupt()
{
    WaitForSingleObject(interruptEvent(), INFINITE);
}

void prepareListeningSocket(std::uintptr_t /*socket*/)
{
    // Sockets are that way by default. Here SO_REUSEADDR would let two programs share a port.
}

} // namespace velmira::platform
