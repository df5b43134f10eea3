/*
 * A queue between threads under one mutex, in which being closed takes precedence over whatever
 * still waits.
 */
#include "gui/mailbox.h"

namespace velmira::gui {

bool Mailbox::put(std::string message)
{
    constexpr std::size_t mostMessages = 100'000;
    constexpr std::size_t mostBytes = std::size_t{32} << 20;
    const std::scoped_lock lock(mutex_);
    // Empty messages add no bytes, so their number needs a limit of its own.
    if (messages_.size() >= mostMessages || bytes_ + message.size() > mostBytes)
        return false;
    bytes_ += message.size();
    messages_.push_back(std::move(message));
    changed_.notify_one();
    return true;
}

void Mailbox::close()
{
    const std::scoped_lock lock(mutex_);
    isClosed_ = true;
    changed_.notify_one();
}

std::optional<std::string> Mailbox::take()
{
    std::unique_lock lock(mutex_);
    // The condition also covers a message put before the wait began.
    changed_.wait(lock, [&] { return isClosed_ || !messages_.empty(); });
    if (isClosed_)
        return std::nullopt;
    std::string message = std::move(messages_.front());
    messages_.pop_front();
    bytes_ -= message.size();
    return message;
}

} // namespace velmira::gui
