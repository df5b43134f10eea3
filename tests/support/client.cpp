/*
 * Talks HTTP and WebSocket to a server on this machine over one blocking TCP socket. Whatever
 * arrives is collected in unread_: fill() waits until enough is there and take() cuts it off the
 * front, so bytes beyond one reply or frame wait for the next call. A test first calls upgrade(),
 * which is an ordinary exchange(), and then send() and receive() on the same connection. No call
 * has a timeout, so waiting for a reply that never comes blocks the test.
 */
#include "support/client.h"

#include "gui/connection.h"

#include <fmt/core.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <stdexcept>
#include <thread>

namespace velmira::support {
namespace {

constexpr std::string_view endOfHead = "\r\n\r\n";

sockaddr_in loopback(int port)
{
    // The values follow the order of the members on Linux: family, port, address, the last two in
    // network byte order.
    return {AF_INET, htons(static_cast<std::uint16_t>(port)), {htonl(INADDR_LOOPBACK)}};
}

} // namespace

int freePort()
{
    // Port 0 lets the system choose, and getsockname() then tells which port it took. If bind()
    // fails, the result is 0.
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), size) == 0)
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    close(probe);
    return ntohs(address.sin_port);
}

Client::Client(int port) : port_(port)
{
    const sockaddr_in address = loopback(port);
    // At 10 ms a try this waits for about 30 seconds. Each try takes a new socket, because one
    // whose connect() failed cannot be relied on for another.
    for (int tries = 0; tries < 3000; ++tries) {
        socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        if (connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return;
        close(socket_);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The destructor does not run after this, but the loop has already closed the last socket.
    throw std::runtime_error("nobody listens");
}

Client::~Client()
{
    close(socket_);
}

// MSG_NOSIGNAL keeps a connection closed by the server from killing the test with SIGPIPE. The
// hang-up shows at the next read instead.
void Client::write(std::string_view bytes) const
{
    ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

std::string Client::exchange(std::string_view request)
{
    write(request);
    while (!unread_.contains(endOfHead)) {
        // Asks for one byte more than there is, which means waiting for whatever comes next.
        if (!fill(unread_.size() + 1))
            return {};
    }
    const std::string head = take(unread_.find(endOfHead) + endOfHead.size());
    constexpr std::string_view field = "Content-Length: ";
    // The reply to a HEAD request may state a length, but no body follows, and waiting for one
    // would block.
    const bool hasBody = head.contains(field) && !request.starts_with("HEAD");
    return head + take(hasBody ? std::stoul(head.substr(head.find(field) + field.size())) : 0);
}

std::string Client::get(std::string_view target, std::string_view host)
{
    return exchange(fmt::format("GET {} HTTP/1.1\r\nHost: {}:{}\r\n\r\n", target, host, port_));
}

std::string Client::upgrade(std::optional<std::string> originLine, std::string_view host)
{
    return exchange(upgradeRequest(std::move(originLine), host));
}

std::string Client::upgradeRequest(std::optional<std::string> originLine,
                                   std::string_view host) const
{
    // A given originLine is a whole header line with its line break, so an empty string sends no
    // Origin at all.
    return fmt::format(
        "GET /window HTTP/1.1\r\nHost: {}:{}\r\n{}Connection: Upgrade\r\nUpgrade: websocket\r\n"
        "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: AAAAAAAAAAAAAAAAAAAAAA==\r\n\r\n",
        host, port_, originLine.value_or(fmt::format("Origin: http://{}:{}\r\n", host, port_)));
}

void Client::send(const std::string& message) const
{
    const std::size_t size = message.size();
    // Sizes below 126 fit into the second byte itself; 126 and 127 there announce a length of 2 or
    // 8 bytes, highest byte first. For 300 bytes the frame starts with 81 FE 01 2C, where FE is
    // 126 with the mask bit that a client has to set.
    const int lengthBytes = size < 126 ? 0 : size < 65536 ? 2 : 8;
    std::string frame{'\x81', static_cast<char>(0x80
                                                | (size < 126     ? size
                                                   : size < 65536 ? 126
                                                                  : 127))};
    for (int i = lengthBytes - 1; i >= 0; --i)
        frame += static_cast<char>(size >> (8 * i));
    write(frame + std::string(4, '\0') + message); // a mask of zeros changes nothing
}

std::optional<std::string> Client::receive()
{
    // One message may carry several statements, so the socket is read only when those of the last
    // message are used up.
    if (statements_.empty())
        statements_ = receiveMessage().value_or("");
    if (statements_.empty())
        return std::nullopt;
    const std::string statement = statements_.substr(0, statements_.find(gui::endOfStatement));
    statements_.erase(0, statement.size() + 1);
    return statement;
}

std::optional<std::string> Client::receiveMessage()
{
    // Only a text message in a single frame is accepted. Another frame, such as a close, stays in
    // unread_, so later calls give nothing either.
    if (!fill(2) || unread_[0] != '\x81')
        return std::nullopt;
    auto size = static_cast<std::size_t>(take(2)[1]);
    if (size >= 126) {
        const std::string length = take(size == 126 ? 2 : 8);
        size = 0;
        // Without the cast, a byte from 80 up could be negative as a char and would set all the
        // higher bits of the size.
        for (const char byte : length)
            size = size << 8 | static_cast<unsigned char>(byte);
    }
    return take(size);
}

bool Client::fill(std::size_t count)
{
    std::array<char, 65536> buffer;
    while (unread_.size() < count) {
        const ssize_t size = recv(socket_, buffer.data(), buffer.size(), 0);
        if (size <= 0)
            return false;
        unread_.append(buffer.data(), static_cast<std::size_t>(size));
    }
    return true;
}

std::string Client::take(std::size_t count)
{
    // If the connection ends early, the result is shorter than asked for.
    fill(count);
    std::string bytes = unread_.substr(0, count);
    unread_.erase(0, count);
    return bytes;
}

int statusOf(std::string_view reply)
{
    // The three digits follow "HTTP/1.1 ", which is 9 characters long.
    return reply.empty() ? 0 : std::stoi(std::string(reply.substr(9, 3)));
}

std::string bodyOf(std::string_view reply)
{
    // The reply must contain the end of its head, as one from exchange() does unless it is empty.
    return std::string(reply.substr(reply.find(endOfHead) + endOfHead.size()));
}

} // namespace velmira::support
