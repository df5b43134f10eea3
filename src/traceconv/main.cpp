// velmira-traceconv: converts each game-state dump named on the command line into a lap trace.

#include "platform/directories.h"
#include "platform/process.h"
#include "platform/stop.h"
#include "traceconv/converter.h"

#include <stdexcept>

namespace {

using namespace velmira;

void say(const std::string& line)
{
    if (!platform::print(platform::Stream::Output, line + "\r\n"))
        throw std::runtime_error("cannot write to standard output");
}

// Neither message counts as a failure: scripts rely on the status 0 that follows them.
void convertAll(const std::vector<std::string>& paths, const std::stop_token& stop)
{
    if (paths.empty())
        say("Please specify at least one file.");
    for (const std::string& path : paths) {
        if (platform::isFile(path))
            traceconv::convertFile(path, stop);
        else
            say(path + " does not exist.");
    }
}

} // namespace

int main(int argc, char** argv)
{
    platform::EndRequests endRequests;
    const auto [programName, arguments] = platform::startProcess(argc, argv);
    try {
        convertAll(arguments, endRequests.stopToken());
        return 0;
    } catch (const platform::Stopped&) {
        // The draft of the file in hand is gone now, and the files before it are complete.
        platform::EndRequests::endAs(endRequests.await());
    } catch (const std::exception& error) {
        platform::print(platform::Stream::Error, programName + ": " + error.what() + "\r\n");
        return 1;
    }
}
