// Long work is handed a std::stop_token and asks it now and then. Once it is asked to stop, it
// throws, and so drops whatever it has made so far.
#pragma once

#include <exception>
#include <stop_token>

namespace velmira::platform {

/// What work ends with that has been asked to stop. It is no runtime error, so that nothing that
/// handles those takes it for one: it goes all the way to whoever asked.
struct Stopped : std::exception {
    const char* what() const noexcept override { return "The work was asked to stop."; }
};

inline void throwIfStopped(const std::stop_token& stop)
{
    if (stop.stop_requested())
        throw Stopped();
}

} // namespace velmira::platform
