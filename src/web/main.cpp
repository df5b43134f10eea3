// velmira-web: serves the page on which maps are drawn, until it is asked to end.

#include "gui/server.h"
#include "platform/directories.h"
#include "platform/paths.h"
#include "web/command_line.h"
#include "web/page.h"
#include "web/version.h"

#include <fmt/core.h>

#include <cstdlib>
#include <stop_token>
#include <thread>

namespace {

using namespace velmira;
using platform::Stream;

constexpr int interruptedStatus = 252;

constexpr std::string_view greeting = R"(Welcome to Velmira {}.
Open your web browser and navigate to localhost:{} to begin.

This is a portable build.
If the interface doesn't load, check if there is a wwwroot directory with
auxiliary files of the application in the directory of the executable.

)";

constexpr std::string_view runDirectoryPrefix = "velmira-";

void run(const std::string& programName, const std::vector<std::string>& arguments)
{
    platform::EndRequests endRequests;
    const platform::Folder temporary(platform::temporaryDirectory());
    platform::RunDirectory runDirectory(temporary, runDirectoryPrefix, platform::processId());
    // What runs that ended without removing their directories have left goes while the page is
    // served, however much it is, and its removal stops at once when the program is to end. What
    // it has not reached stays for the next start.
    std::jthread sweep([&](const std::stop_token& stop) {
        try {
            platform::removeAbandonedDirectories(temporary, runDirectoryPrefix, stop);
        } catch (const std::exception& error) { // what is left stays for the next start
            platform::print(Stream::Error, programName + ": " + error.what() + '\n');
        }
    });
    const std::stop_callback stopSweep(endRequests.stopToken(), [&sweep] { sweep.request_stop(); });

    const web::Options options = web::parseOptions(arguments);
    if (options.wantsHelp) {
        platform::print(Stream::Output, web::usageText() + '\n');
        return;
    }
    const std::string staticDirectory = platform::joinPath(web::executableDirectory(), "wwwroot");
    const int port = web::readPort(options.port);
    platform::print(Stream::Output, fmt::format(greeting, web::versionText, port));

    gui::Server server({port, staticDirectory, "index.html", runDirectory.folder()},
                       [&](gui::Window& window) { web::setup(options.initialDirectory, window); });
    const platform::EndRequest request = endRequests.await();

    // Stopping the server in good order would mean waiting for every render to finish. The pages
    // are to hear nothing of the runs that the removal makes fail.
    server.hangUp();
    runDirectory.remove();
    if (request.isInterrupt())
        std::_Exit(interruptedStatus);
    platform::EndRequests::endAs(request);
}

} // namespace

int main(int argc, char** argv)
{
    const auto [programName, arguments] = platform::startProcess(argc, argv);
    try {
        run(programName, arguments);
        return 0;
    } catch (const std::exception& error) {
        platform::print(Stream::Error, programName + ": " + error.what() + '\n');
        return 1;
    }
}
