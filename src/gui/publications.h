// Local files that the browser may fetch, under addresses that nobody can guess, and what a fetch
// under way keeps from being removed.
#pragma once

#include "platform/directories.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velmira::gui {

struct Publication {
    std::string path;
    std::string mimeType;
    std::string name;                                 // under which the browser saves it
    std::optional<platform::FileIdentity> identity{}; // when published: no other file is served
};

/// Shared by all windows and the server.
class Publications {
public:
    /// Gives a new URL under "/file/" for the file that the path names now.
    std::string add(Publication file);
    std::optional<Publication> find(const std::string& url) const;
    void withdraw(const std::string& url);

    /// Takes on what is left of a directory that could not be removed, as on Windows while a
    /// download holds a file of it open, and removes it as soon as it can.
    void removeLater(std::string directory);

    /// Tries once more to remove what removeLater() was given. Called whenever a transfer has
    /// closed its file, it costs next to nothing while there is nothing to remove.
    void removeLeftovers();

private:
    mutable std::mutex mutex_;
    std::map<std::string, Publication> files_;
    std::mutex leftoversMutex_; // held while removing, which under mutex_ would hold up find()
    std::vector<std::string> leftovers_;
};

} // namespace velmira::gui
