// Messages on their way from the server's thread to a window's.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace velmira::gui {

class Mailbox {
public:
    /// Refuses the message if far more is waiting than any page would send.
    bool put(std::string message);

    /// Drops what is waiting: nobody is left to see the results.
    void close();

    /// Waits for a message; gives nothing once the mailbox is closed.
    std::optional<std::string> take();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> messages_;
    std::size_t bytes_ = 0;
    bool isClosed_ = false;
};

} // namespace velmira::gui
