// The pictures of the elements that leave the ground: bridges, ramps, loops and corkscrews.
#pragma once

#include "drawing/tiles/road_pieces.h"

namespace velmira::drawing {

Picture elevatedRoadPicture(const StyleParameters& style);
Picture solidRoadPicture(const StyleParameters& style);

/// Translucent, so that what lies beneath shows.
Picture elevatedSpanPicture(const StyleParameters& style);
Picture spanOverRoadPicture(const StyleParameters& style, ElementSurface surface);

Picture elevatedRampPicture(const StyleParameters& style, Orientation orientation);
Picture bridgeRampPicture(const StyleParameters& style, Orientation orientation);
Picture solidRampPicture(const StyleParameters& style, Orientation orientation);

/// On two by two tiles; the road runs along the upper row.
Picture corkUpDownPicture(const StyleParameters& style, const track::Element& element);

/// On two tiles along x.
Picture loopingPicture(double roadWidth, ElementSurface surface);

/// Drawn on one tile, to be stretched over two.
Picture corkLeftRightPicture(double roadWidth, ElementSurface surface);

} // namespace velmira::drawing
