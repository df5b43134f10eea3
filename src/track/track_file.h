// The track file: 900 element bytes, the horizon byte, 900 terrain bytes and one byte to spare.
#pragma once

#include "track/model.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace velmira::track {

inline constexpr std::size_t tileCount = gridSize * gridSize;
inline constexpr std::size_t trackFileSize = 1802;

/// A track file in its parts, not yet decoded. It refers to the file's bytes.
struct VeryRawTrack {
    std::string_view rawElementBytes;
    std::uint8_t rawHorizonByte = 0;
    std::string_view rawTerrainBytes; // its rows run the other way
};

/// The tile of row i and column j is at 30 i + j. Row 0 is the southern edge.
using TrackGrid = std::array<Tile, tileCount>;

/// Throws if there are too few bytes for a track.
std::tuple<std::string_view, std::uint8_t, std::string_view>
splitTrackBytes(std::string_view bytes);
VeryRawTrack veryRawReadTrack(std::string_view bytes);

Horizon trackHorizon(const VeryRawTrack& track);
TrackGrid tileArray(const VeryRawTrack& track);

/// Ends where the shorter argument ends.
std::vector<Tile> zipTiles(std::string_view elementBytes, std::span<const Terrain> terrains);

/// The same file with every element blank.
std::string terrainOnlyTrackBytes(std::string_view bytes);

std::optional<std::uint64_t> fileSizeIfReadable(const std::string& path);

} // namespace velmira::track
