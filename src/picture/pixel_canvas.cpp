#include "picture/pixel_canvas.h"

#include "platform/stop.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace velmira::picture {
namespace {

void check(cairo_status_t status)
{
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("The image cannot be drawn: ")
                                 + cairo_status_to_string(status));
}

cairo_line_cap_t cairoCap(LineCap cap)
{
    switch (cap) {
    case LineCap::Butt: return CAIRO_LINE_CAP_BUTT;
    case LineCap::Round: return CAIRO_LINE_CAP_ROUND;
    case LineCap::Square: return CAIRO_LINE_CAP_SQUARE;
    }
    std::unreachable();
}

/// A bitmap's pixels, painted by cairo.
class PixelCanvas final : public Canvas {
public:
    PixelCanvas(Bitmap& bitmap, const Box& area, const std::stop_token& stop)
        : Canvas(area, true, stop),
          surface_(cairo_image_surface_create_for_data(
              reinterpret_cast<unsigned char*>(bitmap.pixels.data()), CAIRO_FORMAT_ARGB32,
              bitmap.width, bitmap.height, 4 * bitmap.width)),
          context_(cairo_create(surface_))
    {
        cairo_set_miter_limit(context_, mitreLimit);
    }

    ~PixelCanvas() override
    {
        cairo_destroy(context_);
        cairo_surface_destroy(surface_);
    }

    /// Cairo remembers its first error and does nothing after it, so asking at the end is enough.
    void finish() const
    {
        check(cairo_status(context_));
        cairo_surface_finish(surface_);
        check(cairo_surface_status(surface_));
    }

    void shape(const Outline& outline, const std::optional<Fill>& fill,
               const std::optional<Stroke>& stroke) override
    {
        if (fill) {
            trace(outline);
            setSource(fill->colour, fill->opacity);
            cairo_fill(context_);
        }
        if (stroke)
            strokeOf(outline, *stroke);
    }

    void clipped(const Outline& clip, const std::function<void()>& painting) override
    {
        cairo_save(context_);
        trace(clip);
        cairo_clip(context_);
        painting();
        cairo_restore(context_);
    }

    /// A translucent layer of pixels costs by its area, so it gets no more than its ink needs.
    void translucent(double opacity, const Box& ink, const std::function<void()>& painting) override
    {
        cairo_save(context_);
        trace(outlineOf(boxPath(wholePixelsAround(ink))));
        cairo_clip(context_);
        if (opacity < 1)
            cairo_push_group(context_);
        painting();
        if (opacity < 1) {
            cairo_pop_group_to_source(context_);
            cairo_paint_with_alpha(context_, opacity);
        }
        cairo_restore(context_);
    }

private:
    void strokeOf(const Outline& outline, const Stroke& stroke)
    {
        setSource(stroke.colour, 1);
        cairo_set_line_width(context_, stroke.width);
        cairo_set_line_cap(context_, cairoCap(stroke.cap));
        cairo_set_line_join(context_, stroke.join == LineJoin::Round ? CAIRO_LINE_JOIN_ROUND
                                                                     : CAIRO_LINE_JOIN_MITER);
        const auto strokeWhole = [&](const Outline& piece) {
            trace(piece);
            cairo_stroke(context_);
        };
        // Rasterising a line that crosses itself costs the square of its length, so a long one is
        // stroked a piece at a time.
        constexpr std::size_t mostPoints = 256;
        if (outline.points.size() <= mostPoints)
            return strokeWhole(outline);
        for (const Outline& piece : overlappingPieces(outline, mostPoints)) {
            platform::throwIfStopped(stop());
            strokeWhole(piece);
        }
    }

    void trace(const Outline& outline)
    {
        // Cairo's coordinates are fixed-point numbers, which wrap around instead of failing.
        const Box safe = area().grown(8192);
        if (united(boundsOf(outline), safe) != safe)
            return trace(confined(outline, safe));

        const Point corner = area().low;
        outline.forEachStep([&](Outline::Verb verb, std::span<const Point> points) {
            const auto x = [&](std::size_t i) { return points[i].x - corner.x; };
            const auto y = [&](std::size_t i) { return points[i].y - corner.y; };
            switch (verb) {
            case Outline::Verb::Move: cairo_move_to(context_, x(0), y(0)); break;
            case Outline::Verb::Line: cairo_line_to(context_, x(0), y(0)); break;
            case Outline::Verb::Curve:
                cairo_curve_to(context_, x(0), y(0), x(1), y(1), x(2), y(2));
                break;
            case Outline::Verb::Close: cairo_close_path(context_); break;
            }
        });
    }

    /// Cairo would make a pattern for each colour set and free it when the next is set: on Windows
    /// through a store that all threads share, whose memory windows that paint at once would pass
    /// to and fro. So the canvas makes each of its colours once.
    void setSource(Colour colour, double opacity)
    {
        const auto key = std::tuple(colour.red, colour.green, colour.blue, opacity);
        auto known = sources_.find(key);
        if (known == sources_.end())
            known = sources_
                        .emplace(key, Pattern(cairo_pattern_create_rgba(
                                                  colour.red / 255.0, colour.green / 255.0,
                                                  colour.blue / 255.0, opacity),
                                              &cairo_pattern_destroy))
                        .first;
        cairo_set_source(context_, known->second.get());
    }

    using Pattern = std::unique_ptr<cairo_pattern_t, decltype(&cairo_pattern_destroy)>;

    cairo_surface_t* surface_;
    cairo_t* context_;
    std::map<std::tuple<std::uint8_t, std::uint8_t, std::uint8_t, double>, Pattern> sources_;
};

} // namespace

Bitmap paintBitmap(const Box& area, const std::stop_token& stop,
                   const std::function<void(Canvas&)>& painting)
{
    const Box box = wholePixelsAround(area);
    if (box.isEmpty() || box.width() == 0 || box.height() == 0)
        return {};

    Bitmap bitmap{static_cast<int>(box.low.x),
                  static_cast<int>(box.low.y),
                  static_cast<int>(box.width()),
                  static_cast<int>(box.height()),
                  {}};
    bitmap.pixels.resize(static_cast<std::size_t>(box.width() * box.height()));
    PixelCanvas canvas(bitmap, box, stop);
    painting(canvas);
    canvas.finish();
    return bitmap;
}

Box wholePixelsAround(const Box& box)
{
    return {{std::floor(box.low.x), std::floor(box.low.y)},
            {std::ceil(box.high.x), std::ceil(box.high.y)}};
}

} // namespace velmira::picture
