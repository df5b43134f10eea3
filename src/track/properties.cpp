#include "track/properties.h"

#include "track/enumeration.h"

#include <algorithm>

namespace velmira::track {
namespace {

struct Group {
    ElementProperties properties;
    std::vector<ElementType> types;
};

const ElementProperties& findProperties(ElementType type)
{
    using enum Connectivity;
    using enum ElementAttribute;
    using enum ElementSize;
    using enum ElementType;

    // clang-format off
    static const std::vector<Group> groups = {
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
    };
    // clang-format on
    static const ElementProperties everyOtherType{Isolate, {Scenery}, Small};

    const auto group = std::ranges::find_if(
        groups, [&](const Group& candidate) { return elementTypeIn(candidate.types, type); });
    return group == groups.end() ? everyOtherType : group->properties;
}

} // namespace

const ElementProperties& elementProperties(ElementType type)
{
    static const auto byType = [] {
        std::vector<const ElementProperties*> table;
        for (const ElementType each : enumFrom(ElementType::Blank))
            table.push_back(&findProperties(each));
        return table;
    }();
    return *byType.at(static_cast<std::size_t>(type));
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
    return {2, properties.elementConnectivity == Connectivity::Linear ? 1 : 2};
}

bool elementTypeHasAttribute(ElementAttribute attribute, ElementType type)
{
    return std::ranges::count(elementProperties(type).elementAttributes, attribute) > 0;
}

bool elementTypeIn(std::span<const ElementType> types, ElementType type)
{
    return std::ranges::count(types, type) > 0;
}

} // namespace velmira::track
