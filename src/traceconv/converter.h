// From a game-state dump to the lap-trace file beside it.
#pragma once

#include "traceconv/game_state.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace velmira::traceconv {

/// The player's position and rotations between tabs, ending in CR LF on every system.
std::string traceLine(const GameState& state);

/// What a conversion ends with that is asked to stop.
struct Stopped : std::runtime_error {
    Stopped() : std::runtime_error("stopped") {}
};

/// Writes the dump's path with the extension ".dat". After a failure that path is as it was. Now
/// and then it asks whether to stop.
void convertFile(const std::string& path, const std::function<bool()>& isStopped);

} // namespace velmira::traceconv
