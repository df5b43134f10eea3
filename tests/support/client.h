// A bare client of the server, which sends whatever it is told to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmira::support {

/// A port that was free a moment ago.
int freePort();

class Client {
public:
    /// Gives the server some seconds to start listening.
    explicit Client(int port);
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    ~Client();

    void write(std::string_view bytes) const;

    /// Sends the bytes, and gives the reply with its body; nothing if the server just hangs up.
    std::string exchange(std::string_view request);
    std::string get(std::string_view target, std::string_view host = "localhost");

    /// Asks for a WebSocket and gives the reply. The default is the server's own origin.
    std::string upgrade(std::optional<std::string> originLine = {},
                        std::string_view host = "localhost");

    /// What upgrade() sends.
    std::string upgradeRequest(std::optional<std::string> originLine = {},
                               std::string_view host = "localhost") const;

    void send(const std::string& message) const;

    /// The next statement; nothing once the server has closed the WebSocket.
    std::optional<std::string> receive();

private:
    std::optional<std::string> receiveMessage();
    bool fill(std::size_t count);
    std::string take(std::size_t count);

    int port_;
    int socket_ = -1;
    std::string unread_;
    std::string statements_;
};

/// The status of a reply; 0 for none.
int statusOf(std::string_view reply);
std::string bodyOf(std::string_view reply);

} // namespace velmira::support
