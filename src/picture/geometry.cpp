/*
 * Computes unit vectors and rotations from fractions of a turn, and shows points as pairs.
 */
#include "picture/geometry.h"

#include "text/text_form.h"

#include <cmath>
#include <numbers>

namespace velmira::picture {

Vector unitVector(double turns)
{
    const double fraction = turns - std::floor(turns);
    // A tiny negative angle can round to fraction 1, so quarters may be 4; the remainder takes it
    // to east.
    if (const double quarters = 4 * fraction; quarters == std::floor(quarters))
        return std::array{east, north, west, south}[static_cast<std::size_t>(quarters) % 4];
    const double radians = 2 * std::numbers::pi * fraction;
    return {std::cos(radians), std::sin(radians)};
}

std::string textForm(Point point, int /*precedence*/)
{
    return text::show(std::pair(point.x, point.y));
}

Transform rotation(double turns)
{
    const Vector xAxis = unitVector(turns);
    return {xAxis, {-xAxis.y, xAxis.x}};
}

} // namespace velmira::picture
