// The running program on Linux and its kin.

#include "platform/native_memory.h"
#include "platform/paths.h"
#include "platform/process.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace velmira::platform {

namespace fs = std::filesystem;

// Sets the process up and reports on it through the C runtime, /proc and the POSIX clocks.
// startProcess() has to run before anything is written, because ignoring SIGPIPE is what lets a
// write to a closed pipe come back from print() as false.
CommandLine startProcess(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    native::prepareAllocator();
    if (argc == 0)
        return {};
    return {std::string(fileName(argv[0])), {argv + 1, argv + argc}};
}

bool print(Stream stream, std::string_view text)
{
    std::FILE* const file = stream == Stream::Output ? stdout : stderr;
    // The flush follows only a full write, and makes an error of the device show in this call's
    // result.
    return std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
}

std::string executablePath()
{
    return fs::read_symlink("/proc/self/exe").native();
}

std::int64_t processId()
{
    return getpid();
}

std::chrono::nanoseconds processCpuTime()
{
    // Starts at zero, so that a failing clock gives 0.
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

void prepareListeningSocket(std::uintptr_t socket)
{
    const int on = 1;
    setsockopt(static_cast<int>(socket), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
}

} // namespace velmira::platform
