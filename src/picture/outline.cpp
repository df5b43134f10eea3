/*
 * Converts paths to outlines, and reworks outlines for canvases that cannot take them as they are.
 * Steps and points lie in two parallel lists, kept in step by add: one point for a move or a line,
 * three for a curve, none for a close. outlineOf begins with a move, which the arcs rely on.
 * confined replays the steps with a pen of its own, and overlappingPieces cuts up long polylines.
 */
#include "picture/outline.h"

#include "picture/tree.h"

#include <array>
#include <numbers>
#include <ranges>

namespace velmira::picture {
namespace {

using Verb = Outline::Verb;

void addArc(Outline& outline, const Arc& arc)
{
    const double sweep = arc.toTurns - arc.fromTurns;
    // A piece spans at most a quarter turn, where a cubic follows the circle closely: a sweep of
    // 0.6 gives 3 pieces of 0.2. At least one piece keeps the division below defined when the
    // sweep is zero.
    const int pieces = std::max(1, static_cast<int>(std::ceil(4 * sweep)));
    const double step = sweep / pieces;
    // The usual handle length, 4/3 of the radius times the tangent of a quarter of the piece's
    // angle; about 0.552 for a quarter turn of radius 1.
    const double handle = arc.radius * 4 / 3 * std::tan(step * std::numbers::pi / 2);

    // Joins the arc to what precedes it. The comparison needs a point already in the outline.
    if (const Point start = arc.at(arc.fromTurns); start != outline.points.back())
        outline.add(Verb::Line, {start});
    for (int piece = 0; piece < pieces; ++piece) {
        const double from = arc.fromTurns + piece * step;
        const double to = from + step;
        // A quarter turn further on is the direction of travel, so the handles lie along the
        // tangents.
        outline.add(Verb::Curve, {arc.at(from) + handle * unitVector(from + 0.25),
                                  arc.at(to) - handle * unitVector(to + 0.25), arc.at(to)});
    }
}

Point between(Point from, Point to, double t)
{
    return (1 - t) * from + t * to;
}

Point pressedInto(const Box& box, Point point)
{
    return {std::clamp(point.x, box.low.x, box.high.x), std::clamp(point.y, box.low.y, box.high.y)};
}

/// Cut wherever it crosses the line of an edge, a line keeps its course inside the box.
void addConfinedLine(Outline& outline, Point from, Point to, const Box& box)
{
    // Yields the fraction of the way at which the edge is crossed, or 1 for none. A line parallel
    // to the edge divides by zero, and the comparisons reject the result.
    const auto crossing = [](double start, double end, double edge) {
        const double t = (edge - start) / (end - start);
        return t > 0 && t < 1 ? t : 1.0;
    };
    // The extra 1.0 makes sure the search below finds an end. From x = 0 to 4 in a box from 1 to
    // 3, the cuts are 0.25, 0.75 and 1, so the line goes to 1, to 3, and then stays on the edge.
    std::array cuts{crossing(from.x, to.x, box.low.x), crossing(from.x, to.x, box.high.x),
                    crossing(from.y, to.y, box.low.y), crossing(from.y, to.y, box.high.y), 1.0};
    std::ranges::sort(cuts);
    for (const double t : std::span(cuts.begin(), std::ranges::find(cuts, 1.0) + 1))
        outline.add(Verb::Line, {pressedInto(box, between(from, to, t))});
}

Point pointOfCurve(Point start, std::span<const Point> rest, double t)
{
    const Point middle = between(rest[0], rest[1], t);
    return between(between(between(start, rest[0], t), middle, t),
                   between(middle, between(rest[1], rest[2], t), t), t);
}

} // namespace

void Outline::add(Verb verb, std::initializer_list<Point> itsPoints)
{
    verbs.push_back(verb);
    points.insert(points.end(), itsPoints);
}

void Outline::add(const Outline& other, Vector offset)
{
    verbs.insert(verbs.end(), other.verbs.begin(), other.verbs.end());
    for (const Point point : other.points)
        points.push_back(point + offset);
}

Outline outlineOf(const Path& path)
{
    Outline outline;
    outline.verbs.reserve(path.segments.size() + 2);
    outline.points.reserve(path.segments.size() + 1);
    const Overloaded addSegment{
        [&](const Line& line) { outline.add(Verb::Line, {line.end}); },
        [&](const Curve& curve) {
            outline.add(Verb::Curve, {curve.firstControl, curve.secondControl, curve.end});
        },
        [&](const Arc& arc) { addArc(outline, arc); }};

    outline.add(Verb::Move, {path.start});
    for (const Segment& segment : path.segments)
        std::visit(addSegment, segment);
    if (path.isClosed)
        outline.add(Verb::Close, {});
    return outline;
}

Box boundsOf(const Outline& outline)
{
    Box bounds;
    for (const Point point : outline.points) {
        // One such point empties the whole box, so that callers testing for overlap skip the
        // outline.
        if (!std::isfinite(point.x) || !std::isfinite(point.y))
            return {};
        // Control points count too. A curve stays within the hull of its points, so the box may be
        // too large but not too small.
        bounds = united(bounds, {point, point});
    }
    return bounds;
}

Outline confined(const Outline& outline, const Box& box)
{
    Outline result;
    Point start;
    Point pen;
    // The pen keeps the true position, not the pressed one; otherwise the next line would enter
    // the box at a wrong slope.
    const auto lineTo = [&](Point end) {
        addConfinedLine(result, std::exchange(pen, end), end, box);
    };

    outline.forEachStep([&](Verb verb, std::span<const Point> points) {
        constexpr int chords = 256;
        switch (verb) {
        case Verb::Move: result.add(verb, {pressedInto(box, start = pen = points[0])}); break;
        case Verb::Line: lineTo(points[0]); break;
        case Verb::Curve:
            // The curve's start is copied because lineTo moves the pen with every chord.
            for (const Point from = pen; const int chord : std::views::iota(1, chords + 1))
                lineTo(pointOfCurve(from, points, static_cast<double>(chord) / chords));
            break;
        case Verb::Close:
            // The closing side may cross the box, so it is cut like any other line before the
            // contour closes.
            lineTo(start);
            result.add(verb, {});
            break;
        }
    });
    return result;
}

std::vector<Outline> overlappingPieces(const Outline& outline, std::size_t mostPoints)
{
    // Exactly one step may be something other than a line: the opening move. A close, a curve or a
    // second move keeps the outline whole.
    if (std::ranges::count(outline.verbs, Verb::Line) + 1 != std::ssize(outline.verbs))
        return {outline};

    std::vector<Outline> pieces;
    // Stepping by two fewer than a piece holds repeats two points, one segment. Seven points in
    // pieces of 4 give points 0 to 3, 2 to 5 and 4 to 6. mostPoints must be at least 3, or the
    // loop would not advance.
    for (std::size_t first = 0; first + 1 < outline.points.size(); first += mostPoints - 2) {
        Outline& piece = pieces.emplace_back();
        for (const Point point :
             std::span(outline.points).subspan(first) | std::views::take(mostPoints))
            piece.add(piece.verbs.empty() ? Verb::Move : Verb::Line, {point});
    }
    return pieces;
}

} // namespace velmira::picture
