// The geometry that several element pictures share.
//
// An element is drawn around the origin, unturned and unmirrored: a straight road runs along x,
// and a ramp climbs towards +x. Height is shown as a shift along y.
#pragma once

#include "drawing/parameters.h"
#include "drawing/vocabulary.h"

namespace velmira::drawing {

double orientationTurns(Orientation orientation);

/// 1 for Q1 and Q2, else -1: it makes a shift point the same way on the map after a half turn.
double orientationSign(Orientation orientation);
Picture orientationFlip(Orientation orientation, const Picture& picture);

/// A band of the given width across one tile.
Picture strip(double width, Colour colour);

/// A right triangle one tile long that rises to the height at +x, centred on the origin.
Picture slopeWedge(Colour colour, double height);

/// The centre line of a bend between the bottom and left edges of a block of size by size tiles.
Picture cornerArc(Colour colour, double width, double size);

Picture rampRoadScale(const StyleParameters& style, const Picture& picture);
inline constexpr auto elevatedRoadScale = rampRoadScale;

/// Keeps the tile's left edge in place and shifts its right edge by the bridge height.
Picture rampShear(const StyleParameters& style, Orientation orientation, const Picture& picture);
Picture roadWidthStrut(const StyleParameters& style);

/// Two triangles that widen the road towards +x to the factor times its width.
Picture rampFlares(const StyleParameters& style, Colour colour, double factor);
Picture rampPicture(const StyleParameters& style, Colour road, Colour flares,
                    Orientation orientation);

Picture bridgeLift(const StyleParameters& style, const Picture& picture);
Picture bridgeDeck(const StyleParameters& style);
Picture elevatedRoad(const StyleParameters& style, Colour colour);

} // namespace velmira::drawing
