// Immutable vector pictures. x grows to the right and y upwards. Building one draws nothing.
#pragma once

#include "picture/path.h"
#include "picture/style.h"

#include <memory>
#include <string>
#include <vector>

namespace velmira::picture {

struct Node;

/// A cheap handle on a shared tree; by default the empty picture, which has no ink and no extent.
class Picture {
public:
    Picture() = default;
    explicit Picture(Node node);

    /// Null for the empty picture.
    const Node* node() const { return node_.get(); }
    bool isEmpty() const { return !node_; }

    Picture transformed(const Transform& transform) const;
    Picture translated(Vector offset) const { return transformed(translation(offset)); }
    Picture rotated(double turns) const { return transformed(rotation(turns)); }
    Picture scaled(double alongX, double alongY) const
    {
        return transformed(scaling(alongX, alongY));
    }
    Picture scaled(double factor) const { return scaled(factor, factor); }

    Picture styled(const Style& style) const;

    /// Makes the picture translucent as a whole: its parts do not show through one another.
    Picture withOpacity(double opacity) const;

    /// Hides what lies outside the box. The extent stays.
    Picture clipped(const Box& box) const;

    /// The same ink with the box for its extent.
    Picture withExtent(const Box& box) const;

    /// In a bitmap, each unit square of this upright picture is stretched by less than a pixel to
    /// cover whole pixels. Shapes that meet on the squares' edges then leave no hairline.
    Picture fittedToPixels() const;

    /// Whether both are built alike, and so look alike.
    bool operator==(const Picture& other) const;

private:
    std::shared_ptr<const Node> node_;
};

/// The path in whatever style is applied around it.
Picture shape(Path path);

/// The inside of a closed path, without an outline.
Picture filled(Path path, Colour colour);

Picture stroked(Path path, Colour colour, double lineWidth);

/// One line of sans-serif text with an em of 1, centred on the origin, which is all its extent.
Picture centredText(std::string text);

/// The earlier pictures lie on top of the later ones.
Picture overlay(std::vector<Picture> pictures);

template <std::same_as<Picture>... Pictures>
Picture over(Pictures... topToBottom)
{
    return overlay({std::move(topToBottom)...});
}

} // namespace velmira::picture
