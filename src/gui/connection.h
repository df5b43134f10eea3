// A window's line to its page in the browser.
#pragma once

#include <optional>
#include <stop_token>
#include <string>

namespace velmira::gui {

/// Literals escape this character, so it cannot stand within a statement.
inline constexpr char endOfStatement = '\0';

/// What goes out is JavaScript statements. What comes in is a line that says what the message is
/// ("result", "error" or "event <element> <name>"), then its text. driver.js is the other end.
class Connection {
public:
    virtual ~Connection() = default;

    /// Never waits and never fails; what cannot be delivered is dropped.
    virtual void send(std::string message) = 0;

    /// Waits for the next message; gives nothing once the page is gone.
    virtual std::optional<std::string> receive() = 0;

    /// Asked to stop once the page is gone, so that work for it can end early. This one never is.
    virtual std::stop_token pageGone() const { return {}; }
};

} // namespace velmira::gui
