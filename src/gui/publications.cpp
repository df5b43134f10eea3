/*
 * Keeps a table from random URLs to files, with each access under the mutex.
 */
#include "gui/publications.h"

#include "platform/process.h"

#include <fmt/core.h>

#include <array>

namespace velmira::gui {

std::string Publications::add(Publication file)
{
    std::array<std::byte, 16> secret{};
    platform::fillRandomly(secret);
    std::string url = "/file/";
    for (const std::byte byte : secret)
        url += fmt::format("{:02x}", static_cast<unsigned>(byte));

    // Replaces any identity the caller set, and is looked up before locking, so that the file
    // system holds up no other thread.
    file.identity = platform::identityOf(file.path);
    const std::scoped_lock lock(mutex_);
    files_.emplace(url, std::move(file));
    return url;
}

std::optional<Publication> Publications::find(const std::string& url) const
{
    const std::scoped_lock lock(mutex_);
    const auto entry = files_.find(url);
    // A copy, which stays valid when the entry is withdrawn meanwhile.
    return entry == files_.end() ? std::nullopt : std::optional(entry->second);
}

void Publications::withdraw(const std::string& url)
{
    const std::scoped_lock lock(mutex_);
    files_.erase(url);
}

} // namespace velmira::gui
