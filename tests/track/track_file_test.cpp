/*
 * Checks the track format from both ends: the tables that turn single bytes into elements,
 * terrains and horizons, and the functions that lay a whole file's 1802 bytes out as a grid. The
 * expected values are spelled out here, so a slip in a table or an offset shows as a plain
 * mismatch. The last tests cover the helpers around the format, which blank the elements, size
 * files and cut bytes into rows of 30.
 */
#include "track/track_file.h"

#include "support/scratch.h"
#include "track/byte_codes.h"
#include "track/rows.h"

#include <gtest/gtest.h>

#include <set>

namespace velmira::track {
namespace {

using enum Chirality;
using enum ElementSurface;
using enum ElementType;
using enum Orientation;
using enum TerrainType;

TEST(ByteCodes, KnowExactly185DistinctElementsAnd19Terrains)
{
    // The sets count distinct results. 0xB6 to 0xFC are 71 unknown codes, which leaves 256 - 71 =
    // 185, so two known codes sharing an element would make the set too small. The extra 1 in each
    // total is the unknown value itself.
    std::set<Element> elements;
    std::set<Terrain> terrains;
    for (int code = 0; code < 256; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        EXPECT_EQ(decodeElement(byte) == Element{UnknownElement}, code >= 0xB6 && code <= 0xFC);
        EXPECT_EQ(decodeTerrain(byte) == Terrain{UnknownTerrain}, code >= 19);
        EXPECT_EQ(decodeHorizon(byte) == Horizon::UnknownHorizon, code >= 5);
        elements.insert(decodeElement(byte));
        terrains.insert(decodeTerrain(byte));
    }
    EXPECT_EQ(elements.size(), 185 + 1);
    EXPECT_EQ(terrains.size(), 19 + 1);
}

TEST(ByteCodes, OrientationsRunInEachGroupsOwnOrder)
{
    const std::pair<std::uint8_t, Element> cases[] = {
        {0xB5, {StartFinish, Tarmac, Achiral, Q3}}, {0x25, {ElevatedRamp, Tarmac, Achiral, Q3}},
        {0x8B, {SharpSplit, Ice, Sinistral, Q2}},   {0x3F, {Chicane, Tarmac, Dextral, Q1}},
        {0xAB, {Ship, Tarmac, Achiral, Q3}},        {0x03, {OpponentGhost, Tarmac, Achiral, Q2}},
        {0xFE, {FillerQ3, Tarmac, Achiral, Q1}}};
    for (const auto& [byte, element] : cases)
        EXPECT_EQ(text::show(decodeElement(byte)), text::show(element));
    EXPECT_EQ(decodeTerrain(7), (Terrain{Slope, Q2}));
    EXPECT_EQ(decodeTerrain(15), (Terrain{InnerAngledSlope, Q4}));
}

TEST(TrackFile, TerrainRowsRunAgainstElementRows)
{
    // Bytes 0 to 899 are elements, 900 is the horizon, and terrain starts at 901 with its rows in
    // the opposite order. Byte 901 therefore belongs to tile 870 = 29 * 30, and byte 1771 = 901 +
    // 870 to tile 0. The last byte, 1801, must not affect the grid.
    std::string bytes(trackFileSize, '\0');
    bytes[0] = 0x05;
    bytes[900] = 3;
    bytes[901] = 6;
    bytes[1771] = 1;
    bytes[1801] = 0x7F;

    TrackGrid expected;
    expected[0] = {{Road}, {Water}};
    expected[870] = {{}, {Hill}};
    EXPECT_EQ(tileArray(veryRawReadTrack(bytes)), expected);
    EXPECT_EQ(trackHorizon(veryRawReadTrack(bytes)), Horizon::City);
    EXPECT_THROW(veryRawReadTrack(bytes.substr(1)), std::invalid_argument);
}

TEST(TrackFile, TheTerrainCopyBlanksTheElementsOnly)
{
    EXPECT_EQ(terrainOnlyTrackBytes(std::string(1802, 'x')),
              std::string(900, '\0') + std::string(902, 'x'));
    // Input under 900 bytes still yields 900 zeros, and nothing is added for the missing tail.
    EXPECT_EQ(terrainOnlyTrackBytes("short"), std::string(900, '\0'));
}

TEST(TrackFile, OnlyFilesHaveASize)
{
    const support::Scratch scratch;
    EXPECT_EQ(fileSizeIfReadable(scratch.write("empty", "")), 0);
    EXPECT_EQ(fileSizeIfReadable(scratch.write("track", std::string(1802, 'x'))), 1802);
    EXPECT_EQ(fileSizeIfReadable(scratch / "missing"), std::nullopt);
    EXPECT_EQ(fileSizeIfReadable(scratch.path()), std::nullopt);
}

TEST(Rows, OnlyTheLastIsShortAndNoneIsEmpty)
{
    using Sizes = std::vector<std::size_t>;
    // 60 bytes must give two rows, without an empty third.
    const std::pair<std::size_t, Sizes> cases[] = {{0, {}}, {60, {30, 30}}, {65, {30, 30, 5}}};
    for (const auto& [length, expected] : cases) {
        const std::string bytes(length, 'x');
        Sizes sizes;
        for (const auto row : byteRows30(bytes))
            sizes.push_back(row.size());
        EXPECT_EQ(sizes, expected);
    }
}

} // namespace
} // namespace velmira::track
