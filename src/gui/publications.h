// Local files that the browser may fetch, under addresses that nobody can guess.
#pragma once

#include "platform/directories.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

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

private:
    mutable std::mutex mutex_;
    std::map<std::string, Publication> files_;
};

} // namespace velmira::gui
