// The running program on Windows.

#include "platform/native_memory.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/system_windows.h"

#include <shellapi.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace velmira::platform {
namespace {

// Reads the command line, writes to the console and asks for process facts through the Windows
// API, keeping text as UTF-8 and converting it at the calls that take or give UTF-16. print()
// first passes its text through withWindowsLineEnds(), then chooses between console and file
// output.
std::string withWindowsLineEnds(std::string_view text)
{
    std::string result;
    for (const char character : text) {
        // An LF that follows a CR gets no second one: "a\nb\r\n" becomes "a\r\nb\r\n".
        if (character == '\n' && !result.ends_with('\r'))
            result += '\r';
        result += character;
    }
    return result;
}

std::chrono::nanoseconds durationOf(FILETIME time)
{
    // FILETIME counts steps of 100 ns in two 32-bit halves; a low half of 10000000 with a high
    // half of 0 is one second.
    return std::chrono::nanoseconds(100)
           * (std::int64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime);
}

} // namespace

CommandLine startProcess(int /*argc*/, char** /*argv*/)
{
    native::prepareAllocator();
    // The arguments of main are in the local code page, which cannot spell every file name.
    int count = 0;
    // The word list is one block that LocalFree must release, so the pointer carries that as its
    // deleter for each return.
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
    // GetConsoleMode succeeds for a console but not for a file or pipe. Redirected output
    // therefore gets the UTF-8 bytes, while a console gets UTF-16.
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
    FILETIME created{}, ended{}, kernel{}, user{};
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    return durationOf(kernel) + durationOf(user);
}

void prepareListeningSocket(std::uintptr_t /*socket*/)
{
    // Sockets are that way by default. Here SO_REUSEADDR would let two programs share a port.
}

} // namespace velmira::platform
