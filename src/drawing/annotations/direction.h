// The compass directions, by which captions are aligned and splits run.
#pragma once

#include "drawing/vocabulary.h"

#include <string_view>

namespace velmira::drawing {

enum class CardinalDirection { E, N, W, S };

constexpr auto formOf(text::Of<CardinalDirection>)
{
    return text::enumForm("CardinalDirection", "E", "N", "W", "S");
}

/// In degrees, counter-clockwise from the east.
double directionAngle(CardinalDirection direction);
Vector directionVector(CardinalDirection direction);

/// Reads a direction's letter, with any white space and pairs of parentheses around it, or throws.
CardinalDirection readPrecCardinalDirection(std::string_view text);

} // namespace velmira::drawing
