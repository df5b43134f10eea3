/*
 * Sends statements to one page and takes in its messages over the same connection. Statements
 * gather in one string, which goes out before the window takes its next message, so the page has
 * what it needs to reply. Events that arrive during a call are set aside, and handleEvents takes
 * those first, in order of arrival.
 */
#include "gui/window.h"

#include "platform/stop.h"

#include <fmt/core.h>

#include <stdexcept>

namespace velmira::gui {

Window::Window(Connection& connection, Publications& publications, platform::Folder filesDirectory)
    : connection_(connection),
      offeredFiles_(publications, std::move(filesDirectory))
{}

void Window::run(const JavaScript& statement)
{
    unsent_.append(statement.code).push_back(endOfStatement);
}

void Window::flush()
{
    // The queue is emptied before sending starts, so nothing is sent twice if sending throws.
    if (!unsent_.empty())
        connection_.send(std::exchange(unsent_, {}));
}

std::string Window::call(const JavaScript& expression)
{
    constexpr std::size_t mostPostponed = 10'000;
    run(js("gui.answer(%1)", expression.code));
    while (std::optional<Message> message = receive()) {
        if (message->header == "result")
            return std::move(message->text);
        if (message->header == "error")
            throw std::runtime_error("The page could not answer: " + message->text);
        // Bounds the memory that a page can fill by sending events without ever answering.
        if (postponed_.size() >= mostPostponed)
            break;
        postponed_.push_back(std::move(*message));
    }
    throw std::runtime_error("The page does not answer.");
}

void Window::handleEvents(const Log& log)
{
    while (std::optional<Message> message = nextEvent()) {
        try {
            // A message whose header has no source is dropped.
            if (const auto source = sources_.find(message->header); source != sources_.end())
                source->second.trigger(std::move(message->text));
        } catch (const platform::Stopped&) {
            return;
        } catch (const std::exception& error) {
            log(error.what());
        }
    }
}

int Window::createElement(std::string_view tag)
{
    // The number is chosen on this side, so there is no answer to wait for. The body is 0, so the
    // first element is 1.
    run(js("gui.create(%1, %2)", ++lastElement_, tag));
    return lastElement_;
}

Event<std::string> Window::reports(int element, std::string_view name,
                                   const JavaScript& subscription)
{
    // The key must equal the header of the page's message: element 3 and "click" give "event 3
    // click".
    const auto [source, isNew] = sources_.try_emplace(fmt::format("event {} {}", element, name),
                                                      network_.newEvent<std::string>());
    if (isNew)
        run(subscription);
    return source->second.event;
}

std::optional<Window::Message> Window::receive()
{
    flush();
    const std::optional<std::string> message = connection_.receive();
    if (!message)
        return std::nullopt;
    const std::size_t end = message->find('\n');
    // Without a line break the whole message is the header, and the text is empty.
    return Message{message->substr(0, end),
                   end == std::string::npos ? "" : message->substr(end + 1)};
}

std::optional<Window::Message> Window::nextEvent()
{
    if (postponed_.empty())
        return receive();
    // This path does not go through receive, so it has to send the queue itself.
    flush();
    Message message = std::move(postponed_.front());
    postponed_.pop_front();
    return message;
}

} // namespace velmira::gui
