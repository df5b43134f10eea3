// Long work is handed a std::stop_token and asks it now and then. Once it is asked to stop, it
// throws, and so drops whatever it has made so far.
#pragma once

#include <stop_token>

namespace velmira::platform {

/// What work ends with that has been asked to stop. It derives from no other exception, so that no
/// handler of failures takes it for one, however generic: it goes all the way to whoever asked.
struct Stopped {
    const char* what() const noexcept { return "The work was asked to stop."; }
};

inline void throwIfStopped(const std::stop_token& stop)
{
    if (stop.stop_requested())
        throw Stopped();
}

} // namespace velmira::platform
