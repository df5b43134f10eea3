// The picture of a whole track.
#pragma once

#include "drawing/parameters.h"
#include "drawing/rendering_state.h"

#include <span>

namespace velmira::drawing {

/// Takes the tiles row by row. The tile of row i and column j covers (j, i) to (j + 1, i + 1).
/// Pictures that are not in the state's caches yet are drawn and added to them.
Picture drawTrackMap(std::span<const Tile> tiles, const RenderingParameters& parameters,
                     RenderingState& state);

} // namespace velmira::drawing
