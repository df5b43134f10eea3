// The game-state dump: a 16-bit count, then that many records. What follows them is ignored.
#pragma once

#include "traceconv/game_state.h"

#include <string>
#include <vector>

namespace velmira::traceconv {

/// The next bytes of the input; none for a count of 0 or less.
std::string getBlock(Decoder& in, int count);

CarState getCarState(Decoder& in);
GameState getGameState(Decoder& in);

/// All the records or, if the dump ends early, an exception.
std::vector<GameState> getStates(Decoder& in);
std::vector<GameState> readStates(const std::string& path);

} // namespace velmira::traceconv
