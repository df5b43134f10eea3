// What the painter paints on: a bitmap or an SVG document. y grows downwards.
#pragma once

#include "picture/outline.h"
#include "picture/style.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace velmira::picture {

struct Stroke {
    Colour colour;
    double width = 0;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Mitre;
};

/// How many line widths the point of a mitred join may be long.
inline constexpr double mitreLimit = 10;

/// A rectangle of pixels within an image, row by row: 0xAARRGGBB, premultiplied by alpha.
struct Bitmap {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

class Canvas {
public:
    using Painting = std::function<void(Canvas&)>;

    /// Paints the pixels that the box touches, and no others. They begin transparent.
    static Bitmap paintBitmap(const Box& area, const Painting& painting);

    /// Gives the document; its size is in points.
    static std::string paintSvg(double width, double height, const Painting& painting);

    bool hasPixels() const { return hasPixels_; }
    const Box& area() const { return area_; }

    void fill(const Outline& outline, const Fill& fill);
    void stroke(const Outline& outline, const Stroke& stroke);

    /// What is painted meanwhile shows inside the outline only, and at the opacity as a whole.
    void layer(const Outline& clip, double opacity, const std::function<void()>& painting);

private:
    struct Cairo;

    Canvas(Cairo& cairo, const Box& area, bool hasPixels);
    void trace(const Outline& outline);

    Cairo& cairo_;
    Box area_;
    bool hasPixels_;
};

/// The smallest box of whole pixels around a box.
Box wholePixelsAround(const Box& box);

} // namespace velmira::picture
