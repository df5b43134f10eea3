// Running a program as a process of its own.
#pragma once

#include "support/scratch.h"

#include <sys/types.h>

#include <cstdlib>

namespace velmira::support {

struct Outcome {
    int status = 0; // 128 + the signal for a process that was killed
    std::string output{};
    std::string errors{};

    bool operator==(const Outcome&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Outcome& outcome);
};

class Process {
public:
    /// Starts the command in a directory, which is also its temporary directory.
    Process(const Texts& command, const std::string& directory);
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    pid_t id() const { return id_; }
    Outcome wait();

    /// A figure of a running process from its status file, such as "Threads" or "VmRSS".
    long statusFigure(const std::string& name) const;

private:
    Scratch streams_;
    pid_t id_ = 0;
};

inline Outcome run(const Texts& command, const std::string& directory = "/tmp")
{
    return Process(command, directory).wait();
}

inline constexpr const char* converterProgram = PROGRAM_DIRECTORY "/velmira-traceconv";
/// The page's program of this build, or the one that VELMIRA_WEB_PROGRAM names.
inline const std::string webProgram = [] {
    const char* named = std::getenv("VELMIRA_WEB_PROGRAM");
    return std::string(named != nullptr && *named != '\0' ? named
                                                          : PROGRAM_DIRECTORY "/velmira-web");
}();

} // namespace velmira::support
