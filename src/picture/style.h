// How shapes and texts are filled and outlined.
#pragma once

#include "picture/colour.h"

#include <optional>

namespace velmira::picture {

struct Fill {
    Colour colour;
    double opacity = 1;

    bool operator==(const Fill&) const = default;
};

enum class LineCap : std::uint8_t { Butt, Round, Square };
enum class LineJoin : std::uint8_t { Mitre, Round };
enum class FontWeight : std::uint8_t { Normal, Bold };

/// Attributes for everything in a picture that has none of its own. What nobody sets is: no fill
/// (text is black), a black line 0.01 wide with butt ends and mitred joins, and normal weight.
struct Style {
    std::optional<Fill> fill;
    std::optional<double> lineWidth; // in the units of the finished picture; 0 draws no line
    std::optional<Colour> lineColour;
    std::optional<LineCap> lineCap;
    std::optional<LineJoin> lineJoin;
    std::optional<FontWeight> fontWeight;

    bool operator==(const Style&) const = default;
};

} // namespace velmira::picture
