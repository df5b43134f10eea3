// What the server answers, and to whom.
//
// A page may reach the user's files, and every web site that is open in the same browser can send
// requests here. So those that do not come from our own page are turned away.
#pragma once

#include "platform/directories.h"

#include "gui/publications.h"

#include <string_view>

namespace velmira::gui {

struct Request {
    std::string_view method;
    std::string_view target;
    std::string_view host;
    std::string_view origin;
};

struct Reply {
    unsigned status = 200;
    std::string mimeType = "text/plain";
    std::string disposition;
    std::string text; // the body, unless there is a path
    std::string path;
    std::optional<platform::FileIdentity> identity{}; // that the path must still have
};

struct Site {
    int port = 0;
    std::string staticDirectory; // served under "/static"
    std::string customPage;      // in the static directory; served at the root
    platform::Folder
        filesDirectory; // where each window makes a folder for the files that it offers

    /// Whether a request for a WebSocket may become a window.
    bool admitsWindow(const Request& request) const;

    Reply reply(const Request& request, const Publications& publications) const;
};

Reply refusal(unsigned status);

} // namespace velmira::gui
