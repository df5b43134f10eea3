/*
 * Looks up what an element's type implies, from a table built at compile time. Types that share
 * the same properties are written together in groups, and a second table, indexed by the type's
 * number, points each type at its group or at a common default. The public functions all start
 * from a type or a tile; size, footprint and attribute queries go through elementProperties, so a
 * change to a group reaches them all.
 */
#include "track/properties.h"

#include "track/enumeration.h"

#include <algorithm>

namespace velmira::track {
namespace {

using enum Connectivity;
using enum ElementAttribute;
using enum ElementSize;
using enum ElementType;

// The capacity of 7 is just enough for the longest group below. An eighth type there would fail to
// compile until the capacity is raised.
struct Group {
    ElementProperties properties;
    ShortList<ElementType, 7> types;
};

// clang-format off
constexpr auto groups = std::to_array<Group>({
    {{Isolate,      {},                        Small}, {Blank}},
    {{Linear,       {},                        Small}, {Road, StartFinish, Tunnel, SlalomRoad,
                                                        Pipe, PipeObstacle, Highway}},
    {{Crossing,     {},                        Small}, {Crossroad}},
    {{Linear,       {Elevated},                Small}, {ElevatedRoad, ElevatedSpan}},
    {{Linear,       {Solid, Elevated},         Small}, {SolidRoad}},
    {{Crossing,     {Elevated},                Small}, {SpanOverRoad}},
    {{Linear,       {Ramp, Transition},        Small}, {ElevatedRamp, BridgeRamp}},
    {{Linear,       {Solid, Ramp, Transition}, Small}, {SolidRamp}},
    {{ChiralLinear, {Chiral},                  Large}, {CorkUpDown}},
    {{Linear,       {},                        Large}, {Looping, CorkLeftRight}},
    {{Linear,       {Transition},              Small}, {PipeTransition, HighwayTransition}},
    {{Orthogonal,   {},                        Small}, {BankedRoad}},
    {{Corner,       {},                        Small}, {SharpCorner}},
    {{Corner,       {},                        Large}, {LargeCorner}},
    {{Corner,       {Banked},                  Large}, {BankedCorner}},
    {{Corner,       {Elevated},                Large}, {ElevatedCorner}},
    {{Split,        {Chiral},                  Small}, {SharpSplit}},
    {{Split,        {Chiral},                  Large}, {LargeSplit}},
    {{Oblique,      {Chiral, FakeGrass},       Large}, {Chicane}},
    {{Orthogonal,   {Chiral, Transition},      Small}, {BankedTransition}},
    {{Isolate,      {Filler},                  Small}, {FillerQ1, FillerQ3, FillerQ4}},
});
// clang-format on
constexpr ElementProperties everyOtherType{Isolate, {Scenery}, Small};

// Holds pointers into groups and to everyOtherType, which are static, so they stay valid for the
// whole run.
constexpr auto propertiesByType = [] {
    std::array<const ElementProperties*, lastNumber<ElementType> + 1> table{};
    // Filling first means that a type in no group, such as Palm or UnknownElement, counts as
    // small, isolated scenery instead of leaving a null pointer.
    table.fill(&everyOtherType);
    for (const Group& group : groups) {
        // A type listed in two groups would silently take the later one.
        for (const ElementType type : group.types)
            table.at(static_cast<std::size_t>(type)) = &group.properties;
    }
    return table;
}();

} // namespace

const ElementProperties& elementProperties(ElementType type)
{
    // A number beyond the table makes at() throw std::out_of_range.
    return *propertiesByType.at(static_cast<std::size_t>(type));
}

ElementSize tileElementSize(const Tile& tile)
{
    return elementProperties(tile.tileElementType()).elementSize;
}

Footprint tileFootprint(const Tile& tile)
{
    const ElementProperties& properties = elementProperties(tile.tileElementType());
    if (properties.elementSize == ElementSize::Small)
        return {1, 1};
    // Only large elements get here. A Looping is Linear and covers 2 by 1; a LargeCorner covers 2
    // by 2, and so does CorkUpDown, because ChiralLinear is not Linear.
    return {2, properties.elementConnectivity == Connectivity::Linear ? 1 : 2};
}

bool elementTypeHasAttribute(ElementAttribute attribute, ElementType type)
{
    return std::ranges::count(elementProperties(type).elementAttributes, attribute) > 0;
}

bool elementTypeIn(std::span<const ElementType> types, ElementType type)
{
    // An empty list contains no type, so the answer is then false.
    return std::ranges::count(types, type) > 0;
}

} // namespace velmira::track
