/*
 * Composes the pictures of raised and looping elements from the shared road pieces. The first
 * argument of over() lies on top, so a road comes before the walls or pillars that it partly
 * covers. Supports go through onRoadEdge, which plants them on the ground line, and ramp walls
 * also through rampWall, which mirrors them to agree with the shear of the ramp. Nothing is stored
 * between calls: the arguments alone decide the picture.
 */
#include "drawing/tiles/bridges.h"

#include "drawing/tiles/palette.h"
#include "drawing/tiles/roads.h"

namespace velmira::drawing {
namespace {

using namespace palette;
using picture::east;

/// Stands a support on the lower edge that the road would have on the ground.
Picture onRoadEdge(const StyleParameters& style, const Picture& support)
{
    // At a road width of 0.2 the foot lies at y = -0.1. A support as high as the bridge then ends
    // exactly at the lower edge of the lifted road.
    return aligned(support, picture::south).translated({0, -style.roadWidth / 2});
}

Picture rampWall(const StyleParameters& style, Orientation orientation, const Picture& wedge)
{
    // The wall is planted before it is flipped. In the other order it would stand on the lower
    // edge for Q3 and Q4 too, while rampShear bends the road the other way.
    return orientationFlip(orientation, onRoadEdge(style, wedge));
}

Picture leftHalf(const Picture& picture)
{
    // On a wedge centred on the origin this keeps the low half, which climbs from nothing to half
    // the height. The clip takes nothing off its foot while the height is at most 1.
    return picture.clipped({{-1, -0.5}, {0, 0.5}});
}

} // namespace

Picture elevatedRoadPicture(const StyleParameters& style)
{
    const Picture pillar = block(centredBox(0.1, style.bridgeHeight), navajoWhite);
    const Picture row = over(pillar.translated({-0.3, 0}), pillar, pillar.translated({0.3, 0}));
    return over(elevatedRoad(style, gray), onRoadEdge(style, row));
}

Picture solidRoadPicture(const StyleParameters& style)
{
    return over(elevatedRoad(style, dimGray),
                onRoadEdge(style, strip(style.bridgeHeight, navajoWhite)));
}

Picture elevatedSpanPicture(const StyleParameters& style)
{
    return elevatedRoad(style, gray).withOpacity(0.75);
}

Picture spanOverRoadPicture(const StyleParameters& style, ElementSurface surface)
{
    return over(elevatedSpanPicture(style), roadPicture(style.roadWidth, surface).rotated(0.25));
}

Picture elevatedRampPicture(const StyleParameters& style, Orientation orientation)
{
    return over(
        rampPicture(style, gray, blanchedAlmond, orientation),
        rampWall(style, orientation, leftHalf(slopeWedge(navajoWhite, style.bridgeHeight))));
}

Picture bridgeRampPicture(const StyleParameters& style, Orientation orientation)
{
    return over(rampPicture(style, gray, hotPink, orientation),
                rampWall(style, orientation, leftHalf(slopeWedge(orchid, style.bridgeHeight))));
}

Picture solidRampPicture(const StyleParameters& style, Orientation orientation)
{
    return over(rampPicture(style, dimGray, blanchedAlmond, orientation),
                rampWall(style, orientation, slopeWedge(navajoWhite, style.bridgeHeight)));
}

Picture corkUpDownPicture(const StyleParameters& style, const track::Element& element)
{
    // Mirrored here as well, the exit of a sinistral cork still climbs the same way on the map.
    const double handedness = element.elementChirality == Chirality::Sinistral ? -1 : 1;
    // The shift by -bridgeHeight cancels the lift inside elevatedRoad, so the exit starts at
    // ground level and only the shear raises it. With a height of 0.25 and Q1, its left end lies
    // at 0 and its right end at 0.25. The mirroring has to precede the move to y = 0.5 below, or
    // the exit would land in the lower row.
    const Picture exit = rampShear(style, element.elementOrientation, elevatedRoad(style, dimGray))
                             .translated({0.5, -style.bridgeHeight})
                             .scaled(1, handedness);
    return over(exit.translated({0, 0.5}), stroked(circle(0.5), dimGray, style.roadWidth),
                stroked(circle(0.5), blanchedAlmond, style.roadWidth * style.bridgeRelativeWidth),
                roadPicture(style.roadWidth, element.elementSurface).translated({-0.5, 0.5}));
}

Picture loopingPicture(double roadWidth, ElementSurface surface)
{
    // The loop's outer width is 2 * loopShear + roadWidth, capped at 0.875 of a tile. A road width
    // of 0.2 gives a shear of 0.1625 and an outer width of 0.525; the cap takes over above a road
    // width of 1/3. Up to there, loopStep stays at 0.40625.
    const double loopShear = (std::min(2.625 * roadWidth, 0.875) - roadWidth) / 2;
    const double loopStep = loopShear / (2 * roadWidth);
    const Picture lane =
        roadPicture(roadWidth, surface).transformed(picture::shearAlongX(loopShear));
    const auto loop =
        polyline({{0, loopShear}, {loopStep, loopShear}, {-loopStep, -loopShear}, {0, -loopShear}});
    return over(stroked(loop, darkGray, roadWidth), centredAlongX(beside(lane, east, lane)));
}

Picture corkLeftRightPicture(double roadWidth, ElementSurface surface)
{
    // The road width must not be zero here. The shear tilts the block up towards +x while the
    // orange line falls towards +x, so the two cross.
    const double corkShear = 1 / (2 * roadWidth);
    return over(
        line({-0.25, roadWidth / 2}, {0.25, -roadWidth / 2}, orangeRed, roadWidth / 2),
        block(centredBox(0.5, roadWidth), darkGray).transformed(picture::shearAlongY(corkShear)),
        roadPicture(roadWidth, surface));
}

} // namespace velmira::drawing
