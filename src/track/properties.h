// What follows from an element's type alone: its connectivity, attributes, size and footprint.
#pragma once

#include "track/model.h"

#include <array>
#include <span>

namespace velmira::track {

// clang-format off
enum class Connectivity {
    // Besides describing the element, Linear decides the footprint: a large Linear element is one
    // square along y, any other large one two.
    Isolate, Linear, Orthogonal, Corner, Oblique, ChiralLinear, Split, Crossing,
};

enum class ElementAttribute {
    Elevated, Solid, Ramp, Banked, Transition, Chiral, FakeGrass, Scenery, Filler,
};
// clang-format on

enum class ElementSize { Small, Large };

/// A short list that can stand in a constant table.
template <class T, std::size_t capacity>
class ShortList {
public:
    // Not explicit, so that nested braces in a constant table convert to a list. More values than
    // the capacity make at() throw, which in a constant expression is a compile error.
    constexpr ShortList(std::initializer_list<T> values = {})
    {
        for (const T value : values)
            values_.at(size_++) = value;
    }

    constexpr const T* begin() const { return values_.data(); }
    // Stops after the values given, so a loop does not see the unused slots.
    constexpr const T* end() const { return values_.data() + size_; }
    // Compares the whole array and the size, so order counts: Ramp, Transition differs from
    // Transition, Ramp.
    bool operator==(const ShortList&) const = default;

private:
    // The braces matter: they give unused slots a fixed value, without which equal lists could
    // compare unequal.
    std::array<T, capacity> values_{};
    std::size_t size_ = 0;
};

struct ElementProperties {
    Connectivity elementConnectivity = Connectivity::Isolate;
    // Three is the most that any group uses now, for SolidRamp: Solid, Ramp and Transition.
    ShortList<ElementAttribute, 3> elementAttributes;
    ElementSize elementSize = ElementSize::Small;

    bool operator==(const ElementProperties&) const = default;
};

/// The squares that an element covers before it is turned.
struct Footprint {
    int alongX = 1;
    int alongY = 1;

    bool operator==(const Footprint&) const = default;
};

// The reference is to a constant table entry, so callers may keep it.
const ElementProperties& elementProperties(ElementType type);
ElementSize tileElementSize(const Tile& tile);
Footprint tileFootprint(const Tile& tile);
bool elementTypeHasAttribute(ElementAttribute attribute, ElementType type);
bool elementTypeIn(std::span<const ElementType> types, ElementType type);

constexpr auto formOf(text::Of<Connectivity>)
{
    return text::enumForm("Connectivity", "Isolate", "Linear", "Orthogonal", "Corner", "Oblique",
                          "ChiralLinear", "Split", "Crossing");
}

constexpr auto formOf(text::Of<ElementAttribute>)
{
    return text::enumForm("ElementAttribute", "Elevated", "Solid", "Ramp", "Banked", "Transition",
                          "Chiral", "FakeGrass", "Scenery", "Filler");
}

constexpr auto formOf(text::Of<ElementSize>)
{
    return text::enumForm("ElementSize", "Small", "Large");
}

// The attributes are a ShortList, so the text form must be able to handle that type as well as the
// enumerations.
constexpr auto formOf(text::Of<ElementProperties>)
{
    return text::recordForm(
        "ElementProperties",
        text::Field{"elementConnectivity", &ElementProperties::elementConnectivity},
        text::Field{"elementAttributes", &ElementProperties::elementAttributes},
        text::Field{"elementSize", &ElementProperties::elementSize});
}

} // namespace velmira::track
