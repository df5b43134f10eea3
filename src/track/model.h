// The vocabulary of a track: 30 by 30 tiles, each an element standing on terrain, and a horizon.
#pragma once

#include "text/text_form.h"

#include <compare>

namespace velmira::track {

// Keep the order in step with the names in formOf below. The range check of toEnum counts those
// names, so an enumerator added without a name would be refused as out of range.
enum class Horizon { Desert, Tropical, Alpine, City, Country, UnknownHorizon };

// clang-format off
enum class TerrainType {
    Plain, Water, AngledMargin, Hill, Slope, OuterAngledSlope, InnerAngledSlope, UnknownTerrain,
};

// The numbers run from 0 (Blank) to 45 (UnknownElement) and index the table of element properties.
// A new type needs a name in formOf as well, since the table takes its length from the number of
// names.
enum class ElementType {
    Blank, StartFinish, Road, Crossroad, ElevatedRoad, SolidRoad, SpanOverRoad, ElevatedSpan,
    ElevatedRamp, BridgeRamp, SolidRamp, CorkUpDown, Looping, CorkLeftRight, Tunnel, SlalomRoad,
    Pipe, PipeObstacle, PipeTransition, Highway, HighwayTransition, BankedRoad, SharpCorner,
    LargeCorner, BankedCorner, ElevatedCorner, SharpSplit, LargeSplit, Chicane, BankedTransition,
    PlayerGhost, OpponentGhost, Palm, Cactus, Pine, TennisCourt, GasStation, Barn, OfficeBuilding,
    Windmill, Ship, Joes, FillerQ1, FillerQ3, FillerQ4, UnknownElement,
};
// clang-format on

enum class ElementSurface { Tarmac, Dirt, Ice };

/// A sinistral element is the mirror image of the dextral one.
enum class Chirality { Achiral, Dextral, Sinistral };

/// Quarter turns, counter-clockwise; Q1 is unturned.
enum class Orientation { Q1, Q2, Q3, Q4 };

// The members are compared in the order of their declaration, so moving one changes how elements
// sort: first by type, then by surface, chirality and orientation.
struct Element {
    ElementType elementType = ElementType::Blank;
    ElementSurface elementSurface = ElementSurface::Tarmac;
    Chirality elementChirality = Chirality::Achiral;
    Orientation elementOrientation = Orientation::Q1;

    // Defaulting this operator also supplies ==, which the equality of Tile relies on.
    auto operator<=>(const Element&) const = default;
};

// Sorts by type first; the orientation decides only between equal types.
struct Terrain {
    TerrainType terrainType = TerrainType::Plain;
    Orientation terrainOrientation = Orientation::Q1;

    auto operator<=>(const Terrain&) const = default;
};

// The element and its terrain are turned independently, so a tile carries two orientations. The
// accessors below save callers from reaching through the nested members.
struct Tile {
    Element tileElement;
    Terrain tileTerrain;

    constexpr ElementType tileElementType() const { return tileElement.elementType; }
    constexpr ElementSurface tileElementSurface() const { return tileElement.elementSurface; }
    constexpr Chirality tileElementChirality() const { return tileElement.elementChirality; }
    constexpr Orientation tileElementOrientation() const { return tileElement.elementOrientation; }
    constexpr TerrainType tileTerrainType() const { return tileTerrain.terrainType; }
    constexpr Orientation tileTerrainOrientation() const { return tileTerrain.terrainOrientation; }

    // Tiles can be compared for equality but have no order of their own; compareElement and
    // compareTerrain order their parts.
    bool operator==(const Tile&) const = default;
};

// Built from the member defaults alone: a Blank element on Plain terrain, tarmac, achiral and both
// parts at Q1. Changing a default above changes this tile too.
inline constexpr Tile blankTile{};

/// The number of tiles along each side of a track.
inline constexpr std::size_t gridSize = 30;

// The first differing member decides. An icy Road comes before a tarmac Crossroad, because Road is
// 2 and Crossroad is 3, and the surface is then not looked at.
constexpr std::strong_ordering compareElement(const Element& a, const Element& b)
{
    return a <=> b;
}

// Plain at Q4 comes before Water at Q1, since the type is compared first.
constexpr std::strong_ordering compareTerrain(const Terrain& a, const Terrain& b)
{
    return a <=> b;
}

// The argument is only a tag whose type selects the overload; its value is not used. The names
// must stand in the order of the enumerators.
constexpr auto formOf(text::Of<Horizon>)
{
    return text::enumForm("Horizon", "Desert", "Tropical", "Alpine", "City", "Country",
                          "UnknownHorizon");
}

constexpr auto formOf(text::Of<TerrainType>)
{
    return text::enumForm("TerrainType", "Plain", "Water", "AngledMargin", "Hill", "Slope",
                          "OuterAngledSlope", "InnerAngledSlope", "UnknownTerrain");
}

// The names match the enumerators except for "Joe's", whose apostrophe cannot stand in an
// identifier. Code that goes by the text must use the spelling given here.
constexpr auto formOf(text::Of<ElementType>)
{
    return text::enumForm(
        "ElementType", "Blank", "StartFinish", "Road", "Crossroad", "ElevatedRoad", "SolidRoad",
        "SpanOverRoad", "ElevatedSpan", "ElevatedRamp", "BridgeRamp", "SolidRamp", "CorkUpDown",
        "Looping", "CorkLeftRight", "Tunnel", "SlalomRoad", "Pipe", "PipeObstacle",
        "PipeTransition", "Highway", "HighwayTransition", "BankedRoad", "SharpCorner",
        "LargeCorner", "BankedCorner", "ElevatedCorner", "SharpSplit", "LargeSplit", "Chicane",
        "BankedTransition", "PlayerGhost", "OpponentGhost", "Palm", "Cactus", "Pine", "TennisCourt",
        "GasStation", "Barn", "OfficeBuilding", "Windmill", "Ship", "Joe's", "FillerQ1", "FillerQ3",
        "FillerQ4", "UnknownElement");
}

constexpr auto formOf(text::Of<ElementSurface>)
{
    return text::enumForm("ElementSurface", "Tarmac", "Dirt", "Ice");
}

constexpr auto formOf(text::Of<Chirality>)
{
    return text::enumForm("Chirality", "Achiral", "Dextral", "Sinistral");
}

// Orientation has a form like the others, though the stepping functions for plain enumerations
// exclude it.
constexpr auto formOf(text::Of<Orientation>)
{
    return text::enumForm("Orientation", "Q1", "Q2", "Q3", "Q4");
}

// Each field ties a name to a member pointer, so renaming a member leaves the text name as it is
// until the string is changed too.
constexpr auto formOf(text::Of<Element>)
{
    return text::recordForm("Element", text::Field{"elementType", &Element::elementType},
                            text::Field{"elementSurface", &Element::elementSurface},
                            text::Field{"elementChirality", &Element::elementChirality},
                            text::Field{"elementOrientation", &Element::elementOrientation});
}

constexpr auto formOf(text::Of<Terrain>)
{
    return text::recordForm("Terrain", text::Field{"terrainType", &Terrain::terrainType},
                            text::Field{"terrainOrientation", &Terrain::terrainOrientation});
}

// Both fields are records themselves, with forms defined just above.
constexpr auto formOf(text::Of<Tile>)
{
    return text::recordForm("Tile", text::Field{"tileElement", &Tile::tileElement},
                            text::Field{"tileTerrain", &Tile::tileTerrain});
}

} // namespace velmira::track
