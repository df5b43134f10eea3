// The requests to end the program on Windows: the console's events, and the end of a session.

#include "platform/paths.h"
#include "platform/process.h"
#include "platform/system_windows.h"

#include <atomic>
#include <cstdlib>
#include <latch>
#include <memory>
#include <stop_token>
#include <string>
#include <system_error>
#include <thread>

namespace velmira::platform {
namespace {

// The console and the window procedure call into here on threads of their own, and have no object
// to hand over; so the request that came first is kept here, for the whole process.
struct FirstRequest {
    static constexpr DWORD none = ~DWORD{0}; // CTRL_C_EVENT is 0

    std::atomic<DWORD> kind = none;
    std::stop_source stop;
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
};

FirstRequest& firstRequest()
{
    static FirstRequest request;
    return request;
}

void request(DWORD kind)
{
    FirstRequest& first = firstRequest();
    DWORD none = FirstRequest::none;
    if (first.kind.compare_exchange_strong(none, kind)) {
        first.stop.request_stop();
        SetEvent(first.event);
    }
}

bool hasRequest()
{
    return firstRequest().kind.load() != FirstRequest::none;
}

/// Once this returns, Windows ends the process; so the program must do so first.
[[noreturn]] void awaitTheEnd()
{
    while (true)
        Sleep(INFINITE);
}

BOOL WINAPI onConsoleEvent(DWORD kind)
{
    request(kind);
    if (kind != CTRL_C_EVENT && kind != CTRL_BREAK_EVENT)
        awaitTheEnd();
    return TRUE;
}

/// A program that uses windows hears of the end of a session only through one of them.
LRESULT CALLBACK onSessionMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_QUERYENDSESSION)
        return TRUE;
    if (message == WM_ENDSESSION && wParam != FALSE) {
        request((lParam & ENDSESSION_LOGOFF) != 0 ? CTRL_LOGOFF_EVENT : CTRL_SHUTDOWN_EVENT);
        awaitTheEnd();
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

bool EndRequest::isInterrupt() const
{
    return kind == CTRL_C_EVENT || kind == CTRL_BREAK_EVENT;
}

/// A hidden window, and the thread that answers its messages. Without it the program hears of the
/// console's events alone, and says so.
struct EndRequests::Watch {
    Watch()
    {
        std::latch isListening(1);
        thread = std::thread([&] {
            threadId = GetCurrentThreadId();
            MSG message{};
            PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); // makes the thread's queue
            const bool hasWindow = createSessionWindow();
            isListening.count_down();
            while (hasWindow && GetMessageW(&message, nullptr, 0, 0) > 0)
                DispatchMessageW(&message);
        });
        isListening.wait();
    }

    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    ~Watch()
    {
        PostThreadMessageW(threadId, WM_QUIT, 0, 0);
        if (hasRequest())
            thread.detach(); // it may be waiting for the end, which comes soon
        else
            thread.join();
    }

    static bool createSessionWindow()
    {
        const wchar_t* const className = L"velmira-session-end";
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = onSessionMessage;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = className;
        // Not a message-only window: those hear of no session's end.
        if (RegisterClassW(&windowClass) != 0
            && CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, nullptr, nullptr,
                               windowClass.hInstance, nullptr)
                   != nullptr)
            return true;
        // Wine without a display gives no reason.
        const std::error_code error = lastError();
        print(Stream::Error, std::string(fileName(executablePath()))
                                 + ": cannot create the window that hears of log-off and shut-down,"
                                 + " which will leave files behind"
                                 + (error ? ": " + error.message() : "") + '\n');
        return false;
    }

    std::thread thread;
    DWORD threadId = 0;
};

EndRequests::EndRequests()
{
    // Before the window, which may take a while: until a process has a handler, Ctrl+C ends it, and
    // Wine then gives it status 0, as if it had done its work.
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    watch_ = std::make_unique<Watch>();
}

EndRequests::~EndRequests()
{
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
}

std::stop_token EndRequests::stopToken() const
{
    return firstRequest().stop.get_token();
}

EndRequest EndRequests::await()
{
    WaitForSingleObject(firstRequest().event, INFINITE);
    return {static_cast<int>(firstRequest().kind.load())};
}

void EndRequests::endAs(EndRequest /*request*/)
{
    std::_Exit(static_cast<int>(STATUS_CONTROL_C_EXIT)); // what Windows itself ends them with
}

} // namespace velmira::platform
