#include "picture/layout.h"

#include "picture/tree.h"

namespace velmira::picture {
namespace {

double reachOfNode(const Node& node, Vector direction);

double reachOfWrapped(const Wrapped& wrapped, Vector direction)
{
    if (const auto* extent = std::get_if<Extent>(&wrapped.effect)) {
        const auto [low, high] = extent->box;
        return dot({direction.x < 0 ? low.x : high.x, direction.y < 0 ? low.y : high.y}, direction);
    }
    if (const auto* transform = std::get_if<Transform>(&wrapped.effect)) {
        const Vector inside{dot(transform->xAxis, direction), dot(transform->yAxis, direction)};
        return reachOfNode(*wrapped.content.node(), inside) + dot(transform->origin, direction);
    }
    return reachOfNode(*wrapped.content.node(), direction);
}

double reachOfNode(const Node& node, Vector direction)
{
    return std::visit(
        Overloaded{[&](const Path& path) { return reachOf(path, direction); },
                   [&](const Text&) { return dot({}, direction); },
                   [&](const Wrapped& wrapped) { return reachOfWrapped(wrapped, direction); },
                   [&](const Overlay& parts) {
                       double reach = -infinity;
                       for (const Picture& part : parts)
                           reach = further(reach, reachOfNode(*part.node(), direction));
                       return reach;
                   }},
        node.kind);
}

Picture centredAlong(const Picture& picture, Vector axis)
{
    const double offCentre =
        reachOf(picture, axis).value_or(0) - reachOf(picture, -axis).value_or(0);
    return picture.translated(-offCentre / 2 * axis);
}

} // namespace

std::optional<double> reachOf(const Picture& picture, Vector direction)
{
    if (picture.isEmpty())
        return std::nullopt;
    return reachOfNode(*picture.node(), direction);
}

Box extentOf(const Picture& picture)
{
    const auto reach = [&](Vector side) { return reachOf(picture, side).value_or(-infinity); };
    return {{-reach(west), -reach(south)}, {reach(east), reach(north)}};
}

Picture spacer(double width, double height)
{
    return Picture().withExtent(centredBox(width, height));
}

Picture beside(const Picture& staying, Vector direction, const Picture& moving)
{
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
