// From a game-state dump to the lap-trace file beside it.
#pragma once

#include "traceconv/game_state.h"

#include <stop_token>
#include <string>

namespace velmira::traceconv {

/// The player's position and rotations between tabs, ending in CR LF on every system.
std::string traceLine(const GameState& state);

/// Writes the dump's path with the extension ".dat". After a failure, or once asked to stop, that
/// path is as it was.
void convertFile(const std::string& path, const std::stop_token& stop);

} // namespace velmira::traceconv
