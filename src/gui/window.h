// One browser window, seen from the thread that handles its events.
#pragma once

#include "gui/connection.h"
#include "gui/javascript.h"
#include "gui/network.h"
#include "gui/offered_files.h"

#include <map>

namespace velmira::gui {

using Log = std::function<void(const std::string& message)>;

class Window {
public:
    /// The window keeps the files that it offers in a folder of its own within the directory,
    /// which goes with the window: nobody is left to follow its links.
    Window(Connection& connection, Publications& publications, platform::Folder filesDirectory);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Network& network() { return network_; }

    OfferedFiles& offeredFiles() { return offeredFiles_; }

    /// Queues a statement. The queue is sent, in one piece, whenever the window begins to wait.
    void run(const JavaScript& statement);

    /// Sends the queue now, as before a long piece of work.
    void flush();

    /// Waits for the value of an expression, as text. Throws if it fails or the page is gone.
    std::string call(const JavaScript& expression);

    /// Asked to stop once the page is gone.
    std::stop_token pageGone() const { return connection_.pageGone(); }

    /// Handles the page's events one at a time until the page is gone. An error ends only the
    /// handling of its own event; work that stops because the page has gone ends them all.
    void handleEvents(const Log& log);

    // For Element:

    int createElement(std::string_view tag);

    /// The texts that the page reports under a name. The statement makes it do so, and is sent the
    /// first time only.
    Event<std::string> reports(int element, std::string_view name, const JavaScript& subscription);

private:
    struct Message {
        std::string header;
        std::string text;
    };

    std::optional<Message> receive();
    std::optional<Message> nextEvent();

    Connection& connection_;
    OfferedFiles offeredFiles_;
    Network network_;
    std::string unsent_;
    int lastElement_ = 0;                                // the body
    std::map<std::string, Source<std::string>> sources_; // by header
    std::deque<Message> postponed_;                      // what arrived during a call
};

} // namespace velmira::gui
