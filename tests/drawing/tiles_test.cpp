/*
 * Compares drawn tiles, terrains, whole maps and index labels with known extents, pixels and
 * stored images. Small cases build a tile or a short grid by hand, while the sheet puts the
 * element and terrain bytes on one map and compares it with a PNG for each preset. drawTrackMap
 * fills the RenderingState that it is given and draws from it again, so a state belongs to one set
 * of parameters.
 */
#include "drawing/map/grid.h"
#include "drawing/map/track_map.h"
#include "drawing/tiles/palette.h"
#include "drawing/tiles/terrain.h"
#include "drawing/tiles/tile_picture.h"
#include "support/boxes.h"
#include "support/images.h"
#include "support/scratch.h"
#include "track/byte_codes.h"
#include "track/properties.h"
#include "track/track_file.h"

namespace velmira::drawing {
namespace {

using namespace palette;
using namespace support;
using enum Chirality;
using enum ElementSurface;
using enum ElementType;
using enum Orientation;
using track::Element;

// Roads 0.2 wide, bridges 0.25 high and 0.3 wide, banks 0.1 wide.
const RenderingParameters& sloping = slopingRampsParameters;

// Extents are low x, low y, high x and high y around the element's own middle. They follow from
// the measures above: ElevatedRoad reaches down half a road, 0.1, and up 0.25 + 0.3 / 2 = 0.4;
// BankedRoad reaches 0.1 + 0.1 = 0.2 on the side of its bank.
TEST(Elements, HaveTheirExtentsBeforeTheyAreTurned)
{
    // clang-format off
    const std::pair<ElementType, std::array<double, 4>> cases[] = {
        {StartFinish,       {-0.5, -0.2, 0.5, 0.2}},
        {ElevatedRoad,      {-0.5, -0.1, 0.5, 0.4}},
        {SolidRamp,         {-0.5, -0.1, 0.5, 0.4}},
        {CorkUpDown,        {-1, -0.5, 1, 0.9}},
        {Looping,           {-1.0325, -0.1625, 1.0325, 0.1625}},
        {CorkLeftRight,     {-1, -0.725, 1, 0.725}},
        {PipeTransition,    {-0.5, -1.0 / 6, 0.5, 1.0 / 6}},
        {HighwayTransition, {-0.5, -13.0 / 45, 0.5, 13.0 / 45}},
        {BankedRoad,        {-0.2, -0.5, 0.1, 0.5}},
        {BankedCorner,      {-1, -1, 0.55, 0.55}},
        {ElevatedCorner,    {-1, -1, 0.25, 0.75}},
        {Chicane,           {-1, -0.5, 1, 0.5}},
        {Palm,              {-0.353553, -1.0 / 3, 0.353553, 0.406557}},
        {Pine,              {-0.3125, -0.305422, 0.3125, 0.360844}},
        {Barn,              {-0.286603, -0.25, 0.286603, 0.25}},
        {Windmill,          {-0.176777, -0.2, 0.326777, 0.2}},
        {Joes,              {-0.25, -0.45, 0.25, 0.45}},
    };
    // clang-format on
    for (const auto& [type, sides] : cases)
        EXPECT_THAT(sidesOf(tilePicture(sloping, {type})), areNear(sides)) << text::show(type);
}

TEST(Elements, ShowTheirColoursWhereTheyLieOnTheMap)
{
    // Large elements reach beyond their own tile, so some points lie past 0.5. Turning and
    // chirality decide where a colour lies: the tomato of BankedTransition is at y -0.48 for
    // Dextral and at 0.48 for Sinistral. A probe without a colour expects a wholly transparent
    // pixel.
    struct Probe {
        Element element;
        Point point; // from the middle of the element's own tile
        std::optional<Colour> colour;
    };
    // clang-format off
    const Probe probes[] = {
        {{StartFinish, Dirt, Achiral, Q2},          {0, 0.18},      yellow},
        {{StartFinish, Dirt, Achiral, Q2},          {0, -0.18},     peru},
        {{SlalomRoad},                              {-0.19, -0.09}, lightGray},
        {{SlalomRoad},                              {-0.19, 0.05},  dimGray},
        {{ElevatedRoad, Tarmac, Achiral, Q2},       {0.05, 0.3},    navajoWhite},
        {{ElevatedRoad, Tarmac, Achiral, Q2},       {0.05, 0.15},   {}},
        {{BridgeRamp, Tarmac, Achiral, Q3},         {0.05, -0.09},  orchid},
        {{BridgeRamp, Tarmac, Achiral, Q3},         {-0.05, -0.09}, {}},
        {{SolidRamp, Tarmac, Achiral, Q4},          {-0.25, -0.48}, dimGray},
        {{SolidRamp, Tarmac, Achiral, Q4},          {0.05, -0.48},  navajoWhite},
        {{CorkUpDown, Tarmac, Dextral, Q1},         {1.48, 0.25},   dimGray},
        {{CorkUpDown, Tarmac, Sinistral, Q1},       {1.48, -0.75},  dimGray},
        {{Looping, Tarmac, Achiral, Q2},            {0, -1.45},     dimGray},
        {{CorkLeftRight},                           {0.1, 0.08},    orangeRed},
        {{HighwayTransition, Ice},                  {0.49, 0.095},  lightGreen},
        {{BankedTransition, Tarmac, Dextral, Q1},   {0.05, -0.48},  tomato},
        {{BankedTransition, Tarmac, Sinistral, Q1}, {0.05, 0.48},   tomato},
        {{BankedCorner, Tarmac, Achiral, Q3},       {-0.05, 0.48},  tomato},
        {{ElevatedCorner, Tarmac, Achiral, Q4},     {0.75, 0.48},   gray},
        {{LargeSplit, Tarmac, Sinistral, Q1},       {1, 0.48},      dimGray},
        {{LargeSplit, Tarmac, Sinistral, Q1},       {1.48, -1},     dimGray},
        {{SharpCorner, Ice, Achiral, Q2},           {0.48, 0},      aliceBlue},
        {{OpponentGhost, Tarmac, Achiral, Q2},      {0, 0.2},       red},
    };
    // clang-format on
    for (const auto& [element, point, colour] : probes) {
        EXPECT_EQ(pixelAt(drawTileFunction({element}, sloping), point),
                  colour ? opaque(*colour) : 0)
            << text::show(element) << " at " << text::show(point);
    }
    // The shift leaves the alpha byte: 191 of 255 is three quarters, so what lies beneath the span
    // shows through.
    EXPECT_EQ(pixelAt(drawTileFunction({{ElevatedSpan}}, sloping), {0, 0.25}) >> 24, 191);
}

TEST(Terrain, TurnsWithItsOrientation)
{
    using enum track::TerrainType;
    const auto at = [](track::Terrain terrain, Point point) {
        return pixelAt(tileTerrainPicture({{}, terrain}), point);
    };
    EXPECT_EQ(at({Slope, Q2}, {0.28, 0.25}), opaque(lightGreen)) << "the mark's round end";
    EXPECT_EQ(at({AngledMargin, Q2}, {0.2, -0.2}), opaque(dodgerBlue));
    EXPECT_EQ(at({AngledMargin, Q2}, {-0.2, 0.2}), 0);
    EXPECT_EQ(at({InnerAngledSlope, Q3}, {-0.2, -0.2}), opaque(limeGreen));
    // The middle lies on the tile's diagonals, where two halves would meet; full alpha there rules
    // out a see-through seam.
    EXPECT_EQ(at({InnerAngledSlope, Q3}, {0, 0}) >> 24, 255);
}

/// Every element byte, the large ones at the top, and every terrain byte along the bottom.
track::TrackGrid sheet()
{
    track::TrackGrid tiles;
    std::size_t large = 0;
    std::size_t small = 0;
    for (int code = 0; code < 256; ++code) {
        const Tile tile{track::decodeElement(static_cast<std::uint8_t>(code))};
        if (tileElementSize(tile) == track::ElementSize::Large) {
            // Ten to a row and three tiles apart, which leaves a gap beside elements that cover
            // two: with large at 12, the tile goes to row 28 - 3 = 25, column 6, index 756.
            tiles.at(30 * (28 - large / 10 * 3) + large % 10 * 3) = tile;
            ++large;
        } else if (tile.tileElementType() != UnknownElement) {
            // 25 to a row, on every second row, with a column free after each five: with small at
            // 57, the tile goes to row 12 - 4 = 8, column 7 + 1 = 8, index 248.
            tiles.at(30 * (12 - small / 25 * 2) + small % 25 + small % 25 / 5) = tile;
            ++small;
        }
    }
    // Setting only the terrain keeps an element already placed on the tile. Done before the loop
    // above, it would be lost wherever that loop assigns a whole tile.
    for (std::uint8_t byte = 0; byte < 20; ++byte)
        tiles.at(byte).tileTerrain = track::decodeTerrain(byte);
    return tiles;
}

TEST(Sheet, LooksInEveryPresetAsItDidWhenItWasLastInspected)
{
    for (const auto& [name, preset] : {std::pair{"default", defaultRenderingParameters},
                                       {"wider", widerTrackParameters},
                                       {"sloping", slopingRampsParameters},
                                       {"traditional", traditionalParameters}}) {
        // Each preset needs a new state: pictures cached under one would be used again for the
        // next, and the sizes below would not count this preset alone.
        RenderingState state;
        const Picture map = drawTrackMap(sheet(), preset, state);
        const std::string path =
            std::string(PROJECT_DIRECTORY "/tests/drawing/sheets/") + name + ".png";
        EXPECT_EQ(imageDifference(readPng(path), painted(map, {{}, {30, 30}}, 960), 72), "")
            << name;
        // The same image must match the map drawn through SVG, so the two ways of drawing cannot
        // drift apart.
        EXPECT_EQ(imageDifference(readPng(path), paintedAsSvg(map, {{}, {30, 30}}, 960), 72), "")
            << name << " as SVG";
        // The counts change when a byte starts or stops having a picture of its own.
        EXPECT_EQ(state.elementPictureCache.size(), 185);
        EXPECT_EQ(state.terrainPictureCache.size(), 20);
    }
}

TEST(TrackMap, StaysOnItsGridWhenPicturesOverhang)
{
    track::TrackGrid tiles;
    tiles[5] = {{CorkLeftRight}};
    tiles[60] = {{Looping}};
    tiles[899] = {{}, {track::TerrainType::Water}};
    RenderingState state;
    const Picture map = drawTrackMap(tiles, sloping, state);

    // The corkscrew's middle is at (6, 0.5) and it reaches 0.725 down, to -0.225. The looping's is
    // at (1, 2.5) and it reaches 1.0325 left, to -0.0325. Such overhang must not shift the tiles.
    EXPECT_THAT(sidesOf(map), areNear({-0.0325, -0.225, 30, 30}));
    EXPECT_EQ(pixelAt(map, {29.01, 29.01}), opaque(dodgerBlue));
    EXPECT_EQ(pixelAt(map, {28.99, 29.01}), opaque(forestGreen));
}

TEST(TrackMap, PutsSmallElementsOverLargeOnesAndUsesItsCache)
{
    const std::array<Tile, 2> tiles{Tile{{Looping}}, Tile{{Tunnel}}};
    // The looping covers both tiles, the tunnel only the second. The violet block can come only
    // from the cache, and it must lie over the looping.
    RenderingState state = updateElementCache({Tunnel}, block(centredBox(1, 1), violet), {});
    EXPECT_EQ(pixelAt(drawTrackMap(tiles, sloping, state), {1.5, 0.5}), opaque(violet));
    EXPECT_TRUE(drawTrackMap({}, sloping, state).isEmpty());
}

TEST(IndexLabels, SurroundTheBoundsWithTheLowOnesAtLeftAndBottom)
{
    RenderingParameters parameters{.xTileBounds = {5, 5}, .yTileBounds = {7, 8}};
    const auto label = [](int index, Point centre) { return indexLabel(index).translated(centre); };
    // The bounds hold one column and two rows. Labels stand half a tile outside them, measured
    // from their low corner, so index 7 is at y 0.5 and 8 at 1.5.
    const Picture expected =
        over(label(5, {0.5, -0.5}), label(5, {0.5, 2.5}), label(7, {-0.5, 0.5}),
             label(7, {1.5, 0.5}), label(8, {-0.5, 1.5}), label(8, {1.5, 1.5}));
    const Picture labels = gridIndexLabels(parameters);

    EXPECT_THAT(sidesOf(labels), areNear({-1, -1, 2, 3}));
    EXPECT_EQ(imageDifference(painted(expected, extentOf(labels, {}), 96),
                              painted(labels, extentOf(labels, {}), 96)),
              "");
    parameters.drawGridIndices = false;
    EXPECT_TRUE(gridIndexLabels(parameters).isEmpty());
}

} // namespace
} // namespace velmira::drawing
