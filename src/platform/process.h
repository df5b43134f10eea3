// The running program: its command line, its console, its clock and its end.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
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

/// Fills the buffer with bytes that nobody can guess.
void fillRandomly(std::span<std::byte> bytes);

/// From here on Ctrl+C and Ctrl+Break wait for awaitInterrupt(). Call it before any thread starts.
void holdInterrupts();
void awaitInterrupt();

/// Makes a socket that is yet to be bound able to take the port that a finished run has just left,
/// and unable to share one with a running program.
void prepareListeningSocket(std::uintptr_t socket);

} // namespace velmira::platform
