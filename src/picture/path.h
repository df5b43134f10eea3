// Paths of lines, curves and circular arcs, and the common ones ready made.
#pragma once

#include "picture/geometry.h"

#include <variant>
#include <vector>

namespace velmira::picture {

struct Line {
    Point end;

    bool operator==(const Line&) const = default;
};

/// A cubic Bézier segment.
struct Curve {
    Point firstControl;
    Point secondControl;
    Point end;

    bool operator==(const Curve&) const = default;
};

/// Runs counter-clockwise. A path goes straight to the arc's start if it is not there yet.
struct Arc {
    Point centre;
    double radius = 0;
    double fromTurns = 0;
    double toTurns = 0;

    Point at(double turns) const { return centre + radius * unitVector(turns); }
    bool operator==(const Arc&) const = default;
};

using Segment = std::variant<Line, Curve, Arc>;

/// Only a closed path can be filled.
struct Path {
    Point start;
    std::vector<Segment> segments;
    bool isClosed = false;

    bool operator==(const Path&) const = default;
};

/// The largest product of the direction with a point of the path.
double reachOf(const Path& path, Vector direction);

/// There must be at least one point.
Path polyline(const std::vector<Point>& points);
Path polygon(const std::vector<Point>& corners);
Path arcPath(const Arc& arc);
Path closed(Path path);
Path circle(double radius);
Path boxPath(const Box& box);

/// An upright box around the origin.
constexpr Box centredBox(double width, double height)
{
    return {{-width / 2, -height / 2}, {width / 2, height / 2}};
}

struct CornerRadii {
    double topLeft = 0;
    double topRight = 0;
    double bottomLeft = 0;
    double bottomRight = 0;
};

Path roundedBox(const Box& box, const CornerRadii& radii);

/// An equilateral triangle that stands on its base, with its centroid on the origin.
Path regularTriangle(double side);

} // namespace velmira::picture
