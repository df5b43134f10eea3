// Shapes as a canvas takes them: contours of lines and curves, in the coordinates of the image.
#pragma once

#include "picture/path.h"

#include <span>
#include <vector>

namespace velmira::picture {

struct Outline {
    enum class Verb { Move, Line, Curve, Close };

    std::vector<Verb> verbs;
    std::vector<Point> points; // as many for each verb as it takes

    void add(Verb verb, std::initializer_list<Point> itsPoints);
    void add(const Outline& other, Vector offset);

    /// Calls visit(verb, its points) for each step.
    void forEachStep(auto visit) const
    {
        std::span rest = points;
        for (const Verb verb : verbs) {
            const std::size_t count = verb == Verb::Curve ? 3 : verb == Verb::Close ? 0 : 1;
            visit(verb, rest.first(count));
            rest = rest.subspan(count);
        }
    }
};

Outline outlineOf(const Path& path);

/// A box that holds the outline; the empty one if any of its points is not finite.
Box boundsOf(const Outline& outline);

/// The outline with all that lies outside the box pressed onto the box's edge. Inside, it fills and
/// strokes as before.
Outline confined(const Outline& outline, const Box& box);

/// An open polyline cut into shorter ones that share a segment with the next, so that every join
/// is within one of them. Any other outline stays whole.
std::vector<Outline> overlappingPieces(const Outline& outline, std::size_t mostPoints);

} // namespace velmira::picture
