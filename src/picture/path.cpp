/*
 * Builds the common paths and measures how far a path reaches in a direction. Plain boxes and
 * triangles become polygons, which are closed polylines, and a circle is a closed arc. For the
 * reach, a curve is projected on the direction and so becomes a cubic in one variable, while an
 * arc is settled by its angles.
 */
#include "picture/path.h"

#include "picture/tree.h"

#include <cmath>
#include <numbers>
#include <ranges>

namespace velmira::picture {
namespace {

/// The largest value of the cubic with these Bézier coefficients, apart from its start.
double cubicReach(double p0, double p1, double p2, double p3)
{
    // The roots of the derivative a t² + b t + c, in the form that stays exact when a is tiny.
    const double a = p3 - 3 * p2 + 3 * p1 - p0;
    const double b = 2 * (p2 - 2 * p1 + p0);
    const double c = p1 - p0;
    // Giving the root the sign of b keeps the sum from cancelling. Without a real root q is NaN,
    // and when a is 0 the first quotient is not finite; both fail the range check below. For 0, 1,
    // 1, 0: a = 0, b = -2, c = 1, q = 2, so t = 1/2 and the reach is 0.75.
    const double q = -(b + std::copysign(std::sqrt(b * b - 4 * a * c), b)) / 2;

    double reach = p3;
    for (const double t : {q / a, c / q}) {
        const double s = 1 - t;
        if (t > 0 && t < 1)
            reach = further(reach, s * s * s * p0 + 3 * s * t * (s * p1 + t * p2) + t * t * t * p3);
    }
    return reach;
}

double arcReach(const Arc& arc, Vector direction)
{
    const double facing = std::atan2(direction.y, direction.x) / (2 * std::numbers::pi);
    // The ceiling finds the first repeat of the facing angle at or after the arc's start. From
    // 0.75 to 1.25 turns, facing 0 becomes 1 and is on the arc; facing 0.5 becomes 1.5 and is not,
    // so an end reaches furthest.
    if (facing + std::ceil(arc.fromTurns - facing) <= arc.toTurns)
        return dot(arc.centre, direction) + arc.radius * std::hypot(direction.x, direction.y);
    return further(dot(arc.at(arc.fromTurns), direction), dot(arc.at(arc.toTurns), direction));
}

} // namespace

double reachOf(const Path& path, Vector direction)
{
    const auto along = [&](Point point) { return dot(point, direction); };
    Point pen = path.start;
    const Overloaded segmentReach{
        [&](const Line& line) { return along(pen = line.end); },
        [&](const Curve& curve) {
            // The exchange moves the pen on and yields the curve's start. No other argument reads
            // the pen, so their order of evaluation does not matter.
            return cubicReach(along(std::exchange(pen, curve.end)), along(curve.firstControl),
                              along(curve.secondControl), along(curve.end));
        },
        [&](const Arc& arc) {
            pen = arc.at(arc.toTurns);
            return arcReach(arc, direction);
        }};

    double reach = along(pen);
    // Straight lines that lead to an arc or close the path run between points already counted, so
    // they add nothing.
    for (const Segment& segment : path.segments)
        reach = further(reach, std::visit(segmentReach, segment));
    return reach;
}

Path polyline(const std::vector<Point>& points)
{
    // For an empty list at() throws, before the size less one could wrap around.
    Path path{points.at(0), {}};
    path.segments.reserve(points.size() - 1);
    for (const Point point : points | std::views::drop(1))
        path.segments.emplace_back(Line{point});
    return path;
}

Path polygon(const std::vector<Point>& corners)
{
    return closed(polyline(corners));
}

Path arcPath(const Arc& arc)
{
    return {arc.at(arc.fromTurns), {arc}};
}

Path closed(Path path)
{
    path.isClosed = true;
    return path;
}

Path circle(double radius)
{
    return closed(arcPath({{}, radius, 0, 1}));
}

Path boxPath(const Box& box)
{
    return polygon({box.low, {box.high.x, box.low.y}, box.high, {box.low.x, box.high.y}});
}

Path roundedBox(const Box& box, const CornerRadii& radii)
{
    // Starts halfway up the right side; the straight sides come from the path's rule of going
    // straight to each arc's start.
    Path path{{box.high.x, (box.low.y + box.high.y) / 2}, {}, true};
    const auto addCorner = [&](Point corner, double radius, double fromTurns) {
        const Vector outwards = unitVector(fromTurns) + unitVector(fromTurns + 0.25);
        // At the top right, outwards is (1, 1): corner (4, 3) with radius 1 has its centre at (3,
        // 2), and the arc runs from (4, 2) to (3, 3).
        const Arc arc{corner - radius * outwards, radius, fromTurns, fromTurns + 0.25};
        path.segments.push_back(radius > 0 ? Segment(arc) : Segment(Line{corner}));
    };
    addCorner(box.high, radii.topRight, 0);
    addCorner({box.low.x, box.high.y}, radii.topLeft, 0.25);
    addCorner(box.low, radii.bottomLeft, 0.5);
    addCorner({box.high.x, box.low.y}, radii.bottomRight, 0.75);
    return path;
}

Path regularTriangle(double side)
{
    const double apex = side / std::numbers::sqrt3;
    return polygon({{-side / 2, -apex / 2}, {side / 2, -apex / 2}, {0, apex}});
}

} // namespace velmira::picture
