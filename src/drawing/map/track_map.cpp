/*
 * Draws a track in four layers: small elements on top, then large elements, terrain and one plain
 * ground. The tiles are first split by element size into two lists of full length, and each layer
 * then walks its list in rows. Terrain and element pictures come from the caches in the caller's
 * state, which grows as new kinds turn up, so passing the same state again saves drawing.
 */
#include "drawing/map/track_map.h"

#include "drawing/tiles/palette.h"
#include "drawing/tiles/terrain.h"
#include "drawing/tiles/tile_picture.h"
#include "track/properties.h"
#include "track/rows.h"

namespace velmira::drawing {
namespace {

Picture cachedTerrainPicture(const Tile& tile, RenderingState& state)
{
    // The terrain alone is the key, so the picture must not depend on anything else in the tile.
    if (const auto cached = lookupTerrainCache(tile.tileTerrain, state.terrainPictureCache))
        return *cached;
    Picture picture = tileTerrainPicture(tile);
    // The state is moved through the update and assigned back, so the caller's object holds the
    // new entry.
    state = updateTerrainCache(tile.tileTerrain, picture, std::move(state));
    return picture;
}

Picture cachedElementPicture(const Tile& tile, const RenderingParameters& parameters,
                             RenderingState& state)
{
    // The parameters are no part of the key: a cached element is returned whatever they are. A
    // state therefore belongs with one set of parameters.
    if (const auto cached = lookupElementCache(tile.tileElement, state.elementPictureCache))
        return *cached;
    Picture picture = drawTileFunction(tile, parameters);
    state = updateElementCache(tile.tileElement, picture, std::move(state));
    return picture;
}

/// Puts the picture of each tile on its square; earlier tiles lie on top.
Picture drawLayer(std::span<const Tile> tiles, auto pictureOf)
{
    std::vector<Picture> placed;
    // Starts at half a tile because the pictures are centred on their origin. The tile in row 2,
    // column 3 goes to (3.5, 2.5), both counted from 0.
    for (double y = 0.5; const auto row : track::rows30(tiles)) {
        for (double x = 0.5; const Tile& tile : row)
            placed.push_back(pictureOf(tile).translated({x++, y}));
        ++y;
    }
    return overlay(std::move(placed));
}

Picture drawTerrainLayer(std::span<const Tile> tiles, RenderingState& state)
{
    return drawLayer(tiles, [&](const Tile& tile) { return cachedTerrainPicture(tile, state); });
}

Picture drawElementLayer(std::span<const Tile> tiles, const RenderingParameters& parameters,
                         RenderingState& state)
{
    return drawLayer(
        tiles, [&](const Tile& tile) { return cachedElementPicture(tile, parameters, state); });
}

/// The tiles with small elements and those with large ones, each blank where the other is not.
std::pair<std::vector<Tile>, std::vector<Tile>> splitLargeElements(std::span<const Tile> tiles)
{
    std::vector<Tile> small;
    std::vector<Tile> large;
    for (const Tile& tile : tiles) {
        // Both lists get an entry for each tile, since a tile's place in the list decides its
        // square. Leaving one out would shift all that follow.
        const bool isLarge = tileElementSize(tile) == track::ElementSize::Large;
        small.push_back(isLarge ? track::blankTile : tile);
        large.push_back(isLarge ? tile : track::blankTile);
    }
    return {std::move(small), std::move(large)};
}

/// In one piece, so that no seam can show between the rows.
Picture ground(std::span<const Tile> tiles)
{
    // 60 tiles make 2 rows, and so a block 30 wide and 2 high.
    const auto rows = static_cast<double>(track::rows30(tiles).size());
    return tiles.empty() ? Picture() : block({{}, {track::gridSize, rows}}, palette::forestGreen);
}

} // namespace

Picture drawTrackMap(std::span<const Tile> tiles, const RenderingParameters& parameters,
                     RenderingState& state)
{
    // With separate layers, a large element that reaches over neighbouring squares cannot cover a
    // small one there, whatever their order in the list.
    const auto [small, large] = splitLargeElements(tiles);
    const Picture terrain = drawTerrainLayer(tiles, state);
    const Picture smallElements = drawElementLayer(small, parameters, state);
    const Picture largeElements = drawElementLayer(large, parameters, state);
    // The first argument lies on top.
    return over(smallElements, largeElements, terrain, ground(tiles));
}

} // namespace velmira::drawing
