// What the painter paints on: the pixels of a bitmap, or an SVG document. y grows downwards.
#pragma once

#include "picture/outline.h"
#include "picture/style.h"
#include "picture/text_line.h"

#include <functional>
#include <optional>
#include <stop_token>
#include <utility>

namespace velmira::picture {

struct Stroke {
    Colour colour;
    double width = 0;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Mitre;

    bool operator==(const Stroke&) const = default;
};

/// How many line widths the point of a mitred join may be long.
inline constexpr double mitreLimit = 10;

/// Asks the token as it paints whatever may be long: a path as long as a lap, or a long text.
class Canvas {
public:
    Canvas(const Box& area, bool hasPixels, std::stop_token stop)
        : area_(area),
          hasPixels_(hasPixels),
          stop_(std::move(stop))
    {}
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    virtual ~Canvas() = default;

    /// Whether shapes may be fitted to its pixels.
    bool hasPixels() const { return hasPixels_; }

    /// What can be seen of it, in its own coordinates.
    const Box& area() const { return area_; }

    /// Fills the outline, then strokes it.
    virtual void shape(const Outline& outline, const std::optional<Fill>& fill,
                       const std::optional<Stroke>& stroke) = 0;

    /// Fills the letters of the line, each taken to the canvas by the transformation, which leaves
    /// them all within the bounds. Unless a canvas knows better, they are filled as shapes.
    virtual void text(const TextLine& line, const Transform& toCanvas, const Box& /*bounds*/,
                      const Fill& fill)
    {
        line.forEachOutline(toCanvas, stop_,
                            [&](const Outline& part) { shape(part, fill, std::nullopt); });
    }

    /// What is painted meanwhile shows only inside the clip.
    virtual void clipped(const Outline& clip, const std::function<void()>& painting) = 0;

    /// What is painted meanwhile, which leaves ink only within the box, shows at the opacity as a
    /// whole.
    virtual void translucent(double opacity, const Box& ink,
                             const std::function<void()>& painting) = 0;

protected:
    const std::stop_token& stop() const { return stop_; }

private:
    Box area_;
    bool hasPixels_;
    std::stop_token stop_;
};

} // namespace velmira::picture
