// The pictures of the terrain, each on the unit square around the origin.
#pragma once

#include "drawing/vocabulary.h"

#include <array>

namespace velmira::drawing {

/// One for each terrain type, unturned. Plain terrain has the empty picture: the ground shows.
const std::array<Picture, 8>& terrainPictures();

const Picture& terrainPicture(track::TerrainType type);
Picture tileTerrainPicture(const Tile& tile);

} // namespace velmira::drawing
