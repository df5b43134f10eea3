/*
 * Runs real servers on free ports and talks to them over sockets. The page of the Serving fixture
 * answers a value event with its text or, for "publish", with the address of a file, so a reply
 * shows which window handled what. Tests that count threads or open files read /proc. Others steer
 * the threads of windows with atomics, since they must hold a thread at a certain point while the
 * server hangs up.
 */
#include "gui/server.h"

#include "gui/element.h"
#include "support/client.h"
#include "support/scratch.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <atomic>
#include <filesystem>
#include <list>
#include <thread>

#include <unistd.h>

namespace velmira::gui {
namespace {

using namespace std::literals;
using namespace support;
using testing::HasSubstr;

std::size_t threadCount()
{
    return sortedNames("/proc/self/task").size();
}

/// A page that sends back what is typed, publishes a file, or stalls.
struct Serving : testing::Test {
    Scratch scratch;
    std::string root = scratch.folder().makeNumbered("root", 1).path();
    int port = freePort();
    std::atomic<int> stalled = 0;
    std::atomic<bool> mayGoOn = false;
    // Last among the members, so that it is destroyed before those that its callback uses.
    Server server{
        {port, root, "index.html"}, [this](Window& window) { setup(window); }, [](auto) {}};

    Serving()
    {
        scratch.write("secret.txt", "secret");
        scratch.write("root1/index.html", "page");
    }

    // This runs before the members are destroyed, so a stalled window can go on and end while the
    // server shuts down.
    ~Serving() override { mayGoOn = true; }

    void setup(Window& window)
    {
        window.network().on(Element::body(window).valueChange(), [&](const std::string& text) {
            if (text == "stall") {
                ++stalled;
                eventually([&] { return mayGoOn.load(); });
            }
            // The name holds what a header must not take over as it is: a non-ASCII letter, a
            // quotation mark and a line break.
            const Publication file{scratch / "secret.txt", "application/zip", "é\"\r\nX: y.zip"};
            window.run({text == "publish" ? window.offeredFiles().offer(file) : text});
        });
    }

    std::unique_ptr<Client> openWindow() const
    {
        auto client = std::make_unique<Client>(port);
        EXPECT_EQ(statusOf(client->upgrade()), 101);
        // Takes the message that opens the page, so that the next one received answers ask().
        client->receive();
        return client;
    }

    static std::string ask(Client& window, const std::string& text)
    {
        window.send("event 0 value\n" + text);
        return window.receive().value_or("(closed)");
    }
};

TEST_F(Serving, AnswersOnlyToItsOwnNames)
{
    Client client(port);
    for (const char* host : {"localhost", "127.0.0.1", "[::1]"})
        EXPECT_EQ(bodyOf(client.get("/", host)), "page") << host;
    // Names that only contain one of the server's own are refused like foreign ones, as is an
    // empty or missing Host.
    for (const char* host :
         {"evil.example", "localhost.evil.example", "127.0.0.1.evil.example", "a@localhost", ""})
        EXPECT_EQ(statusOf(client.get("/", host)), 403) << host;
    EXPECT_EQ(statusOf(client.exchange("GET / HTTP/1.1\r\n\r\n")), 403);
    EXPECT_EQ(statusOf(client.exchange("DELETE / HTTP/1.1\r\nHost: localhost\r\n\r\n")), 405);
    EXPECT_THAT(client.exchange("HEAD / HTTP/1.1\r\nHost: localhost\r\n\r\n"),
                HasSubstr("X-Frame-Options: DENY"));
    EXPECT_THAT(client.get("/driver.js"), HasSubstr("const gui"));
}

TEST_F(Serving, OpensWindowsOnlyForItsOwnPage)
{
    for (const std::string& origin :
         {"null"s, "http://evil.example"s, "http://localhost"s,
          fmt::format("http://localhost:{}", port + 1), fmt::format("https://localhost:{}", port),
          fmt::format("http://localhost:{}.evil.example", port)})
        EXPECT_EQ(statusOf(Client(port).upgrade("Origin: " + origin + "\r\n")), 403) << origin;
    EXPECT_EQ(statusOf(Client(port).upgrade("")), 403);
    EXPECT_EQ(statusOf(Client(port).upgrade({}, "evil.example")), 403);
    EXPECT_EQ(statusOf(Client(port).upgrade({}, "127.0.0.1")), 101);
}

TEST_F(Serving, KeepsStaticPathsInside)
{
    Client client(port);
    EXPECT_EQ(bodyOf(client.get("/static/index.html?x=/..")), "page");
    // Parent folders, encoded or not, backslashes, an absolute path and a zero byte get the same
    // 404 as a missing file, so the reply does not tell whether the target exists.
    for (const std::string& path :
         {"../secret.txt"s, "%2e%2e/secret.txt"s, "..%2fsecret.txt"s, "..\\secret.txt"s,
          "./../secret.txt"s, scratch / "secret.txt", "index.html%00"s, ""s, "missing"s})
        EXPECT_EQ(statusOf(client.get("/static/" + path)), 404) << path;
}

TEST_F(Serving, PublishesUnderNewAddressesAndSafeNames)
{
    const auto window = openWindow();
    const std::string url = ask(*window, "publish");
    EXPECT_THAT(url, testing::MatchesRegex("/file/[0-9a-f]{32}"));
    EXPECT_NE(ask(*window, "publish"), url);

    const std::string reply = Client(port).get(url);
    EXPECT_EQ(bodyOf(reply), "secret");
    // The plain name has one underscore for each byte that it cannot carry: two for é, then three
    // for the quotation mark, CR and LF. The second form holds the full name, percent-encoded.
    // Neither lets a line break into the header.
    EXPECT_THAT(
        reply,
        HasSubstr("Content-Type: application/zip\r\nContent-Disposition: attachment; "
                  "filename=\"_____X__y.zip\"; filename*=UTF-8''%C3%A9%22%0D%0AX%3A%20y.zip\r\n"));
    EXPECT_EQ(statusOf(Client(port).get("/file/" + std::string(32, '0'))), 404);
}

TEST_F(Serving, ServesUnderAnAddressOnlyTheFileThatItWasGivenFor)
{
    const auto window = openWindow();
    const std::string first = ask(*window, "publish");
    scratch.write("secret.txt", "replaced");
    EXPECT_EQ(statusOf(Client(port).get(first)), 404);
    EXPECT_EQ(bodyOf(Client(port).get(ask(*window, "publish"))), "replaced");
}

TEST_F(Serving, ShrugsOffFaultyAndIdleClients)
{
    const auto good = openWindow();
    std::list<Client> idle;
    for (int i = 0; i < 100; ++i)
        idle.emplace_back(port).write(i % 2 == 0 ? "" : "GET / HT");

    for (const std::string& request : {"\1\2\3\r\n\r\n"s, "GET /" + std::string(100'000, 'a'),
                                       "POST / HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\nx"s})
        EXPECT_THAT(statusOf(Client(port).exchange(request)), testing::AnyOf(0, 400));
    // By the WebSocket protocol, these are a frame without the mask that clients must use, one
    // that announces 2^63 - 1 bytes, and a masked text of the byte 0xFF, which is not UTF-8. Each
    // must end its own window only.
    for (const std::string& frame :
         {"\x81\1x"s, "\x81\xFF\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF\0\0\0\0"s,
          "\x81\x81\0\0\0\0\xFF"s}) {
        const auto bad = openWindow();
        bad->write(frame);
        EXPECT_EQ(bad->receive(), std::nullopt);
    }
    EXPECT_EQ(ask(*good, std::string(1'000'000, 'x')).size(), 1'000'000);
}

TEST_F(Serving, RunsWindowsSideBySideAndLeavesNoThreadBehind)
{
    const auto first = openWindow();
    const std::size_t threads = threadCount();
    for (int i = 0; i < 3; ++i) {
        const auto closedMidRun = openWindow();
        closedMidRun->send("event 0 value\nstall");
        // Waiting for the stall makes sure that the client goes away while its thread is busy.
        // That thread then stays through the rounds below.
        ASSERT_TRUE(eventually([&] { return stalled > i; }));
    }

    std::vector<std::jthread> users;
    for (int user = 0; user < 8; ++user) {
        users.emplace_back([this, user] {
            const auto window = openWindow();
            for (int i = 0; i < 30; ++i) {
                // No two rounds send the same number, such as 307 for user 3 in round 7, so a
                // reply that went to the wrong window shows.
                EXPECT_EQ(ask(*window, std::to_string(100 * user + i)),
                          std::to_string(100 * user + i));
                EXPECT_EQ(bodyOf(Client(port).get(ask(*window, "publish"))), "secret");
            }
        });
    }
    // Clearing joins the users. Only then may the three stalled threads end too, and the count
    // must return to where it began.
    users.clear();
    mayGoOn = true;
    EXPECT_TRUE(eventually([&] { return threadCount() == threads; }));
}

/// Whether this process holds the file open.
bool isOpenHere(const std::string& path)
{
    for (const std::string& descriptor : sortedNames("/proc/self/fd")) {
        std::error_code gone;
        // A descriptor may be closed between the listing and this call; the error code then keeps
        // it from throwing.
        if (std::filesystem::read_symlink("/proc/self/fd/" + descriptor, gone) == path)
            return true;
    }
    return false;
}

TEST_F(Serving, CutsDownloadsShortWhenItHangsUpAndLetsGoOfTheirFiles)
{
    const std::size_t size = std::size_t{64} << 20; // more than the sockets between can hold
    const std::string path = scratch.write("secret.txt", std::string(size, 'x'));
    const auto window = openWindow();
    Client download(port);
    // The reply is left unread, so the sockets fill and the server is stuck in the middle of the
    // file.
    download.write(
        fmt::format("GET {} HTTP/1.1\r\nHost: localhost\r\n\r\n", ask(*window, "publish")));
    ASSERT_TRUE(eventually([&] { return isOpenHere(path); }));

    server.hangUp();
    EXPECT_FALSE(isOpenHere(path));
    EXPECT_LT(bodyOf(download.exchange("")).size(), size);
}

TEST(HangUp, WaitsForTheThreadsOfWindowsThatGoOnAfterTheirPagesButNotForThoseThatEnded)
{
    const int port = freePort();
    std::atomic<int> setups = 0;
    std::atomic<bool> hangingUp = false;
    std::atomic<int> ended = 0;
    Server server{Site{port},
                  [&](Window&) {
                      if (++setups == 1)
                          return;
                      // As a draw under way does, which stops at its next step.
                      hangingUp.wait(false);
                      // The pause keeps both windows running while hangUp() begins, so ended is 2
                      // on its return only if it waits for them.
                      std::this_thread::sleep_for(100ms);
                      ++ended;
                  },
                  [](auto) {}};
    const std::size_t threads = threadCount();
    {
        Client early(port);
        EXPECT_EQ(statusOf(early.upgrade()), 101);
        ASSERT_TRUE(eventually([&] { return setups == 1; }));
    }
    ASSERT_TRUE(eventually([&] { return threadCount() == threads; }));
    Client first(port);
    Client second(port);
    EXPECT_EQ(statusOf(first.upgrade()), 101);
    EXPECT_EQ(statusOf(second.upgrade()), 101);
    ASSERT_TRUE(eventually([&] { return setups == 3; }));

    hangingUp = true;
    hangingUp.notify_all();
    const auto start = std::chrono::steady_clock::now();
    server.hangUp();
    EXPECT_EQ(ended, 2);
    // Counting the ended window still, it would wait until its deadline.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

/// Runs the action when this thread ends, after all else that it does.
void atThreadEnd(std::function<void()> action)
{
    // A thread_local object is destroyed as its thread exits, and its destructor runs the action.
    // Without the check, an empty function would throw there and end the process.
    struct AtEnd {
        std::function<void()> action;
        ~AtEnd()
        {
            if (action)
                action();
        }
    };
    thread_local AtEnd atEnd;
    atEnd.action = std::move(action);
}

/// Whether a thread of this process waits, as for a future.
bool isAsleep(pid_t thread)
{
    const std::string status = platform::readFile(fmt::format("/proc/self/task/{}/stat", thread));
    // The state follows the thread's name in brackets. The name may hold a bracket itself, hence
    // the search from the end; S means an interruptible sleep.
    return status.at(status.rfind(')') + 2) == 'S';
}

/// Holds up the server's one thread twice, each time while it waits for a window's thread that
/// the test keeps from ending. What arrives during the first hold-up the server sees as soon as it
/// goes on, but handles only after the second, during which the test has it hang up.
struct HeldUp : testing::Test {
    int port = freePort();
    std::atomic<int> setups = 0;
    std::atomic<int> setupsWhileHangingUp = 0;
    std::atomic<bool> firstMayEnd = false;  // the thread of the first window, ...
    std::atomic<bool> secondMayEnd = false; // ... and of the second, which ends at once
    std::atomic<bool> firstIsEnding = false;
    std::atomic<pid_t> hangingUp = 0; // the thread that calls hangUp()
    std::optional<Server> server{std::in_place, Site{port}, [this](Window&) { setup(); },
                                 [](auto) {}};

    ~HeldUp() override // lets every thread end, should the test fail halfway
    {
        hangingUp = gettid();
        allow(firstMayEnd);
        allow(secondMayEnd);
    }

    void setup()
    {
        // The number decides a window's part: the first holds its thread until told, the second
        // ends at once but its thread lingers, and later ones open as usual.
        const int number = ++setups;
        if (hangingUp != 0)
            ++setupsWhileHangingUp;
        if (number == 1) {
            firstMayEnd.wait(false);
            // hangUp() has posted its closing by the time it waits for the server's thread.
            atThreadEnd([this] {
                allow(firstIsEnding);
                eventually([&] { return hangingUp != 0 && isAsleep(hangingUp); });
            });
        } else if (number == 2) {
            atThreadEnd([this] { secondMayEnd.wait(false); });
        } else {
            return;
        }
        throw std::runtime_error("a window that ends at once");
    }

    static void allow(std::atomic<bool>& flag)
    {
        flag = true;
        flag.notify_all();
    }
};

TEST_F(HeldUp, TakesOnNoConnectionAndMakesNoWindowOnceItHangsUp)
{
    Client upgrading(port); // taken on now, and read from
    Client first(port);
    EXPECT_EQ(statusOf(first.upgrade()), 101);
    // The second must not connect before this one is counted, or the two could swap their parts.
    ASSERT_TRUE(eventually([&] { return setups == 1; }));
    Client second(port);
    EXPECT_EQ(statusOf(second.upgrade()), 101);
    EXPECT_EQ(second.receive(), std::nullopt); // closed just before the first hold-up

    // Taking on one connection, the server at once takes on the next, which it then answers after
    // the closing. Writing the answer to the upgrade, it makes the window after the closing.
    upgrading.write(upgrading.upgradeRequest());
    const std::string request =
        fmt::format("GET /driver.js HTTP/1.1\r\nHost: localhost:{}\r\n\r\n", port);
    Client taken(port);
    Client takenLate(port);
    taken.write(request);
    takenLate.write(request);
    allow(firstMayEnd);
    // The first thread must be on its way out before the second is let go; otherwise the server
    // could go on before there is a second hold-up.
    firstIsEnding.wait(false);
    allow(secondMayEnd);
    EXPECT_EQ(first.receive(), std::nullopt); // closed just before the second hold-up
    // Set before the call, since the first thread looks for this one to fall asleep inside
    // hangUp().
    hangingUp = gettid();
    server->hangUp();
    server.reset();

    EXPECT_EQ(statusOf(upgrading.exchange("")), 101) << "the upgrade was under way";
    EXPECT_EQ(setupsWhileHangingUp, 0) << "a window was made after hangUp()";
    EXPECT_EQ(statusOf(takenLate.exchange("")), 0) << "a request was answered after hangUp()";
}

TEST(Window, ThatIsStoppedAsItIsMadeEndsAloneAndQuietly)
{
    const int port = freePort();
    std::atomic<int> logged = 0;
    const Server server{Site{port}, [](Window&) { throw platform::Stopped(); },
                        [&](const std::string&) { ++logged; }};
    // The second round shows that the server outlives a stopped window. Being stopped is no error,
    // so nothing may be logged.
    for (int i = 0; i < 2; ++i) {
        Client window(port);
        EXPECT_EQ(statusOf(window.upgrade()), 101);
        EXPECT_EQ(window.receive(), std::nullopt);
    }
    EXPECT_EQ(logged, 0);
}

TEST_F(Serving, RefusesPortsThatCannotBeHad)
{
    // The port in use is that of the fixture's own server. 65536 must be refused as it stands and
    // not cut to 16 bits, where it would be 0.
    const auto errorAt = [](int number) { return errorOf([&] { Server({number}, {}); }); };
    EXPECT_EQ(errorAt(port), fmt::format("cannot listen on port {}: Address already in use", port));
    EXPECT_EQ(errorAt(0), "port 0 is outside 1 to 65535");
    EXPECT_EQ(errorAt(65536), "port 65536 is outside 1 to 65535");
}

} // namespace
} // namespace velmira::gui
