/*
 * Runs a command as a child process and gathers what it printed. The constructor starts it through
 * env, with its output and errors going to two files of a scratch directory; wait() reads them
 * back once the process has ended. The id is the state that all share: it is set on start and zero
 * after wait(), so status figures must be asked for before.
 */
#include "support/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ostream>
#include <system_error>
#include <utility>

namespace velmira::support {

std::ostream& operator<<(std::ostream& out, const Outcome& outcome)
{
    return out << "status " << outcome.status << "\noutput: " << outcome.output
               << "\nerrors: " << outcome.errors;
}

Process::Process(const Texts& command, const std::string& directory)
{
    Texts words = {"env", "--chdir=" + directory, "TMPDIR=" + directory};
    words.insert(words.end(), command.begin(), command.end());
    std::vector<char*> arguments;
    for (std::string& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    constexpr int flags = O_WRONLY | O_CREAT;
    posix_spawn_file_actions_addopen(&actions, 1, (streams_ / "output").c_str(), flags, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (streams_ / "errors").c_str(), flags, 0600);
    const int error = posix_spawnp(&id_, "env", &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::system_error(error, std::generic_category(), command.front());
}

Process::~Process()
{
    if (id_ != 0) {
        kill(id_, SIGKILL);
        waitpid(id_, nullptr, 0);
    }
}

Outcome Process::wait()
{
    int status = 0;
    // Zeroing the id keeps the destructor from killing a stranger that has since been given the
    // same number.
    waitpid(std::exchange(id_, 0), &status, 0);
    // Ended by SIGTERM, which is 15, a process gives 143.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
            streams_.read("output"), streams_.read("errors")};
}

long Process::statusFigure(const std::string& name) const
{
    const std::string status = platform::readFile("/proc/" + std::to_string(id_) + "/status");
    // The newline before the name lets only the start of a line match. For "Threads", 9 characters
    // are skipped, and stol passes over the blanks.
    return std::stol(status.substr(status.find('\n' + name + ':') + name.size() + 2));
}

} // namespace velmira::support
