/*
 * Translates single bytes into horizons, terrains and elements. The two tables list the bytes of
 * each terrain or element by orientation, and valuesByByte inverts them at compile time into
 * arrays of 256 entries, so that decoding one of these is a plain lookup. A byte without a meaning
 * gives the unknown value instead of an error.
 */
#include "track/byte_codes.h"

#include "track/orientation.h"

#include <array>

namespace velmira::track {
namespace {

using enum Chirality;
using enum ElementSurface;
using enum ElementType;
using enum TerrainType;

/// The bytes for the orientations Q1 to Q4.
using Bytes = std::array<int, 4>;
// Marks an orientation that has no byte. It lies outside 0 to 255, so it cannot be mistaken for a
// real one.
constexpr int none = -1;

// A row of the terrain table. Like ElementCodes it offers bytes and turned, which is all that
// valuesByByte asks of a row.
struct TerrainCodes {
    TerrainType type;
    Bytes bytes;

    constexpr Terrain turned(Orientation orientation) const { return {type, orientation}; }
};

// A row of the element table. Mirrored shapes need a row each, since chirality is fixed within a
// row while the orientation varies by column.
struct ElementCodes {
    ElementType type;
    ElementSurface surface;
    Chirality chirality;
    Bytes bytes;

    constexpr Element turned(Orientation orientation) const
    {
        return {type, surface, chirality, orientation};
    }
};

// clang-format off
constexpr auto terrainCodes = std::to_array<TerrainCodes>({
    {Plain,            {0,  none, none, none}},
    {Water,            {1,  none, none, none}},
    {AngledMargin,     {2,  3,    4,    5}},
    {Hill,             {6,  none, none, none}},
    {Slope,            {10, 7,    8,    9}},
    {OuterAngledSlope, {12, 13,   14,   11}},
    {InnerAngledSlope, {16, 17,   18,   15}},
});

// The column gives the orientation, so the order within a row matters: {0x07, 0x06, 0x08, 0x09}
// makes 0x06 the sharp tarmac corner in Q2. Each byte must stand only once, as a later row would
// overwrite an earlier one. Together the rows cover 0x00 to 0xB5 and 0xFD to 0xFF; 0xB6 to 0xFC
// remain unknown.
constexpr auto elementCodes = std::to_array<ElementCodes>({
    {Blank,             Tarmac, Achiral,   {0x00, none, none, none}},
    {StartFinish,       Tarmac, Achiral,   {0xB4, 0x01, 0xB5, 0xB3}},
    {StartFinish,       Dirt,   Achiral,   {0x88, 0x86, 0x89, 0x87}},
    {StartFinish,       Ice,    Achiral,   {0x95, 0x93, 0x96, 0x94}},
    {Road,              Tarmac, Achiral,   {0x05, 0x04, none, none}},
    {Road,              Dirt,   Achiral,   {0x0F, 0x0E, none, none}},
    {Road,              Ice,    Achiral,   {0x19, 0x18, none, none}},
    {Crossroad,         Tarmac, Achiral,   {0x4A, none, none, none}},
    {Crossroad,         Dirt,   Achiral,   {0x7D, none, none, none}},
    {Crossroad,         Ice,    Achiral,   {0x8A, none, none, none}},
    {ElevatedRoad,      Tarmac, Achiral,   {0x23, 0x22, none, none}},
    {SolidRoad,         Tarmac, Achiral,   {0x64, 0x63, none, none}},
    {SpanOverRoad,      Tarmac, Achiral,   {0x66, 0x65, none, none}},
    {ElevatedSpan,      Tarmac, Achiral,   {0x68, 0x67, none, none}},
    {ElevatedRamp,      Tarmac, Achiral,   {0x24, 0x26, 0x25, 0x27}},
    {BridgeRamp,        Tarmac, Achiral,   {0x38, 0x3A, 0x39, 0x3B}},
    {SolidRamp,         Tarmac, Achiral,   {0x5F, 0x61, 0x60, 0x62}},
    {CorkUpDown,        Tarmac, Dextral,   {0x78, 0x75, 0x76, 0x77}},
    {CorkUpDown,        Tarmac, Sinistral, {0x7C, 0x79, 0x7A, 0x7B}},
    {Looping,           Tarmac, Achiral,   {0x41, 0x40, none, none}},
    {CorkLeftRight,     Tarmac, Achiral,   {0x56, 0x55, none, none}},
    {Tunnel,            Tarmac, Achiral,   {0x43, 0x42, none, none}},
    {SlalomRoad,        Tarmac, Achiral,   {0x74, 0x73, none, none}},
    {Pipe,              Tarmac, Achiral,   {0x45, 0x44, none, none}},
    {PipeObstacle,      Tarmac, Achiral,   {0x54, 0x53, none, none}},
    {PipeTransition,    Tarmac, Achiral,   {0x49, 0x46, 0x48, 0x47}},
    {Highway,           Tarmac, Achiral,   {0x6E, 0x6D, none, none}},
    {HighwayTransition, Tarmac, Achiral,   {0x70, 0x6F, 0x72, 0x71}},
    {BankedRoad,        Tarmac, Achiral,   {0x31, 0x32, 0x30, 0x33}},
    {SharpCorner,       Tarmac, Achiral,   {0x07, 0x06, 0x08, 0x09}},
    {SharpCorner,       Dirt,   Achiral,   {0x11, 0x10, 0x12, 0x13}},
    {SharpCorner,       Ice,    Achiral,   {0x1B, 0x1A, 0x1C, 0x1D}},
    {LargeCorner,       Tarmac, Achiral,   {0x0B, 0x0A, 0x0C, 0x0D}},
    {LargeCorner,       Dirt,   Achiral,   {0x15, 0x14, 0x16, 0x17}},
    {LargeCorner,       Ice,    Achiral,   {0x1F, 0x1E, 0x20, 0x21}},
    {BankedCorner,      Tarmac, Achiral,   {0x35, 0x34, 0x36, 0x37}},
    {ElevatedCorner,    Tarmac, Achiral,   {0x6A, 0x69, 0x6B, 0x6C}},
    {SharpSplit,        Tarmac, Sinistral, {0x4E, 0x4B, 0x4C, 0x4D}},
    {SharpSplit,        Tarmac, Dextral,   {0x52, 0x4F, 0x50, 0x51}},
    {SharpSplit,        Dirt,   Sinistral, {0x81, 0x7E, 0x7F, 0x80}},
    {SharpSplit,        Dirt,   Dextral,   {0x85, 0x82, 0x83, 0x84}},
    {SharpSplit,        Ice,    Sinistral, {0x8E, 0x8B, 0x8C, 0x8D}},
    {SharpSplit,        Ice,    Dextral,   {0x92, 0x8F, 0x90, 0x91}},
    {LargeSplit,        Tarmac, Sinistral, {0x5A, 0x57, 0x58, 0x59}},
    {LargeSplit,        Tarmac, Dextral,   {0x5E, 0x5B, 0x5C, 0x5D}},
    {Chicane,           Tarmac, Dextral,   {0x3F, 0x3C, none, none}},
    {Chicane,           Tarmac, Sinistral, {0x3D, 0x3E, none, none}},
    {BankedTransition,  Tarmac, Dextral,   {0x2A, 0x29, 0x28, 0x2B}},
    {BankedTransition,  Tarmac, Sinistral, {0x2C, 0x2F, 0x2E, 0x2D}},
    {PlayerGhost,       Tarmac, Achiral,   {none, 0x02, none, none}},
    {OpponentGhost,     Tarmac, Achiral,   {none, 0x03, none, none}},
    {Palm,              Tarmac, Achiral,   {0x97, none, none, none}},
    {Cactus,            Tarmac, Achiral,   {0x98, none, none, none}},
    {Pine,              Tarmac, Achiral,   {0x99, none, none, none}},
    {TennisCourt,       Tarmac, Achiral,   {0x9A, none, none, none}},
    {GasStation,        Tarmac, Achiral,   {0x9D, 0x9C, 0x9E, 0x9B}},
    {Barn,              Tarmac, Achiral,   {0xA1, 0xA0, 0xA2, 0x9F}},
    {OfficeBuilding,    Tarmac, Achiral,   {0xA5, 0xA4, 0xA6, 0xA3}},
    {Windmill,          Tarmac, Achiral,   {0xA9, 0xA8, 0xAA, 0xA7}},
    {Ship,              Tarmac, Achiral,   {0xAC, 0xAE, 0xAB, 0xAD}},
    {Joes,              Tarmac, Achiral,   {0xB1, 0xB0, 0xB2, 0xAF}},
    {FillerQ1,          Tarmac, Achiral,   {0xFF, none, none, none}},
    {FillerQ3,          Tarmac, Achiral,   {0xFE, none, none, none}},
    {FillerQ4,          Tarmac, Achiral,   {0xFD, none, none, none}},
});
// clang-format on

template <class Value>
constexpr std::array<Value, 256> valuesByByte(const auto& table, Value unknown)
{
    std::array<Value, 256> values;
    // Filled first, so that bytes missing from the table keep the unknown value: for terrains
    // these are 19 to 255.
    values.fill(unknown);
    for (const auto& row : table) {
        for (std::int32_t turns = 0; const int byte : row.bytes) {
            // turns must advance for empty places too, or later bytes would get the wrong
            // orientation: in {none, 0x02, none, none} the byte 0x02 belongs to Q2, not Q1.
            const Value value = row.turned(orientationToEnum(turns++));
            // The test guards the cast, which would turn -1 into a huge index. A table byte above
            // 255 makes at throw, which stops the build, as terrains and elements are constexpr.
            if (byte != none)
                values.at(static_cast<std::size_t>(byte)) = value;
        }
    }
    return values;
}

// For example, the Slope row {10, 7, 8, 9} fills entry 10 with Q1 and entries 7 to 9 with Q2 to
// Q4.
constexpr auto terrains = valuesByByte(terrainCodes, Terrain{UnknownTerrain});
constexpr auto elements = valuesByByte(elementCodes, Element{UnknownElement});

} // namespace

Horizon decodeHorizon(std::uint8_t byte)
{
    // toEnum only sees numbers below the last one; that number itself and those above it become
    // UnknownHorizon.
    return byte < lastNumber<Horizon> ? toEnum<Horizon>(byte) : Horizon::UnknownHorizon;
}

Terrain decodeTerrain(std::uint8_t byte)
{
    // A std::uint8_t cannot exceed 255, so the index stays within the 256 entries.
    return terrains[byte];
}

Element decodeElement(std::uint8_t byte)
{
    return elements[byte];
}

} // namespace velmira::track
