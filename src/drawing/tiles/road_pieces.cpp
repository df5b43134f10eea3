/*
 * Supplies the bands, wedges, arcs and shears from which the element pictures are put together.
 * Parts are built around the origin, then sheared or lifted as a whole, so that road and edging
 * stay joined. Ramps and raised roads share the same width factor from the style, which makes
 * their ends meet.
 */
#include "drawing/tiles/road_pieces.h"

#include "drawing/tiles/palette.h"
#include "track/orientation.h"

namespace velmira::drawing {

double orientationTurns(Orientation orientation)
{
    // Angles are fractions of a full turn, and the 4.0 keeps the division from truncating: 1 gives
    // 0.25.
    return track::orientationFromEnum(orientation) / 4.0;
}

double orientationSign(Orientation orientation)
{
    return orientation == Orientation::Q1 || orientation == Orientation::Q2 ? 1 : -1;
}

Picture orientationFlip(Orientation orientation, const Picture& picture)
{
    return picture.scaled(1, orientationSign(orientation));
}

Picture strip(double width, Colour colour)
{
    return block(centredBox(1, width), colour);
}

Picture slopeWedge(Colour colour, double height)
{
    return filled(polygon({{-0.5, -height / 2}, {0.5, -height / 2}, {0.5, height / 2}}), colour);
}

Picture cornerArc(Colour colour, double width, double size)
{
    // The arc is centred on the block's lower left corner, and its radius ends half a tile short
    // of the far side. Size 1 gives radius 0.5, from (0, -0.5) to (-0.5, 0); size 2 gives 1.5,
    // from (0.5, -1) to (-1, 0.5).
    return stroked(picture::arcPath({{-size / 2, -size / 2}, size - 0.5, 0, 0.25}), colour, width);
}

Picture rampRoadScale(const StyleParameters& style, const Picture& picture)
{
    // Expects a picture of height 1, such as strip(1, colour), which then becomes as wide as the
    // road.
    return picture.scaled(1, style.roadWidth);
}

Picture rampShear(const StyleParameters& style, Orientation orientation, const Picture& picture)
{
    const double rise = orientationSign(orientation) * style.bridgeHeight;
    return picture.transformed(picture::shearAlongY(rise)).translated({0, rise / 2});
}

Picture roadWidthStrut(const StyleParameters& style)
{
    return picture::spacer(0, style.roadWidth);
}

Picture rampFlares(const StyleParameters& style, Colour colour, double factor)
{
    // With a road width of 0.2 and a factor of 2, each wedge is 0.1 high, and the total width at
    // +x becomes 0.4.
    const Picture upper = slopeWedge(colour, style.roadWidth * (factor - 1) / 2);
    // The strut has height but no length: it holds the wedges a road width apart, where they would
    // otherwise meet at the centre.
    const Picture gapAndUpper = beside(roadWidthStrut(style), picture::north, upper);
    return beside(gapAndUpper, picture::south, upper.scaled(1, -1));
}

Picture rampPicture(const StyleParameters& style, Colour road, Colour flares,
                    Orientation orientation)
{
    return rampShear(style, orientation,
                     over(rampRoadScale(style, strip(1, road)),
                          rampFlares(style, flares, style.bridgeRelativeWidth)));
}

Picture bridgeLift(const StyleParameters& style, const Picture& picture)
{
    return picture.translated({0, style.bridgeHeight});
}

Picture bridgeDeck(const StyleParameters& style)
{
    return strip(style.roadWidth * style.bridgeRelativeWidth, palette::blanchedAlmond);
}

Picture elevatedRoad(const StyleParameters& style, Colour colour)
{
    return bridgeLift(style, over(elevatedRoadScale(style, strip(1, colour)), bridgeDeck(style)));
}

} // namespace velmira::drawing
