// Points, boxes and affine maps of the plane. Angles are fractions of a turn, counter-clockwise.
#pragma once

#include <algorithm>
#include <limits>
#include <string>

namespace velmira::picture {

struct Point {
    double x = 0;
    double y = 0;

    bool operator==(const Point&) const = default;
};

using Vector = Point;

// clang-format off
constexpr Point operator+(Point a, Vector b)   { return {a.x + b.x, a.y + b.y}; }
constexpr Vector operator-(Point a, Point b)   { return {a.x - b.x, a.y - b.y}; }
constexpr Vector operator-(Vector a)           { return {-a.x, -a.y}; }
constexpr Vector operator*(double k, Vector a) { return {k * a.x, k * a.y}; }
constexpr double dot(Vector a, Vector b)       { return a.x * b.x + a.y * b.y; }
// clang-format on

inline constexpr Vector east{1, 0};
inline constexpr Vector north{0, 1};
inline constexpr Vector west{-1, 0};
inline constexpr Vector south{0, -1};

/// The unit vector at an angle; exact for quarter turns.
Vector unitVector(double turns);

std::string textForm(Point point, int precedence);

inline constexpr double infinity = std::numeric_limits<double>::infinity();

/// An upright rectangle; by default the empty one.
struct Box {
    Point low{infinity, infinity};
    Point high{-infinity, -infinity};

    double width() const { return high.x - low.x; }
    double height() const { return high.y - low.y; }
    bool isEmpty() const { return low.x > high.x || low.y > high.y; }
    Box grown(double margin) const
    {
        return {low - Vector{margin, margin}, high + Vector{margin, margin}};
    }

    bool operator==(const Box&) const = default;
};

inline Box united(const Box& a, const Box& b)
{
    return {{std::min(a.low.x, b.low.x), std::min(a.low.y, b.low.y)},
            {std::max(a.high.x, b.high.x), std::max(a.high.y, b.high.y)}};
}

inline Box intersected(const Box& a, const Box& b)
{
    const Box common{{std::max(a.low.x, b.low.x), std::max(a.low.y, b.low.y)},
                     {std::min(a.high.x, b.high.x), std::min(a.high.y, b.high.y)}};
    return common.isEmpty() ? Box{} : common;
}

/// An affine map, given by what becomes of the two unit vectors and of the origin.
struct Transform {
    Vector xAxis = east;
    Vector yAxis = north;
    Point origin{};

    constexpr Point operator()(Point point) const { return linear(point) + origin; }
    constexpr Vector linear(Vector vector) const { return vector.x * xAxis + vector.y * yAxis; }

    bool operator==(const Transform&) const = default;
};

/// The map that applies the inner one first.
constexpr Transform operator*(const Transform& outer, const Transform& inner)
{
    return {outer.linear(inner.xAxis), outer.linear(inner.yAxis), outer(inner.origin)};
}

constexpr Transform translation(Vector offset)
{
    return {.origin = offset};
}

constexpr Transform scaling(double alongX, double alongY)
{
    return {{alongX, 0}, {0, alongY}};
}

/// (x, y) becomes (x + factor y, y).
constexpr Transform shearAlongX(double factor)
{
    return {.yAxis = {factor, 1}};
}

/// (x, y) becomes (x, y + factor x).
constexpr Transform shearAlongY(double factor)
{
    return {.xAxis = {1, factor}};
}

Transform rotation(double turns);

} // namespace velmira::picture
