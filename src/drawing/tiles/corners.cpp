/*
 * Draws the bends by stroking arcs from cornerArc or a curve, and lays splits together from a
 * straight road and a corner. The raised and banked corners derive their offsets from the style,
 * so that their ends line up with the straight pieces that they join.
 */
#include "drawing/tiles/corners.h"

#include "drawing/tiles/palette.h"
#include "drawing/tiles/roads.h"
#include "track/orientation.h"

namespace velmira::drawing {

using namespace palette;

Picture sharpCornerPicture(double roadWidth, ElementSurface surface)
{
    return cornerArc(surfaceColour(surface), roadWidth, 1);
}

Picture largeCornerPicture(double roadWidth, ElementSurface surface)
{
    return cornerArc(surfaceColour(surface), roadWidth, 2);
}

Picture bankedCornerPicture(const StyleParameters& style)
{
    const auto lane = [](Colour colour, double width, double outwards) {
        // Growing the block moves the arc's centre by -outwards / 2 on both axes, and the
        // translation brings it back to (-1, -1). Only the radius changes, to 1.5 + outwards.
        return cornerArc(colour, width, 2 + outwards).translated({outwards / 2, outwards / 2});
    };
    const double bankWidth = style.roadWidth * style.bankingRelativeHeight;
    // The two bands touch and keep the outer edge of a plain road. With a road width of 0.2 and a
    // bank of 0.1, the road covers radii 1.3 to 1.5 and the bank 1.5 to 1.6.
    return over(lane(dimGray, style.roadWidth, -bankWidth),
                lane(tomato, bankWidth, (style.roadWidth - bankWidth) / 2));
}

Picture elevatedCornerPicture(const StyleParameters& style, Orientation orientation)
{
    // Stretched away from its centre so that, once turned, it leans up and left like the bridges.
    const double elevationShift = 2.0 / 3 * style.bridgeHeight;
    const double elevationShiftX =
        orientationSign(track::orientationPred(orientation)) * elevationShift;
    const double elevationShiftY = orientationSign(orientation) * elevationShift;
    return over(cornerArc(gray, style.roadWidth, 2),
                cornerArc(blanchedAlmond, style.roadWidth * style.bridgeRelativeWidth, 2))
        .scaled(1 + elevationShiftX, 1 + elevationShiftY)
        .translated({elevationShiftX, elevationShiftY});
}

Picture sharpSplitPicture(double roadWidth, ElementSurface surface)
{
    return over(roadPicture(roadWidth, surface), sharpCornerPicture(roadWidth, surface));
}

Picture largeSplitPicture(double roadWidth, ElementSurface surface)
{
    // Only the length is doubled. The shift puts the road in the upper row, where the large corner
    // meets the left edge.
    return over(roadPicture(roadWidth, surface).scaled(2, 1).translated({0, 0.5}),
                largeCornerPicture(roadWidth, surface));
}

Picture chicanePicture(double roadWidth, ElementSurface surface)
{
    // Each control point is level with the end beside it, so the road leaves both edges
    // horizontally.
    const picture::Path swerve{{-1, 0.5}, {picture::Curve{{0, 0.5}, {0, -0.5}, {1, -0.5}}}};
    return stroked(swerve, surfaceColour(surface), roadWidth);
}

} // namespace velmira::drawing
