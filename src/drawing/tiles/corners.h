// The pictures of the elements that bend. A corner joins the bottom edge to the left edge; all but
// the two sharp elements lie on two by two tiles.
#pragma once

#include "drawing/tiles/road_pieces.h"

namespace velmira::drawing {

Picture sharpCornerPicture(double roadWidth, ElementSurface surface);
Picture largeCornerPicture(double roadWidth, ElementSurface surface);
Picture bankedCornerPicture(const StyleParameters& style);
Picture elevatedCornerPicture(const StyleParameters& style, Orientation orientation);
Picture sharpSplitPicture(double roadWidth, ElementSurface surface);
Picture largeSplitPicture(double roadWidth, ElementSurface surface);
Picture chicanePicture(double roadWidth, ElementSurface surface);

} // namespace velmira::drawing
