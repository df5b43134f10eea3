/*
 * Draws each terrain type once and keeps the pictures in a table that is filled on first use. A
 * tile's picture is its type's entry, turned by the tile's orientation. The slot in the table is
 * the type's numeric value, so the order of enumeration, the values and the table's size have to
 * agree.
 */
#include "drawing/tiles/terrain.h"

#include "drawing/tiles/palette.h"
#include "drawing/tiles/road_pieces.h"
#include "track/enumeration.h"

namespace velmira::drawing {
namespace {

using namespace palette;
using track::TerrainType;

Picture square(Colour colour)
{
    return block(centredBox(1, 1), colour);
}

Picture lowerLeftHalf(Colour colour)
{
    return filled(polygon({{-0.5, -0.5}, {-0.5, 0.5}, {0.5, -0.5}}), colour);
}

Picture slopeMark()
{
    return line({0.25, 0.25}, {0.25, -0.25}, lightGreen, 0.1)
        .styled({.lineCap = picture::LineCap::Round});
}

Picture drawTerrain(TerrainType type)
{
    switch (type) {
    case TerrainType::Plain: return {};
    case TerrainType::Water: return square(dodgerBlue);
    case TerrainType::AngledMargin: return lowerLeftHalf(dodgerBlue);
    case TerrainType::Hill: return square(lightGreen);
    case TerrainType::Slope: return over(slopeMark(), square(limeGreen));
    case TerrainType::OuterAngledSlope: return lowerLeftHalf(limeGreen);
    // Half a turn brings the lower-left triangle to the upper right, so the light green square
    // shows only at the lower left.
    case TerrainType::InnerAngledSlope:
        // Between two halves the ground would show through along the diagonal.
        return over(lowerLeftHalf(limeGreen).rotated(0.5), square(lightGreen));
    case TerrainType::UnknownTerrain: return square(midnightBlue);
    }
    // Every listed type has returned by now. Any other value would be undefined behaviour here, so
    // a new type needs its own case.
    std::unreachable();
}

} // namespace

const std::array<Picture, 8>& terrainPictures()
{
    static const auto pictures = [] {
        std::array<Picture, 8> all;
        // The copy does not check the table's end: the enumeration must not give more than 8
        // types.
        std::ranges::transform(track::enumFrom(TerrainType::Plain), all.begin(), drawTerrain);
        return all;
    }();
    return pictures;
}

const Picture& terrainPicture(TerrainType type)
{
    return terrainPictures().at(static_cast<std::size_t>(type));
}

Picture tileTerrainPicture(const Tile& tile)
{
    return terrainPicture(tile.tileTerrainType())
        .rotated(orientationTurns(tile.tileTerrainOrientation()));
}

} // namespace velmira::drawing
