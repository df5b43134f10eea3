/*
 * Cuts a track file into its parts and decodes them into a grid of tiles. The raw track holds only
 * views, so the file's bytes must outlive it, while the grid is independent of them. Elements and
 * terrain are stored with their rows in opposite orders, which tileArray reconciles before pairing
 * them.
 */
#include "track/track_file.h"

#include "platform/files.h"
#include "track/byte_codes.h"
#include "track/rows.h"

#include <algorithm>
#include <ranges>
#include <stdexcept>

namespace velmira::track {

std::tuple<std::string_view, std::uint8_t, std::string_view> splitTrackBytes(std::string_view bytes)
{
    if (bytes.size() < trackFileSize)
        throw std::invalid_argument("The track data is incomplete.");
    return {bytes.substr(0, tileCount), static_cast<std::uint8_t>(bytes[tileCount]),
            bytes.substr(tileCount + 1, tileCount)};
}

VeryRawTrack veryRawReadTrack(std::string_view bytes)
{
    const auto [elements, horizon, terrain] = splitTrackBytes(bytes);
    return {elements, horizon, terrain};
}

Horizon trackHorizon(const VeryRawTrack& track)
{
    return decodeHorizon(track.rawHorizonByte);
}

TrackGrid tileArray(const VeryRawTrack& track)
{
    std::vector<Terrain> terrains;
    // Terrain rows are taken last to first: the file's first terrain byte ends up at index 870,
    // the start of row 29.
    for (const auto row : byteRows30(track.rawTerrainBytes) | std::views::reverse) {
        for (const char byte : row)
            terrains.push_back(decodeTerrain(static_cast<std::uint8_t>(byte)));
    }
    TrackGrid grid;
    // Cutting the elements to 900 bytes keeps the copy inside the grid; if fewer tiles come out,
    // the rest stay blank.
    std::ranges::copy(zipTiles(track.rawElementBytes.substr(0, tileCount), terrains), grid.begin());
    return grid;
}

std::vector<Tile> zipTiles(std::string_view elementBytes, std::span<const Terrain> terrains)
{
    std::vector<Tile> tiles(std::min(elementBytes.size(), terrains.size()));
    for (std::size_t k = 0; k < tiles.size(); ++k)
        tiles[k] = {decodeElement(static_cast<std::uint8_t>(elementBytes[k])), terrains[k]};
    return tiles;
}

std::string terrainOnlyTrackBytes(std::string_view bytes)
{
    return std::string(bytes).replace(0, tileCount, tileCount, '\0');
}

std::optional<std::uint64_t> fileSizeIfReadable(const std::string& path)
{
    return platform::readableFileSize(path);
}

} // namespace velmira::track
