/*
 * Measures how far a picture's tree reaches in a direction, and builds the placing functions on
 * that one measure. Reach walks the nodes, turning the direction as it passes transformations
 * instead of moving any points. An extent is four such walks, one for each side, while beside,
 * aligned and the centring functions take a reach or two and translate the picture by them.
 */
#include "picture/layout.h"

#include "picture/tree.h"
#include "platform/stop.h"

namespace velmira::picture {
namespace {

/// How far a tree reaches in a direction. A large one can take long to walk, so it asks the token
/// at every part.
class Reach {
public:
    explicit Reach(std::stop_token stop) : stop_(std::move(stop)) {}

    double ofNode(const Node& node, Vector direction) const
    {
        // A text counts as the single point at the origin, however long it is. The nodes of parts
        // and contents are used unchecked, so a tree must hold no empty picture inside.
        return std::visit(
            Overloaded{[&](const Path& path) { return reachOf(path, direction); },
                       [&](const Text&) { return dot({}, direction); },
                       [&](const Wrapped& wrapped) { return ofWrapped(wrapped, direction); },
                       [&](const Overlay& parts) {
                           double reach = -infinity;
                           for (const Picture& part : parts) {
                               platform::throwIfStopped(stop_);
                               reach = further(reach, ofNode(*part.node(), direction));
                           }
                           return reach;
                       }},
            node.kind);
    }

private:
    double ofWrapped(const Wrapped& wrapped, Vector direction) const
    {
        // The given box replaces whatever its content would reach. Its farthest corner decides:
        // towards the west that is low.x, giving a reach of -low.x.
        if (const auto* extent = std::get_if<Extent>(&wrapped.effect)) {
            const auto [low, high] = extent->box;
            return dot({direction.x < 0 ? low.x : high.x, direction.y < 0 ? low.y : high.y},
                       direction);
        }
        if (const auto* transform = std::get_if<Transform>(&wrapped.effect)) {
            // Measuring a mapped point along the direction equals measuring the original along
            // this one, plus the origin's share. With x doubled and origin (3, 0), east becomes
            // (2, 0); content reaching 1 to the east then gives 2 + 3 = 5.
            const Vector inside{dot(transform->xAxis, direction), dot(transform->yAxis, direction)};
            return ofNode(*wrapped.content.node(), inside) + dot(transform->origin, direction);
        }
        // Other effects, clips included, leave the extent as it is.
        return ofNode(*wrapped.content.node(), direction);
    }

    std::stop_token stop_;
};

Picture centredAlong(const Picture& picture, Vector axis)
{
    // The reach along -axis is the negated low end, so this is the sum of both ends, twice the
    // centre. From 1 to 5 it is 5 - (-1) = 6, and the picture moves by -3.
    const double offCentre =
        reachOf(picture, axis).value_or(0) - reachOf(picture, -axis).value_or(0);
    return picture.translated(-offCentre / 2 * axis);
}

} // namespace

std::optional<double> reachOf(const Picture& picture, Vector direction)
{
    if (picture.isEmpty())
        return std::nullopt;
    return Reach({}).ofNode(*picture.node(), direction);
}

Box extentOf(const Picture& picture, const std::stop_token& stop)
{
    const auto reach = [&](Vector side) {
        return picture.isEmpty() ? -infinity : Reach(stop).ofNode(*picture.node(), side);
    };
    // Without a picture, the infinite reaches make exactly the default empty box.
    return {{-reach(west), -reach(south)}, {reach(east), reach(north)}};
}

Picture spacer(double width, double height)
{
    return Picture().withExtent(centredBox(width, height));
}

Picture beside(const Picture& staying, Vector direction, const Picture& moving)
{
    // If one reaches 2 forwards and the other 1 backwards, the other moves by 3. An empty picture
    // on either side moves nothing.
    const std::optional<double> front = reachOf(staying, direction);
    const std::optional<double> back = reachOf(moving, -direction);
    return over(staying, front && back ? moving.translated((*front + *back) * direction) : moving);
}

Picture aligned(const Picture& picture, Vector side)
{
    return picture.translated(-reachOf(picture, side).value_or(0) * side);
}

Picture centredAlongX(const Picture& picture)
{
    return centredAlong(picture, east);
}

Picture centred(const Picture& picture)
{
    return centredAlongX(centredAlong(picture, north));
}

} // namespace velmira::picture
