#include "gui/offered_files.h"

#include "platform/directories.h"
#include "platform/paths.h"

#include <algorithm>

namespace velmira::gui {
namespace {

using Identities = std::vector<platform::FileIdentity>;

/// None, if the directory cannot be listed now: what it holds is then tried again next time.
std::vector<std::string> namesIn(const std::string& directory)
{
    try {
        return platform::listDirectory(directory);
    } catch (const std::runtime_error&) {
        return {};
    }
}

/// Removes all below the directory but the files of those identities and the folders that hold
/// them. What resists is tried again next time.
void removeAllBut(const std::string& directory, const Identities& kept)
{
    for (const std::string& name : namesIn(directory)) {
        if (name == "." || name == "..")
            continue;
        const std::string path = platform::joinPath(directory, name);
        if (platform::isDirectory(path)) {
            removeAllBut(path, kept);
            platform::removeFile(path); // if it is empty now
        } else if (const auto identity = platform::identityOf(path);
                   !identity || std::ranges::find(kept, *identity) == kept.end()) {
            platform::removeFile(path);
        }
    }
}

} // namespace

OfferedFiles::OfferedFiles(Publications& publications, std::string directory)
    : publications_(publications),
      directory_(std::move(directory))
{}

OfferedFiles::~OfferedFiles()
{
    for (const auto& [url, path] : kept_)
        publications_.withdraw(url);
    for (const auto& [url, path] : latest_)
        publications_.withdraw(url);
    if (!folder_.empty())
        platform::removeDirectory(folder_);
}

const std::string& OfferedFiles::makeFolder()
{
    if (folder_.empty())
        folder_ = platform::createNumberedDirectory(platform::joinPath(directory_, "window-"), 1);
    return folder_;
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
    if (!folder_.empty())
        removeAllBut(folder_, identities);
}

void OfferedFiles::withdrawAll()
{
    for (const auto& [url, path] : latest_)
        publications_.withdraw(url);
    latest_.clear();
    keepLatestOffers();
}

} // namespace velmira::gui
