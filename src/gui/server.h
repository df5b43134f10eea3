// The HTTP and WebSocket server, which gives each browser window a thread of its own.
#pragma once

#include "gui/site.h"
#include "gui/window.h"

namespace velmira::gui {

using Setup = std::function<void(Window&)>;

/// Writes a line to standard error.
void defaultLog(const std::string& message);

/// Serves the loopback interface from its construction to its destruction, which waits for the
/// handlers that are still running. The set-up and the log are called from many threads.
class Server {
public:
    /// Throws if the port cannot be had.
    Server(Site site, Setup setup, Log log = defaultLog);
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    ~Server();

    /// Ends every connection at once, downloads under way included, and with them all that the
    /// windows' threads send: they may still be at work, but no page hears of it.
    void hangUp();

private:
    class Running;
    std::unique_ptr<Running> running_;
};

} // namespace velmira::gui
