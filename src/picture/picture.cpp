/*
 * Makes pictures by putting new nodes around existing ones, which are shared and never changed.
 * Most effects go through one helper that leaves an empty picture empty, so that emptiness can be
 * tested by the null handle alone.
 */
#include "picture/picture.h"

#include "picture/tree.h"

namespace velmira::picture {
namespace {

Picture wrapped(const Effect& effect, const Picture& content)
{
    return content.isEmpty() ? content : Picture({Wrapped{effect, content}});
}

} // namespace

Picture::Picture(Node node) : node_(std::make_shared<const Node>(std::move(node))) {}

Picture Picture::transformed(const Transform& transform) const
{
    // Folding a chain of transformations into one keeps the trees of long laps small.
    if (const auto* outer = node_ ? std::get_if<Wrapped>(&node_->kind) : nullptr) {
        // The new transformation acts after the inner one, so it stands on the left. The old
        // wrapper is skipped, not altered, since other pictures may share it.
        if (const auto* inner = std::get_if<Transform>(&outer->effect))
            return wrapped(transform * *inner, outer->content);
    }
    return wrapped(transform, *this);
}

Picture Picture::styled(const Style& style) const
{
    return wrapped(style, *this);
}

Picture Picture::withOpacity(double opacity) const
{
    return opacity >= 1 ? *this : wrapped(Opacity{opacity}, *this);
}

Picture Picture::clipped(const Box& box) const
{
    return wrapped(Clip{box}, *this);
}

Picture Picture::withExtent(const Box& box) const
{
    // Does not use wrapped(), so that even an empty picture can take up room; it then no longer
    // counts as empty, and overlay() keeps it.
    return Picture({Wrapped{Extent{box}, *this}});
}

Picture Picture::fittedToPixels() const
{
    return wrapped(PixelFit{}, *this);
}

bool Picture::operator==(const Picture& other) const
{
    // Handles on the same node are equal without a walk through the tree.
    return node_ == other.node_ || (node_ && other.node_ && *node_ == *other.node_);
}

Picture shape(Path path)
{
    return Picture({std::move(path)});
}

Picture filled(Path path, Colour colour)
{
    // The explicit width of 0 keeps a style applied around the shape from giving it an outline.
    return shape(std::move(path)).styled({.fill = Fill{colour}, .lineWidth = 0});
}

Picture stroked(Path path, Colour colour, double lineWidth)
{
    return shape(std::move(path)).styled({.lineWidth = lineWidth, .lineColour = colour});
}

Picture centredText(std::string text)
{
    return Picture({Text{std::move(text)}});
}

Picture overlay(std::vector<Picture> pictures)
{
    // With the empty ones gone, a lone picture is returned as it is, so overlaying it with nothing
    // compares equal to it.
    std::erase_if(pictures, [](const Picture& picture) { return picture.isEmpty(); });
    if (pictures.size() > 1)
        return Picture({std::move(pictures)});
    return pictures.empty() ? Picture() : pictures.front();
}

} // namespace velmira::picture
