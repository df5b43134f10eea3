#include "picture/painter.h"

#include "picture/pixel_canvas.h"
#include "picture/tree.h"
#include "platform/stop.h"

#include <ranges>

namespace velmira::picture {
namespace {

constexpr double defaultLineWidth = 0.01;

Style inside(const Style& outer, Style inner)
{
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
    const double cells = (coordinate - gridOrigin) / gridStep;
    const double cell = std::floor(cells);
    return std::lerp(std::round(gridOrigin + cell * gridStep),
                     std::round(gridOrigin + (cell + 1) * gridStep), cells - cell);
}

} // namespace

/// What the pictures around a node have settled for it.
struct Painter::Setting {
    Transform toImage;
    double lineScale = std::hypot(toImage.xAxis.x, toImage.xAxis.y);
    bool hasPixels = true;
    Style style{};
    std::optional<Transform> grid{};

    Setting within(const Effect& effect) const
    {
        Setting inner = *this;
        if (const auto* transform = std::get_if<Transform>(&effect))
            inner.toImage = toImage * *transform;
        else if (const auto* innerStyle = std::get_if<Style>(&effect))
            inner.style = inside(style, *innerStyle);
        else if (std::holds_alternative<PixelFit>(effect) && hasPixels)
            inner.grid = toImage;
        return inner;
    }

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
        const double width = style.lineWidth.value_or(defaultLineWidth) * lineScale;
        if (width < 1.0 / 1024) // nothing that an image could show
            return std::nullopt;
        return Stroke{style.lineColour.value_or(black), width,
                      style.lineCap.value_or(LineCap::Butt),
                      style.lineJoin.value_or(LineJoin::Mitre)};
    }
};

/// A shape or a text, ready to be painted.
struct Painter::Mark {
    Outline outline;              // of a shape, placed
    std::optional<TextLine> text; // or of a text, before it is placed
    Box bounds;                   // of what is placed
    std::optional<Fill> fill;
    std::optional<Stroke> stroke;

    Box ink() const
    {
        if (!fill && !stroke)
            return {};
        return bounds.grown(1 + (stroke ? stroke->width * mitreLimit / 2 : 0));
    }
};

Painter::Mark Painter::markOf(const Node& leaf, const Setting& setting)
{
    if (const auto* text = std::get_if<Text>(&leaf.kind)) {
        Typeface& face = setting.style.fontWeight == FontWeight::Bold ? bold_ : normal_;
        TextLine line = face.centredLine(text->characters, stop_);
        const Box bounds = line.bounds([&](Point point) { return setting.placed(point); }, stop_);
        return {
            {}, std::move(line), bounds, setting.style.fill.value_or(Fill{black}), std::nullopt};
    }
    const Path& path = std::get<Path>(leaf.kind);
    const std::optional<Fill>& fill = setting.style.fill;
    const bool isFilled = path.isClosed && fill && fill->opacity > 0;
    Outline outline = setting.placed(outlineOf(path));
    const Box bounds = boundsOf(outline);
    return {std::move(outline), std::nullopt, bounds, isFilled ? fill : std::nullopt,
            setting.stroke()};
}

void Painter::paint(const Picture& picture, const Transform& toImage, Canvas& canvas)
{
    paint(picture, Setting{.toImage = toImage, .hasPixels = canvas.hasPixels()}, canvas);
}

void Painter::paint(const Picture& picture, const Setting& setting, Canvas& canvas)
{
    const Node* const node = picture.node();
    if (node == nullptr)
        return;

    if (const auto* parts = std::get_if<Overlay>(&node->kind)) {
        for (const Picture& part : *parts | std::views::reverse) {
            platform::throwIfStopped(stop_);
            paint(part, setting, canvas);
        }
    } else if (const auto* wrapped = std::get_if<Wrapped>(&node->kind)) {
        const auto paintContent = [&] {
            paint(wrapped->content, setting.within(wrapped->effect), canvas);
        };
        if (const auto* clip = std::get_if<Clip>(&wrapped->effect)) {
            const Outline edge = setting.placed(outlineOf(boxPath(clip->box)));
            canvas.layer(&edge, 1, paintContent);
        } else if (const auto* opacity = std::get_if<Opacity>(&wrapped->effect)) {
            // A translucent layer of pixels costs by its area, so it gets no more than its ink
            // needs. A document has no pixels to save.
            const Box ink = intersected(inkOf(wrapped->content, setting), canvas.area());
            if (opacity->value > 0 && !ink.isEmpty()) {
                const Outline edge = outlineOf(boxPath(wholePixelsAround(ink)));
                canvas.layer(canvas.hasPixels() ? &edge : nullptr, opacity->value, paintContent);
            }
        } else {
            paintContent();
        }
    } else if (const Mark mark = markOf(*node, setting);
               !intersected(mark.ink(), canvas.area()).isEmpty()) {
        if (!mark.text)
            canvas.shape(mark.outline, mark.fill, mark.stroke);
        else if (setting.grid)
            mark.text->forEachOutline(
                [&](Point point) { return setting.placed(point); }, stop_,
                [&](const Outline& part) { canvas.shape(part, mark.fill, std::nullopt); });
        else if (mark.fill) // as a text always has
            canvas.text(*mark.text, setting.toImage, *mark.fill);
    }
}

Box Painter::inkOf(const Picture& picture, const Transform& toImage)
{
    return inkOf(picture, Setting{.toImage = toImage});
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
            ink = united(ink, inkOf(part, setting));
        }
        return ink;
    }
    if (const auto* wrapped = std::get_if<Wrapped>(&node->kind)) {
        if (const auto* clip = std::get_if<Clip>(&wrapped->effect))
            return boundsOf(setting.placed(outlineOf(boxPath(clip->box)))).grown(1);
        return inkOf(wrapped->content, setting.within(wrapped->effect));
    }
    return markOf(*node, setting).ink();
}

} // namespace velmira::picture
