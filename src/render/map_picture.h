// Everything that one map shows, in one picture.
#pragma once

#include "drawing/parameters.h"
#include "drawing/rendering_state.h"

#include <span>

namespace velmira::render {

/// From the top: annotations, index labels, grid lines, tiles. Only the last two are cut to the map
/// bounds; the others widen the extent.
picture::Picture composeMapPicture(std::span<const track::Tile> tiles,
                                   const drawing::RenderingParameters& parameters,
                                   drawing::RenderingState& state);

/// The width of every image of a run, in pixels or points.
double outputWidth(const drawing::RenderingParameters& parameters);

} // namespace velmira::render
