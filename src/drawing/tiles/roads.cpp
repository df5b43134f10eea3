/*
 * Draws the flat straight elements as stacked bands, the front one first in over(). Sizes follow
 * the road width, with caps that keep wide roads within the tile. Transitions flare to the same
 * factor that the full pipe or highway uses, so the edges meet at +x. Most pieces run along x, but
 * the banked road runs along y.
 */
#include "drawing/tiles/roads.h"

#include "drawing/tiles/palette.h"

#include <numbers>

namespace velmira::drawing {
namespace {

using namespace palette;

// These three are in road widths.

constexpr double pipeWidthFactor = 5.0 / 3;

// The median is 8/9 of a road width, but at most 4/15 of a tile. The cap takes over at a road
// width of 0.3.
double highwayMedianFactor(double roadWidth)
{
    return std::min(8.0 / 9, 4.0 / 15 / roadWidth);
}

// Room for two lanes and the median, capped at 13/15 of a tile. A road width of 0.2 gives a factor
// of 2.89, about 0.58 tiles. At 1/3 the factor is 2.6 with a median of 0.8, so each lane shrinks
// to 0.9 road widths.
double highwayWidthFactor(double roadWidth)
{
    return std::min(2 + highwayMedianFactor(roadWidth), 13.0 / 15 / roadWidth);
}

} // namespace

Picture roadPicture(double roadWidth, ElementSurface surface)
{
    return strip(roadWidth, surfaceColour(surface));
}

Picture startFinishPicture(double roadWidth, ElementSurface surface)
{
    // The arrow is twice the road width within 0.4 to 0.8: it is 0.4 at a road width of 0.2. The
    // quarter turn makes the triangle point to +x.
    const double startArrowSide = std::clamp(2 * roadWidth, 0.4, 0.8);
    return over(outlined(picture::regularTriangle(startArrowSide), yellow).rotated(-0.25),
                roadPicture(roadWidth, surface));
}

Picture crossroadPicture(double roadWidth, ElementSurface surface)
{
    const Picture road = roadPicture(roadWidth, surface);
    return over(road.rotated(0.25), road);
}

Picture tunnelPicture(double roadWidth)
{
    const double tunnelOuterWidth = std::min(2 * roadWidth, 0.875);
    return over(strip(roadWidth, sienna), strip(tunnelOuterWidth, coral));
}

Picture slalomRoadPicture(double roadWidth, ElementSurface surface)
{
    const double slalomBlockSide = 2.0 / 3 * roadWidth;
    // The block reaches from the lower road edge to roadWidth / 6, which leaves a third of the
    // road free above it. The half turn puts its twin at the upper edge, with the gap below.
    const Point slalomBlockCentre{-0.1875, -roadWidth / 6};
    const Picture first = block(centredBox(slalomBlockSide / 2, slalomBlockSide), lightGray)
                              .translated(slalomBlockCentre);
    return over(first.rotated(0.5), first, roadPicture(roadWidth, surface));
}

Picture pipePicture(double roadWidth)
{
    return over(strip(roadWidth, darkGray), strip(pipeWidthFactor * roadWidth, darkGoldenrod));
}

Picture pipeObstaclePicture(double roadWidth)
{
    return over(block(centredBox(roadWidth, roadWidth), darkGoldenrod), pipePicture(roadWidth));
}

Picture pipeTransitionPicture(const StyleParameters& style, ElementSurface surface)
{
    return over(roadPicture(style.roadWidth, surface),
                rampFlares(style, darkGoldenrod, pipeWidthFactor));
}

Picture highwayPicture(double roadWidth, ElementSurface surface)
{
    return over(strip(roadWidth * highwayMedianFactor(roadWidth), lightGreen),
                roadPicture(roadWidth * highwayWidthFactor(roadWidth), surface));
}

Picture highwayTransitionPicture(const StyleParameters& style, ElementSurface surface)
{
    const double roadWidth = style.roadWidth;
    // Half the side of an equilateral triangle whose height is the median's width. The length is
    // fixed at half a tile instead, from the origin to the right edge.
    const double halfBase = roadWidth * highwayMedianFactor(roadWidth) / std::numbers::sqrt3;
    return over(filled(polygon({{0, 0}, {0.5, halfBase}, {0.5, -halfBase}}), lightGreen),
                roadPicture(roadWidth, surface),
                rampFlares(style, dimGray, highwayWidthFactor(roadWidth)));
}

Picture bankedRoadPicture(const StyleParameters& style, ElementSurface surface)
{
    const double bankWidth = style.roadWidth * style.bankingRelativeHeight;
    const Picture road = roadPicture(style.roadWidth, surface).rotated(-0.25);
    // The road gives way by the bank's width, so the outer edge stays at roadWidth / 2. With 0.2
    // and a bank of 0.1, the road covers x from -0.2 to 0 and the bank 0 to 0.1.
    return beside(road.translated({-bankWidth, 0}), picture::east,
                  block(centredBox(bankWidth, 1), tomato));
}

Picture bankedTransitionPicture(const StyleParameters& style, ElementSurface surface)
{
    const double bankWidth = style.roadWidth * style.bankingRelativeHeight;
    const Picture road = roadPicture(style.roadWidth, surface)
                             .transformed(picture::shearAlongY(bankWidth))
                             .translated({0, bankWidth / 2});
    // Puts the wedge's flat side at -roadWidth / 2, so that its slope follows the lower edge of
    // the sheared road. The final mirroring then moves the bank to the upper side.
    const Picture bank =
        slopeWedge(tomato, bankWidth).translated({0, (bankWidth - style.roadWidth) / 2});
    return over(road, bank).scaled(1, -1);
}

} // namespace velmira::drawing
