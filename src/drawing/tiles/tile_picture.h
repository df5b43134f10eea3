// From an element to its picture.
#pragma once

#include "drawing/parameters.h"
#include "drawing/vocabulary.h"

namespace velmira::drawing {

/// The element around the origin, unmirrored and unturned: its chirality and orientation only steer
/// details within some pictures.
Picture tilePicture(const RenderingParameters& parameters, const track::Element& element);

/// The finished picture, with the origin in the middle of the tile that holds the element. A large
/// element also covers tiles to the right of and below that one.
Picture drawTileFunction(const Tile& tile, const RenderingParameters& parameters);

} // namespace velmira::drawing
