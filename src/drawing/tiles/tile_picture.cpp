/*
 * Picks the drawing routine for an element by its type, then places the result on its tile. The
 * routines draw around the origin; afterwards the picture is mirrored, shifted and turned, in that
 * order. The shift is worked out for a picture that has yet to be turned, so these steps cannot
 * change places.
 */
#include "drawing/tiles/tile_picture.h"

#include "drawing/tiles/bridges.h"
#include "drawing/tiles/corners.h"
#include "drawing/tiles/roads.h"
#include "drawing/tiles/scenery.h"
#include "track/orientation.h"
#include "track/properties.h"

namespace velmira::drawing {
namespace {

Picture elementPicture(const StyleParameters& style, const track::Element& element)
{
    // The names bind by position, so they must follow the order of the element's members.
    const auto [type, surface, chirality, orientation] = element;
    const double width = style.roadWidth;
    switch (type) {
        using enum ElementType;
    case StartFinish: return startFinishPicture(width, surface);
    case Road: return roadPicture(width, surface);
    case Crossroad: return crossroadPicture(width, surface);
    case ElevatedRoad: return elevatedRoadPicture(style);
    case SolidRoad: return solidRoadPicture(style);
    case SpanOverRoad: return spanOverRoadPicture(style, surface);
    case ElevatedSpan: return elevatedSpanPicture(style);
    case ElevatedRamp: return elevatedRampPicture(style, orientation);
    case BridgeRamp: return bridgeRampPicture(style, orientation);
    case SolidRamp: return solidRampPicture(style, orientation);
    case CorkUpDown: return corkUpDownPicture(style, element);
    case Looping: return loopingPicture(width, surface);
    // Stretched to twice its length along x only; its extent along y stays as drawn.
    case CorkLeftRight: return corkLeftRightPicture(width, surface).scaled(2, 1);
    case Tunnel: return tunnelPicture(width);
    case SlalomRoad: return slalomRoadPicture(width, surface);
    case Pipe: return pipePicture(width);
    case PipeObstacle: return pipeObstaclePicture(width);
    case PipeTransition: return pipeTransitionPicture(style, surface);
    case Highway: return highwayPicture(width, surface);
    case HighwayTransition: return highwayTransitionPicture(style, surface);
    case BankedRoad: return bankedRoadPicture(style, surface);
    case SharpCorner: return sharpCornerPicture(width, surface);
    case LargeCorner: return largeCornerPicture(width, surface);
    case BankedCorner: return bankedCornerPicture(style);
    case ElevatedCorner: return elevatedCornerPicture(style, orientation);
    case SharpSplit: return sharpSplitPicture(width, surface);
    case LargeSplit: return largeSplitPicture(width, surface);
    case Chicane: return chicanePicture(width, surface);
    case BankedTransition: return bankedTransitionPicture(style, surface).rotated(-0.25);
    // A type without a case above ends up here too. If it is no scenery either, its tile shows
    // nothing, and no error tells of it.
    default: return sceneryPicture(type);
    }
}

Picture mirrorSinistral(Chirality chirality, const Picture& picture)
{
    // Flips the picture about the x axis. As this comes before the turn, the axis is the element's
    // own and not the map's.
    return chirality == Chirality::Sinistral ? picture.scaled(1, -1) : picture;
}

/// The move, before the turn, after which the turned element reaches right and down from its tile.
Vector multiSquareOffset(track::Footprint footprint, Orientation orientation)
{
    // An element is drawn around its own middle, but the origin has to end up in the middle of the
    // tile that holds it. With a footprint of 1 along an axis the factor is 0 and nothing moves;
    // each further tile adds half a tile. The signs depend on the orientation because the later
    // turn also turns this shift.
    return {orientationSign(track::orientationSucc(orientation)) * (footprint.alongX - 1) / 2,
            -orientationSign(orientation) * (footprint.alongY - 1) / 2};
}

} // namespace

Picture tilePicture(const RenderingParameters& parameters, const track::Element& element)
{
    return elementPicture(styleParameters(parameters), element);
}

Picture drawTileFunction(const Tile& tile, const RenderingParameters& parameters)
{
    const Orientation orientation = tile.tileElementOrientation();
    // The tile's element is drawn first without its chirality and orientation applied as a whole,
    // which is left to the calls chained here.
    return mirrorSinistral(tile.tileElementChirality(), tilePicture(parameters, tile.tileElement))
        .translated(multiSquareOffset(tileFootprint(tile), orientation))
        .rotated(orientationTurns(orientation));
}

} // namespace velmira::drawing
