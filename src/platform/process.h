// The running program: its command line, its console, its clock and its end.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace velmira::platform {

struct CommandLine {
    std::string programName; // as invoked, without its directory
    std::vector<std::string> arguments;
};

/// The first call of main. From here on a write that fails is an error, not the end of the process.
CommandLine startProcess(int argc, char** argv);

enum class Stream { Output, Error };

/// Writes at once and tells whether that worked. A lone LF becomes the system's line end.
bool print(Stream stream, std::string_view text);

std::string executablePath();
std::int64_t processId();

/// User and kernel time of all threads so far; 0 if the system cannot tell.
std::chrono::nanoseconds processCpuTime();

/// Marks a piece of work that may take much memory, such as a draw, for as long as it lasts, on the
/// thread that does it. What the work frees stays with its thread while it runs. As it ends,
/// finished or stopped, the thread hands back what it holds free, and as the last piece of work
/// under way ends, so does the allocator what it keeps for all threads; unless the program holds
/// little more than before, since the next piece of work must fault those pages in again.
class WorkUnderWay {
public:
    WorkUnderWay();
    WorkUnderWay(const WorkUnderWay&) = delete;
    WorkUnderWay& operator=(const WorkUnderWay&) = delete;
    ~WorkUnderWay();

private:
    std::uint64_t heldAtStart_ = 0;
    std::uint64_t givenBackAtStart_ = 0;
};

/// Fills the buffer with bytes that nobody can guess.
void fillRandomly(std::span<std::byte> bytes);

/// A request to end the program, of a kind that a program can catch.
struct EndRequest {
    int kind = 0; // the signal, or on Windows the console's event

    /// Ctrl+C or Ctrl+Break, or Ctrl+\ on POSIX.
    bool isInterrupt() const;
};

/// From construction to destruction the requests to end the program are taken instead: Ctrl+C and
/// Ctrl+Break; SIGTERM, SIGHUP and SIGQUIT; and the console's close, log-off and shut-down, which
/// Windows gives a few seconds to end in. Make it first thing, before any thread starts.
class EndRequests {
public:
    EndRequests();
    EndRequests(const EndRequests&) = delete;
    EndRequests& operator=(const EndRequests&) = delete;
    ~EndRequests();

    /// Asked to stop once the first request has come.
    std::stop_token stopToken() const;

    /// Waits for the first request.
    EndRequest await();

    /// Ends the process as the request would have ended it, uncaught.
    [[noreturn]] static void endAs(EndRequest request);

private:
    struct Watch;
    std::unique_ptr<Watch> watch_;
};

/// Makes a socket that is yet to be bound able to take the port that a finished run has just left,
/// and unable to share one with a running program.
void prepareListeningSocket(std::uintptr_t socket);

} // namespace velmira::platform
