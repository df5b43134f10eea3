/*
 * Serves pages and files over HTTP on the loopback addresses and turns admitted WebSocket upgrades
 * into windows. One thread runs the coroutines that accept, read and reply. Each window has a
 * thread of its own, which gets its messages through a mailbox and has its own messages posted
 * back to the server's thread, so that sockets and outboxes need no lock. Hanging up closes what
 * the server's thread waits for, joins it, and gives the windows' threads what is left of a second
 * to end.
 */
#include "gui/server.h"

#include "gui/mailbox.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/stop.h"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <fmt/core.h>

#include <condition_variable>
#include <future>
#include <list>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>

// All coroutines run on the server's one thread. One that throws ends only its own connection.

namespace velmira::gui {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using namespace std::chrono_literals;
using asio::use_awaitable;
using asio::ip::tcp;
using boost::system::error_code;
using HttpRequest = http::request<http::empty_body>;
using Task = asio::awaitable<void>;

// Used from two sides: send(), receive() and pageGone() are for the window's thread, the rest for
// the server's. It must be owned by a shared_ptr, because posted work and writes under way share
// in it and keep it alive after it has left the table of windows.
class SocketConnection final : public Connection,
                               public std::enable_shared_from_this<SocketConnection> {
public:
    explicit SocketConnection(tcp::socket socket) : socket_(std::move(socket))
    {
        // A longer message makes the read fail, which ends the connection.
        socket_.read_message_max(std::size_t{16} << 20);
        socket_.auto_fragment(false);
    }

    void send(std::string message) override
    {
        asio::post(executor_, [self = shared_from_this(), text = std::move(message)]() mutable {
            self->enqueue(std::move(text));
        });
    }

    std::optional<std::string> receive() override { return inbox_.take(); }

    std::stop_token pageGone() const override { return closing_.get_token(); }

    Task accept(const HttpRequest& request)
    {
        co_await socket_.async_accept(request, use_awaitable);
    }

    /// Has no time limit: a page may lie idle for as long as it likes.
    Task readUntilClosed()
    {
        // An error ends the loop without an exception, as a page that closes is nothing unusual. A
        // message the mailbox refuses ends it too.
        for (error_code error; !error;) {
            beast::flat_buffer buffer;
            co_await socket_.async_read(buffer, asio::redirect_error(use_awaitable, error));
            if (!error && !inbox_.put(beast::buffers_to_string(buffer.data())))
                break;
        }
    }

    // Runs after the last read, after a failed write and at the end of the window's thread, so it
    // must bear repetition. The stop request reaches a window at work, and the closed mailbox one
    // that waits.
    void close()
    {
        closing_.request_stop();
        inbox_.close();
        error_code ignored;
        std::ignore = socket_.next_layer().cancel(ignored); // closing alone leaves Wine's sends
        beast::close_socket(socket_.next_layer());
    }

private:
    void enqueue(std::string message)
    {
        constexpr std::size_t mostUnsentBytes = std::size_t{64} << 20;
        // The new message counts as well: with 60 MiB unsent, another 5 MiB closes the connection.
        // A page that has stopped reading thus cannot fill the memory.
        unsentBytes_ += message.size();
        if (unsentBytes_ > mostUnsentBytes)
            return close();
        outbox_.push_back(std::move(message));
        // The stream allows one write at a time. If others are queued, the handler of the write
        // under way gets to this message.
        if (outbox_.size() == 1)
            writeNext();
    }

    void writeNext()
    {
        const auto written = [self = shared_from_this()](error_code error, std::size_t size) {
            if (error)
                return self->close();
            self->unsentBytes_ -= size;
            self->outbox_.pop_front();
            if (!self->outbox_.empty())
                self->writeNext();
        };
        // The buffer only refers to the text, which therefore stays at the front until written.
        // Adding to a deque's end moves no element.
        socket_.async_write(asio::buffer(outbox_.front()), written);
    }

    beast::websocket::stream<tcp::socket, false> socket_;
    const asio::any_io_executor executor_ = socket_.get_executor();
    Mailbox inbox_;
    std::stop_source closing_;
    std::deque<std::string> outbox_;
    std::size_t unsentBytes_ = 0;
};

Request summaryOf(const HttpRequest& request)
{
    // A field that occurs twice is passed on as empty, like a missing one, since neither value can
    // be preferred.
    const auto only = [&](http::field name) {
        return request.count(name) == 1 ? std::string_view(request[name]) : std::string_view();
    };
    return {request.method_string(), request.target(), only(http::field::host),
            only(http::field::origin)};
}

http::response<http::empty_body> headOf(const Reply& reply, std::uint64_t size, bool keepAlive)
{
    // The body is sent separately as raw bytes, so the length must be set by hand and match them.
    http::response<http::empty_body> head;
    head.result(reply.status);
    head.set(http::field::content_type, reply.mimeType);
    if (!reply.disposition.empty())
        head.set(http::field::content_disposition, reply.disposition);
    head.set(http::field::cache_control, "no-store");
    head.set(http::field::x_frame_options, "DENY"); // or a stranger could steer the user's clicks
    head.set("X-Content-Type-Options", "nosniff");
    head.content_length(size);
    head.keep_alive(keepAlive);
    return head;
}

/// Opened before the head is sent, the file may go or be replaced meanwhile: what is sent is
/// what was there. A published file that has been replaced since is not sent at all.
std::unique_ptr<platform::InputFile> openedFile(const Reply& reply)
{
    if (reply.path.empty())
        return nullptr;
    try {
        auto file = std::make_unique<platform::InputFile>(reply.path);
        // Asked of the open file and not of its path, so that the file checked is the one sent.
        if (reply.identity && file->identity() != *reply.identity)
            return nullptr;
        return file;
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

Task sendFile(beast::tcp_stream& stream, platform::InputFile& file)
{
    std::vector<char> buffer(65536);
    for (std::uint64_t left = file.size(); left > 0;) {
        // Compared in 64 bits before the cast, so that a huge size is not cut where size_t is
        // smaller.
        const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), left));
        const std::string_view piece = file.read(std::span(buffer).first(wanted));
        // The head has already promised the full length, so all that is left is to break off the
        // connection.
        if (piece.empty())
            throw std::runtime_error("The file has been cut short.");
        co_await asio::async_write(stream, asio::buffer(piece), use_awaitable);
        left -= piece.size();
    }
}

Task sendReply(beast::tcp_stream& stream, const HttpRequest& request, Reply reply)
{
    const std::unique_ptr<platform::InputFile> file = openedFile(reply);
    // A null file also stands for a reply that has none, hence the look at the path.
    if (!reply.path.empty() && !file)
        reply = refusal(404);

    const std::uint64_t size = file ? file->size() : reply.text.size();
    co_await http::async_write(stream, headOf(reply, size, request.keep_alive()), use_awaitable);
    // HEAD is told the length that GET would have, but gets no body.
    if (request.method() == http::verb::head)
        co_return;
    if (file)
        co_await sendFile(stream, *file);
    else
        co_await asio::async_write(stream, asio::buffer(reply.text), use_awaitable);
}

/// Gives nothing if no further request comes, or a faulty one, which is then answered.
asio::awaitable<std::optional<HttpRequest>> readRequest(beast::tcp_stream& stream,
                                                        beast::flat_buffer& buffer)
{
    // A parser is good for one message. A request with a body fails as well, because empty_body
    // accepts none.
    http::request_parser<http::empty_body> parser;
    parser.header_limit(65536); // other programs on localhost share their cookies with us
    error_code error;
    // Covers the idle time before a further request too. The limit is lifted afterwards, so that a
    // long download may take its time.
    stream.expires_after(60s);
    co_await http::async_read(stream, buffer, parser, asio::redirect_error(use_awaitable, error));
    stream.expires_never();
    if (!error)
        co_return parser.release();
    // A connection that merely ends between requests has sent nothing and gets no answer.
    if (parser.got_some()) {
        HttpRequest faulty;
        faulty.keep_alive(false);
        co_await sendReply(stream, faulty, refusal(400));
    }
    co_return std::nullopt;
}

// On failure the error is set, and the acceptor returned is not fit for use.
tcp::acceptor listenOn(asio::io_context& context, const tcp::endpoint& endpoint, error_code& error)
{
    tcp::acceptor acceptor(context);
    try {
        acceptor.open(endpoint.protocol());
        platform::prepareListeningSocket(static_cast<std::uintptr_t>(acceptor.native_handle()));
        acceptor.bind(endpoint);
        acceptor.listen();
    } catch (const boost::system::system_error& failure) {
        error = failure.code();
    }
    return acceptor;
}

} // namespace

// The order of members matters. Destroying the map of windows joins their threads, which use the
// publications, the context and the mutex to the end, so those are declared before it.
class Server::Running {
public:
    Running(Site site, Setup setup, Log log)
        : site_(std::move(site)),
          setup_(std::move(setup)),
          log_(std::move(log))
    {
        // Checked before listen() casts it to 16 bits, where 65537 would become 1. With 0 the
        // system would choose a port for each address.
        if (site_.port < 1 || site_.port > 65535)
            throw std::runtime_error(fmt::format("port {} is outside 1 to 65535", site_.port));
        // Listening starts on the caller's thread, so that a failure reaches the caller as an
        // exception.
        listen(asio::ip::address_v4::loopback());
        listen(asio::ip::address_v6::loopback());
        // By now the context has accepting to do. Without work, run() would return at once.
        thread_ = std::jthread([this] { serve(); });
    }

    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    ~Running()
    {
        try {
            hangUp();
        } catch (const std::exception& error) {
            log_(error.what());
        }
    }

    void hangUp()
    {
        // Already hung up, as when the destructor follows an explicit call.
        if (!thread_.joinable())
            return;
        // Whatever still has not ended after a second is left as it is.
        const auto deadline = std::chrono::steady_clock::now() + 1s;
        asio::post(context_, [this] { closeEverything(); });
        // Stopping makes run() return with work left undone, so that the join can succeed.
        if (served_.wait_until(deadline) != std::future_status::ready)
            context_.stop();
        thread_.join();
        // The server's thread is over, so what is left is for this one to close.
        for (const auto& [connection, thread] : windows_)
            connection->close();
        // Their pages gone, the windows' threads stop within moments and remove their folders,
        // which whoever removes the run directory would otherwise race.
        std::unique_lock lock(windowsMutex_);
        // Shares the deadline above, so the two waits together take a second at most.
        windowsEnded_.wait_until(lock, deadline, [this] { return runningWindows_ == 0; });
    }

private:
    using SharedConnection = std::shared_ptr<SocketConnection>;

    /// Keeps a connection's stream where closeEverything() finds it, for as long as it is in use.
    class Tracked {
    public:
        Tracked(std::set<beast::tcp_stream*>& streams, beast::tcp_stream& stream)
            : streams_(streams),
              stream_(&stream)
        {
            streams_.insert(stream_);
        }
        Tracked(const Tracked&) = delete;
        Tracked& operator=(const Tracked&) = delete;
        ~Tracked() { streams_.erase(stream_); }

    private:
        std::set<beast::tcp_stream*>& streams_;
        beast::tcp_stream* stream_;
    };

    /// Makes every connection end, so that the server's thread runs out of work.
    void closeEverything()
    {
        // For sockets just accepted and handshakes under way, which are in no list yet: their
        // coroutines look at this when they resume.
        isHangingUp_ = true;
        error_code ignored;
        for (tcp::acceptor& acceptor : acceptors_)
            std::ignore = acceptor.close(ignored);
        for (beast::tcp_stream* stream : streams_) {
            stream->cancel(); // closing alone leaves Wine's sends waiting for a reader
            stream->close();
        }
        for (const auto& [connection, thread] : windows_)
            connection->close();
    }

    // Any failure on IPv4 throws, but on IPv6 only a port in use does.
    void listen(const asio::ip::address& address)
    {
        error_code error;
        tcp::acceptor acceptor =
            listenOn(context_, {address, static_cast<asio::ip::port_type>(site_.port)}, error);
        // A machine may lack IPv6. But with the port taken there, "localhost" is someone else.
        if (!error)
            asio::co_spawn(context_,
                           acceptConnections(acceptors_.emplace_back(std::move(acceptor))),
                           asio::detached);
        else if (address.is_v4() || error == asio::error::address_in_use)
            throw std::runtime_error(
                fmt::format("cannot listen on port {}: {}", site_.port, error.message()));
    }

    void serve()
    {
        // An exception from a handler leaves run() without stopping the context, so the loop goes
        // on. Running out of work stops it.
        while (!context_.stopped())
            logFailureOf([&] { context_.run(); });
        // Lets hangUp() wait with a time limit, which joining a thread does not offer.
        isServed_.set_value();
    }

    // Called on the windows' threads too and without a lock, so the log must bear simultaneous
    // calls.
    void logFailureOf(const std::function<void()>& action) const
    {
        try {
            action();
        } catch (const std::exception& error) {
            log_(error.what());
        } catch (const platform::Stopped&) {
            // The work was for a page that has gone, which is no failure.
        }
    }

    Task acceptConnections(tcp::acceptor& acceptor)
    {
        asio::steady_timer pause(context_);
        while (acceptor.is_open()) {
            error_code error;
            tcp::socket socket =
                co_await acceptor.async_accept(asio::redirect_error(use_awaitable, error));
            if (!error) {
                asio::co_spawn(context_, answerRequests(std::move(socket)), asio::detached);
            } else if (acceptor.is_open()) { // most likely out of descriptors, until some ends
                // Trying again at once would most likely fail again and keep the thread spinning.
                pause.expires_after(100ms);
                co_await pause.async_wait(use_awaitable);
            }
        }
    }

    Task answerRequests(tcp::socket socket)
    {
        if (isHangingUp_)
            co_return;
        // Head and body are separate writes, and the second might otherwise wait for the first to
        // be acknowledged.
        socket.set_option(tcp::no_delay(true));
        beast::tcp_stream stream(std::move(socket));
        // Declared after the stream, so that it is destroyed first and no dangling pointer stays
        // in the set.
        const Tracked tracked(streams_, stream);
        // Kept across requests, as one read may take in the beginning of the next.
        beast::flat_buffer buffer;
        while (const std::optional<HttpRequest> request = co_await readRequest(stream, buffer)) {
            const bool wantsWindow = beast::websocket::is_upgrade(*request);
            if (wantsWindow && site_.admitsWindow(summaryOf(*request)))
                co_return co_await serveWindow(stream.release_socket(), *request);

            Reply reply =
                wantsWindow ? refusal(403) : site_.reply(summaryOf(*request), publications_);
            co_await sendReply(stream, *request, std::move(reply));
            if (!request->keep_alive())
                break;
        }
    }

    Task serveWindow(tcp::socket socket, const HttpRequest& request)
    {
        const auto connection = std::make_shared<SocketConnection>(std::move(socket));
        co_await connection->accept(request);
        // Hanging up during the handshake could not find this connection among the windows.
        if (isHangingUp_)
            co_return;
        {
            const std::scoped_lock lock(windowsMutex_);
            // Counted before the thread starts, so that hangUp() cannot see zero while one is
            // about to run.
            ++runningWindows_;
        }
        windows_.emplace(connection, [this, connection] { runWindow(connection); });
        try {
            co_await connection->readUntilClosed();
        } catch (const std::exception& error) {
            log_(error.what());
        }
        // Closes the mailbox too, which lets the window's thread come to its end.
        connection->close();
    }

    /// The life of a window's thread.
    void runWindow(const SharedConnection& connection)
    {
        // The window lives inside this action, so it is destroyed before the count falls, even
        // after an exception.
        logFailureOf([&] {
            Window window(*connection, publications_, site_.filesDirectory);
            // What the set-up queues with later() runs when it is over, before any event is
            // handled.
            window.network().perform([&] { setup_(window); });
            window.handleEvents(log_);
        });
        {
            const std::scoped_lock lock(windowsMutex_);
            --runningWindows_;
        }
        windowsEnded_.notify_all();
        // Erasing the entry joins this thread, which it cannot do itself, so the server's thread
        // does.
        asio::post(context_, [this, connection] {
            connection->close();
            windows_.erase(connection);
        });
    }

    const Site site_;
    // Runs on each window's own thread, so calls may overlap.
    const Setup setup_;
    const Log log_;
    Publications publications_;
    // Declared before the context, whose destruction ends suspended coroutines, and these still
    // erase their streams here.
    std::set<beast::tcp_stream*> streams_; // of the connections that are not windows
    asio::io_context context_;
    // A list, because each accepting coroutine keeps a reference to its acceptor, which must not
    // move when another is added.
    std::list<tcp::acceptor> acceptors_;

    std::mutex windowsMutex_;
    std::condition_variable windowsEnded_;
    int runningWindows_ = 0; // whose threads have not yet let go of all they held

    // For the server's thread alone:
    std::map<SharedConnection, std::jthread> windows_;
    bool isHangingUp_ = false;

    std::promise<void> isServed_;
    std::future<void> served_ = isServed_.get_future();
    std::jthread thread_;
};

void defaultLog(const std::string& message)
{
    platform::print(platform::Stream::Error, message + '\n');
}

Server::Server(Site site, Setup setup, Log log)
    : running_(std::make_unique<Running>(std::move(site), std::move(setup), std::move(log)))
{}

// Defaulted here, where Running is complete, as unique_ptr needs it to be.
Server::~Server() = default;

void Server::hangUp()
{
    running_->hangUp();
}

} // namespace velmira::gui
