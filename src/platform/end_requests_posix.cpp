// The requests to end the program on Linux and its kin: signals.

#include "platform/process.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <span>
#include <stop_token>
#include <thread>

namespace velmira::platform {
namespace {

constexpr std::array endSignals{SIGINT, SIGQUIT, SIGTERM, SIGHUP};

sigset_t setOf(std::span<const int> signals)
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : signals)
        sigaddset(&set, signal);
    return set;
}

} // namespace

bool EndRequest::isInterrupt() const
{
    return kind == SIGINT || kind == SIGQUIT;
}

/// A thread that waits for the first of the signals, which every thread holds back from the start.
struct EndRequests::Watch {
    Watch()
    {
        const sigset_t signals = setOf(endSignals);
        pthread_sigmask(SIG_BLOCK, &signals, &heldBefore);
        thread = std::thread([this] { awaitTheFirst(); });
    }

    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    ~Watch()
    {
        // A signal of our own wakes the thread, unless one has come already and it has ended.
        isEnding = true;
        if (kind.load() == noRequest)
            pthread_kill(thread.native_handle(), endSignals.front());
        thread.join();
        // One that has come meanwhile now ends the program, as it would have done without us.
        pthread_sigmask(SIG_SETMASK, &heldBefore, nullptr);
    }

    void awaitTheFirst()
    {
        const sigset_t signals = setOf(endSignals);
        int received = 0;
        sigwait(&signals, &received);
        if (isEnding)
            return;
        kind = received;
        stop.request_stop();
        kind.notify_all();
    }

    static constexpr int noRequest = 0; // no signal has the number 0

    sigset_t heldBefore{};
    std::atomic<bool> isEnding = false;
    std::atomic<int> kind = noRequest;
    std::stop_source stop;
    std::thread thread; // last, so that it starts once the rest is ready
};

EndRequests::EndRequests() : watch_(std::make_unique<Watch>()) {}

EndRequests::~EndRequests() = default;

std::stop_token EndRequests::stopToken() const
{
    return watch_->stop.get_token();
}

EndRequest EndRequests::await()
{
    watch_->kind.wait(Watch::noRequest);
    return {watch_->kind.load()};
}

void EndRequests::endAs(EndRequest request)
{
    std::signal(request.kind, SIG_DFL);
    const sigset_t one = setOf(std::array{request.kind});
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    std::raise(request.kind);
    std::_Exit(128 + request.kind); // should the signal not end the process after all
}

} // namespace velmira::platform
