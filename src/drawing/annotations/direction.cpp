/*
 * Converts directions to angles and vectors and reads them from text; both ways rest on the
 * enumerators' order.
 */
#include "drawing/annotations/direction.h"

#include "text/unicode.h"

#include <stdexcept>

namespace velmira::drawing {

double directionAngle(CardinalDirection direction)
{
    // The enumerators count quarter turns, so W, the third, gives 180.
    return 90.0 * std::to_underlying(direction);
}

Vector directionVector(CardinalDirection direction)
{
    return picture::unitVector(directionAngle(direction) / 360);
}

CardinalDirection readPrecCardinalDirection(std::string_view text)
{
    std::string_view name = text::trimmed(text);
    // Each pass strips one pair: "( (N) )" becomes "(N)", then "N". "()" ends up empty and is
    // refused.
    while (name.starts_with('(') && name.ends_with(')'))
        name = text::trimmed(name.substr(1, name.size() - 2));

    constexpr auto names = formOf(text::Of<CardinalDirection>{}).enumerators;
    const auto* const match = std::ranges::find(names, name);
    if (match == names.end())
        throw std::invalid_argument(text::stringLiteralText(text) + " is no direction.");
    // The place in the name list is the enumerator's value, so both must keep one order.
    return static_cast<CardinalDirection>(match - names.begin());
}

} // namespace velmira::drawing
