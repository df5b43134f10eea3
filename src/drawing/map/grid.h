// The grid lines and the index labels of a map.
#pragma once

#include "drawing/parameters.h"
#include "drawing/vocabulary.h"

namespace velmira::drawing {

/// A line on every tile edge, from (0, 0) to (30, 30).
const Picture& gridOverlay();

/// The number, centred in an extent of one tile around the origin.
Picture indexLabel(int index);

/// The labels on all four sides of the tiles within the bounds, whose lower left corner is taken to
/// be the origin; the empty picture if no labels are wanted.
Picture gridIndexLabels(const RenderingParameters& parameters);

} // namespace velmira::drawing
