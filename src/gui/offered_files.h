// The files that a page offers for download, and the addresses under which it offers them.
#pragma once

#include "gui/publications.h"
#include "platform/directories.h"

#include <vector>

namespace velmira::gui {

/// Keeps a window's files in a folder of their own and withdraws an address when its file goes, so
/// that no address outlives its file and no file that the page no longer offers stays behind.
class OfferedFiles {
public:
    /// The folder is made within the directory.
    OfferedFiles(Publications& publications, platform::Folder directory);
    OfferedFiles(const OfferedFiles&) = delete;
    OfferedFiles& operator=(const OfferedFiles&) = delete;

    /// Withdraws every address, and removes the folder with all that is in it, downloads under way
    /// or not.
    ~OfferedFiles();

    /// Makes the folder unless it is there, and gives it. Throws if it cannot.
    const platform::Folder& makeFolder();

    /// A new address for a file of the folder.
    std::string offer(Publication file);

    /// Withdraws the addresses given before the latest offers, and removes from the folder all that
    /// those do not name, however the file system spells the names.
    void keepLatestOffers();

    /// Withdraws every address and empties the folder.
    void withdrawAll();

private:
    Publications& publications_;
    platform::Folder directory_;
    std::optional<platform::Folder> folder_;
    std::vector<std::pair<std::string, std::string>> kept_;   // addresses and paths
    std::vector<std::pair<std::string, std::string>> latest_; // offered since the last keeping
};

} // namespace velmira::gui
