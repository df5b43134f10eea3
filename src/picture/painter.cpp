/*
 * Walks a picture's tree and paints its leaves on a canvas, carrying down a Setting of what the
 * surrounding nodes have decided: map, style and pixel grid. Each leaf becomes a Mark, placed and
 * styled, whose ink box tells whether it touches the canvas at all. The same marks serve inkOf,
 * which measures a picture without painting it, both for callers and for translucent groups. Laid
 * out texts are kept in lines_, so measuring and painting share them.
 */
#include "picture/painter.h"

#include "picture/tree.h"
#include "platform/stop.h"

#include <ranges>

namespace velmira::picture {
namespace {

constexpr double defaultLineWidth = 0.01;

Style inside(const Style& outer, Style inner)
{
    // The style nearer the leaf wins; an attribute it leaves unset comes from the outer one. A new
    // attribute must be added to the list below to be inherited.
    const auto inherit = [&](auto... attributes) {
        ((inner.*attributes = inner.*attributes ? inner.*attributes : outer.*attributes), ...);
    };
    inherit(&Style::fill, &Style::lineWidth, &Style::lineColour, &Style::lineCap, &Style::lineJoin,
            &Style::fontWeight);
    return inner;
}

/// Where a coordinate goes when the grid lines on either side of it move to the nearest pixel edge.
double fitted(double coordinate, double gridOrigin, double gridStep)
{
    // With grid lines at 0.3 and 10.7, which move to 0 and 11, the coordinate 2.9 lies a quarter
    // of the way across its cell and goes to 2.75. Neighbouring cells round their common line
    // alike, so no gap opens between them.
    const double cells = (coordinate - gridOrigin) / gridStep;
    const double cell = std::floor(cells);
    return std::lerp(std::round(gridOrigin + cell * gridStep),
                     std::round(gridOrigin + (cell + 1) * gridStep), cells - cell);
}

} // namespace

/// What the pictures around a node have settled for it.
struct Painter::Setting {
    Transform toImage;
    // Worked out once from the outermost map and then copied by within, so transformations inside
    // the picture move and stretch shapes but leave line widths alone. It must follow toImage,
    // from which it is initialised.
    double lineScale = std::hypot(toImage.xAxis.x, toImage.xAxis.y);
    bool hasPixels = true;
    Style style{};
    std::optional<Transform> grid{};

    Setting within(const Effect& effect) const
    {
        Setting inner = *this;
        // The new map goes on the right, so it applies to the content before those around it.
        if (const auto* transform = std::get_if<Transform>(&effect))
            inner.toImage = toImage * *transform;
        else if (const auto* innerStyle = std::get_if<Style>(&effect))
            inner.style = inside(style, *innerStyle);
        else if (std::holds_alternative<PixelFit>(effect) && hasPixels)
            inner.grid = toImage;
        return inner;
    }

    // Maps the point, then fits it if a grid is set. The grid is the map as it stood at the
    // PixelFit, so later transformations move points within it but not its lines.
    Point placed(Point point) const
    {
        point = toImage(point);
        if (grid)
            point = {fitted(point.x, grid->origin.x, grid->xAxis.x),
                     fitted(point.y, grid->origin.y, grid->yAxis.y)};
        return point;
    }

    Outline placed(Outline outline) const
    {
        for (Point& point : outline.points)
            point = placed(point);
        return outline;
    }

    std::optional<Stroke> stroke() const
    {
        // Too thin for an image to show, or not finite, which cairo draws as nothing.
        const double width = style.lineWidth.value_or(defaultLineWidth) * lineScale;
        // The width is in image units here, already scaled.
        if (width < 1.0 / 1024 || !std::isfinite(width))
            return std::nullopt;
        return Stroke{style.lineColour.value_or(black), width,
                      style.lineCap.value_or(LineCap::Butt),
                      style.lineJoin.value_or(LineJoin::Mitre)};
    }
};

/// A shape or a text, ready to be painted.
struct Painter::Mark {
    Outline outline;                // of a shape, placed
    const TextLine* text = nullptr; // or of a text, before it is placed
    Box bounds;                     // of what is placed
    std::optional<Fill> fill;
    std::optional<Stroke> stroke;

    Box ink() const
    {
        if (!fill && !stroke)
            return {};
        // A mitre may stand out by half the line width times the limit: a width of 2 gives 1 + 10
        // = 11, the 1 being a margin. Empty bounds have infinite corners and stay empty when
        // grown.
        return bounds.grown(1 + (stroke ? stroke->width * mitreLimit / 2 : 0));
    }
};

Painter::Mark Painter::markOf(const Node& leaf, const Setting& setting)
{
    if (const auto* text = std::get_if<Text>(&leaf.kind)) {
        const FontWeight weight = setting.style.fontWeight.value_or(FontWeight::Normal);
        // The key holds the text's address, so entries hold good as long as the picture's nodes
        // live. The weight belongs to it because one text may appear under several styles.
        const std::pair key(text, weight);
        auto line = lines_.find(key);
        if (line == lines_.end()) {
            TextLine laidOut = typeface_.centredLine(text->characters, weight, stop_);
            line = lines_.emplace(key, std::move(laidOut)).first;
        }
        // The bounds depend on the setting, so they are worked out anew even when the line was
        // found.
        const Box bounds =
            line->second.bounds([&](Point point) { return setting.placed(point); }, stop_);
        // A text without a fill attribute is black, whereas a path without one is left unfilled.
        // Texts get no stroke.
        return {{}, &line->second, bounds, setting.style.fill.value_or(Fill{black}), std::nullopt};
    }
    const Path& path = std::get<Path>(leaf.kind);
    const std::optional<Fill>& fill = setting.style.fill;
    // A fill of zero opacity counts as none, so that a mark without a stroke either has no ink and
    // is skipped.
    const bool isFilled = path.isClosed && fill && fill->opacity > 0;
    Outline outline = setting.placed(outlineOf(path));
    const Box bounds = boundsOf(outline);
    return {std::move(outline), nullptr, bounds, isFilled ? fill : std::nullopt, setting.stroke()};
}

Painter::Painter(Picture picture, const Transform& toImage, Typeface& typeface,
                 std::stop_token stop)
    : picture_(std::move(picture)),
      toImage_(toImage),
      typeface_(typeface),
      stop_(std::move(stop))
{}

void Painter::paint(Canvas& canvas)
{
    paint(picture_, Setting{.toImage = toImage_, .hasPixels = canvas.hasPixels()}, canvas);
}

void Painter::paint(const Picture& picture, const Setting& setting, Canvas& canvas)
{
    const Node* const node = picture.node();
    if (node == nullptr)
        return;

    if (const auto* parts = std::get_if<Overlay>(&node->kind)) {
        // The first part lies on top, so it is painted last.
        for (const Picture& part : *parts | std::views::reverse) {
            platform::throwIfStopped(stop_);
            paint(part, setting, canvas);
        }
    } else if (const auto* wrapped = std::get_if<Wrapped>(&node->kind)) {
        const auto paintContent = [&] {
            paint(wrapped->content, setting.within(wrapped->effect), canvas);
        };
        if (const auto* clip = std::get_if<Clip>(&wrapped->effect)) {
            // The clip's box is placed like any shape, and so follows the pixel grid too.
            canvas.clipped(setting.placed(outlineOf(boxPath(clip->box))), paintContent);
        } else if (const auto* opacity = std::get_if<Opacity>(&wrapped->effect)) {
            // Measured before painting, because the canvas needs to know how much the group may
            // cover. Opacity does not alter the setting, so the outer one serves. Groups that are
            // fully transparent or off the canvas are not painted.
            const Box ink = intersected(inkOf(wrapped->content, setting), canvas.area());
            if (opacity->value > 0 && !ink.isEmpty())
                canvas.translucent(opacity->value, ink, paintContent);
        } else {
            paintContent();
        }
    } else if (const Mark mark = markOf(*node, setting);
               !intersected(mark.ink(), canvas.area()).isEmpty()) {
        // Fitting to a grid moves points cell by cell, which no single Transform can express, so
        // fitted letters go to the canvas as shapes; others keep their text form.
        if (mark.text == nullptr)
            canvas.shape(mark.outline, mark.fill, mark.stroke);
        else if (setting.grid)
            mark.text->forEachOutline(
                [&](Point point) { return setting.placed(point); }, stop_,
                [&](const Outline& part) { canvas.shape(part, mark.fill, std::nullopt); });
        else if (mark.fill) // as a text always has
            canvas.text(*mark.text, setting.toImage, mark.bounds, *mark.fill);
    }
}

Box Painter::ink()
{
    // hasPixels keeps its default of true, so the measure is that of a canvas whose shapes are
    // fitted.
    return inkOf(picture_, Setting{.toImage = toImage_});
}

Box Painter::inkOf(const Picture& picture, const Setting& setting)
{
    const Node* const node = picture.node();
    if (node == nullptr)
        return {};

    if (const auto* parts = std::get_if<Overlay>(&node->kind)) {
        Box ink;
        for (const Picture& part : *parts) {
            platform::throwIfStopped(stop_);
            // The default box is the neutral start: its infinite corners give way to those of any
            // other.
            ink = united(ink, inkOf(part, setting));
        }
        return ink;
    }
    if (const auto* wrapped = std::get_if<Wrapped>(&node->kind)) {
        // Nothing shows outside the clip, so its box stands for the content, which is not walked.
        // The result may therefore be larger than the real ink, by more than the margin of 1.
        if (const auto* clip = std::get_if<Clip>(&wrapped->effect))
            return boundsOf(setting.placed(outlineOf(boxPath(clip->box)))).grown(1);
        return inkOf(wrapped->content, setting.within(wrapped->effect));
    }
    return markOf(*node, setting).ink();
}

} // namespace velmira::picture
