#include "gui/offered_files.h"

#include "platform/directories.h"
#include "platform/paths.h"

#include <algorithm>

namespace velmira::gui {
namespace {

using Identities = std::vector<platform::FileIdentity>;

/// Removes all below the folder but the files of those identities and the folders that hold
/// them. What resists is tried again next time.
void removeAllBut(const platform::Folder& folder, const Identities& kept)
{
    for (const auto& [name, isFolder, identity] : folder.entries()) {
        if (const auto inner = isFolder ? folder.folder(name) : std::nullopt) {
            removeAllBut(*inner, kept);
            if (inner->entries().empty())
                folder.remove(name);
        } else if (!identity || std::ranges::find(kept, *identity) == kept.end()) {
            folder.remove(name); // a link goes as a link
        }
    }
}

} // namespace

OfferedFiles::OfferedFiles(Publications& publications, platform::Folder directory)
    : publications_(publications),
      directory_(std::move(directory))
{}

OfferedFiles::~OfferedFiles()
{
    for (const auto& [url, path] : kept_)
        publications_.withdraw(url);
    for (const auto& [url, path] : latest_)
        publications_.withdraw(url);
    if (!folder_)
        return;
    // Wine deletes a folder as its last handle closes, under the name that handle knew.
    const std::string name(platform::fileName(folder_->path()));
    folder_.reset();
    directory_.remove(name);
}

const platform::Folder& OfferedFiles::makeFolder()
{
    if (!folder_)
        folder_ = directory_.makeNumbered("window-", 1);
    return *folder_;
}

std::string OfferedFiles::offer(Publication file)
{
    std::string path = file.path;
    std::string url = publications_.add(std::move(file));
    latest_.emplace_back(url, std::move(path));
    return url;
}

void OfferedFiles::keepLatestOffers()
{
    for (const auto& [url, path] : kept_)
        publications_.withdraw(url);
    kept_ = std::exchange(latest_, {});

    Identities identities;
    for (const auto& [url, path] : kept_) {
        if (const auto identity = platform::identityOf(path))
            identities.push_back(*identity);
    }
    if (folder_)
        removeAllBut(*folder_, identities);
}

void OfferedFiles::withdrawAll()
{
    for (const auto& [url, path] : latest_)
        publications_.withdraw(url);
    latest_.clear();
    keepLatestOffers();
}

} // namespace velmira::gui
