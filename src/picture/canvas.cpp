/*
 * Draws outlines with Cairo, either into pixels or into an SVG document. Each of the two entry
 * points makes a surface, lends the caller's painting a canvas on it, and finishes the surface
 * before handing over the result. Filling, stroking and clipping all lay down a path with trace,
 * and the Cairo call that follows uses it up, so the next path starts empty. Cairo's errors are
 * not looked at during the painting; they surface as an exception at the end.
 */
#include "picture/canvas.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <stdexcept>
#include <utility>

namespace velmira::picture {
namespace {

void check(cairo_status_t status)
{
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("The image cannot be drawn: ")
                                 + cairo_status_to_string(status));
}

// Cairo calls this from C code, which an exception must not cross. A failure becomes a status
// instead, which the surface keeps until finish asks for it.
cairo_status_t appendTo(void* document, const unsigned char* bytes, unsigned length) noexcept
try {
    static_cast<std::string*>(document)->append(reinterpret_cast<const char*>(bytes), length);
    return CAIRO_STATUS_SUCCESS;
} catch (const std::exception&) {
    return CAIRO_STATUS_NO_MEMORY;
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

void setSource(cairo_t* context, Colour colour, double opacity)
{
    // Cairo takes components from 0 to 1: 255 becomes 1, and 51 becomes 0.2.
    cairo_set_source_rgba(context, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0,
                          opacity);
}

} // namespace

/// Owns a surface and a context on it.
struct Canvas::Cairo {
    explicit Cairo(cairo_surface_t* target) : surface(target), context(cairo_create(target))
    {
        cairo_set_miter_limit(context, mitreLimit);
    }

    Cairo(const Cairo&) = delete;
    Cairo& operator=(const Cairo&) = delete;

    ~Cairo()
    {
        cairo_destroy(context);
        cairo_surface_destroy(surface);
    }

    /// Cairo remembers its first error and does nothing after it, so asking at the end is enough.
    void finish() const
    {
        check(cairo_status(context));
        // Finishing writes out what remains of a document, so the surface is asked for its status
        // only afterwards, when a failed write shows.
        cairo_surface_finish(surface);
        check(cairo_surface_status(surface));
    }

    /// A document surface writes out all that has been painted on it, even when it is destroyed
    /// unfinished. Cleared, it drops that first, so that a painting cut short ends at once.
    void discard() const
    {
        // The painting's own context may still hold the clip or the group of a layer that was cut
        // short. A new context has neither, so it clears the whole surface.
        cairo_t* const clearing = cairo_create(surface);
        cairo_set_operator(clearing, CAIRO_OPERATOR_CLEAR);
        cairo_paint(clearing);
        cairo_destroy(clearing);
    }

    cairo_surface_t* surface;
    cairo_t* context;
};

Canvas::Canvas(Cairo& cairo, const Box& area, bool hasPixels)
    : cairo_(cairo),
      area_(area),
      hasPixels_(hasPixels)
{}

Bitmap Canvas::paintBitmap(const Box& area, const Painting& painting)
{
    // An area from 0.2 to 3.7 becomes 0 to 4, which is 4 pixels wide.
    const Box box = wholePixelsAround(area);
    if (box.isEmpty() || box.width() == 0 || box.height() == 0)
        return {};

    Bitmap bitmap{static_cast<int>(box.low.x),
                  static_cast<int>(box.low.y),
                  static_cast<int>(box.width()),
                  static_cast<int>(box.height()),
                  {}};
    // Cairo draws straight into this memory, so it is allocated before the surface is made and
    // must not be resized while the surface is in use. Rows follow each other without padding, at
    // 4 bytes a pixel.
    bitmap.pixels.resize(static_cast<std::size_t>(box.width() * box.height()));
    Cairo cairo(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(bitmap.pixels.data()), CAIRO_FORMAT_ARGB32, bitmap.width,
        bitmap.height, 4 * bitmap.width));
    Canvas canvas(cairo, box, true);
    painting(canvas);
    cairo.finish();
    return bitmap;
}

std::string Canvas::paintSvg(double width, double height, const Painting& painting)
{
    // Declared before the surface and so destroyed after it: when a painting throws, the surface
    // may still write here as it is destroyed.
    std::string document;
    Cairo cairo(cairo_svg_surface_create_for_stream(appendTo, &document, width, height));
    cairo_svg_surface_set_document_unit(cairo.surface, CAIRO_SVG_UNIT_PT);
    Canvas canvas(cairo, {{}, {width, height}}, false);
    try {
        painting(canvas);
    } catch (...) {
        cairo.discard();
        throw;
    }
    // The document is complete only once the surface is finished, so this comes before the return.
    cairo.finish();
    return document;
}

void Canvas::trace(const Outline& outline)
{
    // Cairo's coordinates are fixed-point numbers, which wrap around instead of failing.
    const Box safe = area_.grown(8192);
    // The union equals the box only if the outline lies wholly within it. The second call depends
    // on confined giving an outline that does, or it would never end.
    if (united(boundsOf(outline), safe) != safe)
        return trace(confined(outline, safe));

    cairo_t* const context = cairo_.context;
    outline.forEachStep([&](Outline::Verb verb, std::span<const Point> points) {
        // Moves the area's low corner to the surface's origin: if the area starts at 10, a point
        // at 12.5 is drawn at 2.5.
        const auto x = [&](std::size_t i) { return points[i].x - area_.low.x; };
        const auto y = [&](std::size_t i) { return points[i].y - area_.low.y; };
        switch (verb) {
        case Outline::Verb::Move: cairo_move_to(context, x(0), y(0)); break;
        case Outline::Verb::Line: cairo_line_to(context, x(0), y(0)); break;
        case Outline::Verb::Curve:
            cairo_curve_to(context, x(0), y(0), x(1), y(1), x(2), y(2));
            break;
        case Outline::Verb::Close: cairo_close_path(context); break;
        }
    });
}

void Canvas::fill(const Outline& outline, const Fill& fill)
{
    trace(outline);
    setSource(cairo_.context, fill.colour, fill.opacity);
    cairo_fill(cairo_.context);
}

void Canvas::stroke(const Outline& outline, const Stroke& stroke)
{
    cairo_t* const context = cairo_.context;
    // The colour is opaque, since the pieces below overlap and a translucent one would show darker
    // there.
    setSource(context, stroke.colour, 1);
    cairo_set_line_width(context, stroke.width);
    cairo_set_line_cap(context, cairoCap(stroke.cap));
    cairo_set_line_join(context, stroke.join == LineJoin::Round ? CAIRO_LINE_JOIN_ROUND
                                                                : CAIRO_LINE_JOIN_MITER);
    const auto strokeWhole = [&](const Outline& piece) {
        // The path has to be stroked before the next piece is traced, or the pieces would join
        // into one long path again.
        trace(piece);
        cairo_stroke(context);
    };
    // Rasterising a line that crosses itself costs the square of its length.
    if (constexpr std::size_t mostPoints = 256; hasPixels_ && outline.points.size() > mostPoints)
        std::ranges::for_each(overlappingPieces(outline, mostPoints), strokeWhole);
    else
        strokeWhole(outline);
}

void Canvas::layer(const Outline& clip, double opacity, const std::function<void()>& painting)
{
    cairo_t* const context = cairo_.context;
    // A clip can only be narrowed, so the earlier one comes back only by restoring the saved
    // state.
    cairo_save(context);
    trace(clip);
    cairo_clip(context);
    // The group lets the layer fade as a whole. Two black shapes at opacity 0.5 stay at 0.5 where
    // they overlap; faded one by one they would reach 0.75 there.
    if (opacity < 1)
        cairo_push_group(context);
    painting();
    if (opacity < 1) {
        // The group is closed and painted before the restore, while the clip still holds.
        cairo_pop_group_to_source(context);
        cairo_paint_with_alpha(context, opacity);
    }
    cairo_restore(context);
}

Box wholePixelsAround(const Box& box)
{
    // Rounding goes outwards for negative coordinates too: a low edge at -0.5 becomes -1, where
    // truncation would give 0 and cut off half a pixel.
    return {{std::floor(box.low.x), std::floor(box.low.y)},
            {std::ceil(box.high.x), std::ceil(box.high.y)}};
}

} // namespace velmira::picture
