// One browser window, seen from the thread that handles its events.
#pragma once

#include "gui/connection.h"
#include "gui/javascript.h"
#include "gui/network.h"
#include "gui/publications.h"

#include <map>

namespace velmira::gui {

using Log = std::function<void(const std::string& message)>;

class Window {
public:
    Window(Connection& connection, Publications& publications);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Withdraws what the window has published: nobody is left to follow its links.
    ~Window();

    Network& network() { return network_; }

    /// Queues a statement. The queue is sent, in one piece, whenever the window begins to wait.
    void run(const JavaScript& statement);

    /// Sends the queue now, as before a long piece of work.
    void flush();

    /// Waits for the value of an expression, as text. Throws if it fails or the page is gone.
    std::string call(const JavaScript& expression);

    /// Gives a new URL for the file.
    std::string publish(Publication file);

    /// Withdraws every URL that the window has given for the file.
    void withdraw(const std::string& path);

    /// Asked to stop once the page is gone.
    std::stop_token pageGone() const { return connection_.pageGone(); }

    /// Handles the page's events one at a time until the page is gone. An error ends only the
    /// handling of its own event.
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
    Publications& publications_;
    Network network_;
    std::string unsent_;
    int lastElement_ = 0;                                       // the body
    std::map<std::string, Source<std::string>> sources_;        // by header
    std::map<std::string, std::vector<std::string>> published_; // URLs by path
    std::deque<Message> postponed_;                             // what arrived during a call
};

} // namespace velmira::gui
