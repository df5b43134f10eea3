/*
 * Turns a picture into an image file by measuring its extent, deriving a framing from it and
 * handing a painter to the encoder or document that matches the name's ending. Both formats share
 * exactFraming and differ in rounding, limits and output. A PngSeries keeps one framing, encoder
 * and typeface for all its pictures, together with the last picture and its bytes, so that encode
 * can answer a repeat without painting.
 */
#include "picture/image_file.h"

#include "picture/layout.h"
#include "picture/painter.h"
#include "picture/pixel_canvas.h"
#include "picture/png_encoder.h"
#include "picture/svg_document.h"
#include "platform/files.h"
#include "platform/stop.h"

#include <fmt/core.h>

#include <cmath>
#include <stdexcept>

namespace velmira::picture {
namespace {

Framing exactFraming(const Box& extent, double width)
{
    // An empty picture has an infinite extent and is refused here too. A height of zero passes, as
    // for a level line, and the callers raise it to 1.
    if (!std::isfinite(extent.width()) || !std::isfinite(extent.height()) || extent.width() <= 0)
        throw std::runtime_error(
            "The image cannot be drawn: something in it has no finite position or size.");
    // The top left corner goes to the origin first, then the negative scale turns y downwards. An
    // extent from (-1, -1) to (3, 1) at width 400 has scale 100: (-1, 1) lands on (0, 0) and (3,
    // -1) on (400, 200).
    const double scale = width / extent.width();
    return {scaling(scale, -scale) * translation({-extent.low.x, -extent.high.y}), width,
            scale * extent.height()};
}

void requireAtMost(int longestSide, std::string_view unit, const Framing& framing)
{
    // Negated so that a side that is not a number is refused as well.
    if (!(std::max(framing.width, framing.height) <= longestSide))
        throw std::runtime_error(
            fmt::format("The image would be {:.7g} by {:.7g} {}; at most {} a side can be drawn.",
                        framing.width, framing.height, unit, longestSide));
}

void writeSvg(const platform::Folder& folder, const std::string& name, double width,
              const Picture& picture, const std::stop_token& stop)
{
    Framing framing = exactFraming(extentOf(picture, stop), width);
    framing.height = std::max(framing.height, 1.0);
    requireAtMost(4'000'000, "points", framing); // so that thousandths of a point stay exact
    Typeface typeface;
    Painter painter(picture, framing.toImage, typeface, stop);
    writeSvgDocument(folder, name, framing.width, framing.height, stop,
                     [&](Canvas& document) { painter.paint(document); });
}

} // namespace

void writeImage(const platform::Folder& folder, const std::string& name, double width,
                const Picture& picture, const std::stop_token& stop)
{
    if (name.ends_with(".png"))
        PngSeries(extentOf(picture, stop), width, stop).write(folder, name, picture);
    else if (name.ends_with(".svg"))
        writeSvg(folder, name, width, picture, stop);
    else
        throw std::invalid_argument(folder.pathOf(name) + ": no image format has this ending");
}

Framing pngFraming(const Box& extent, double width)
{
    Framing framing = exactFraming(extent, width);
    // The map to the image keeps its unrounded scale; just the sides change, each by at most half
    // a pixel unless raised to 1.
    framing.width = std::max(std::round(framing.width), 1.0);
    framing.height = std::max(std::round(framing.height), 1.0);
    requireAtMost(32767, "pixels", framing);
    return framing;
}

struct PngSeries::State {
    State(const Framing& itsFraming, std::stop_token itsStop)
        : framing(itsFraming),
          stop(std::move(itsStop)),
          encoder(static_cast<int>(framing.width), static_cast<int>(framing.height), stop)
    {}

    // The encoder is built from the framing and the token, so both must be declared before it.
    Framing framing;
    std::stop_token stop;
    PngEncoder encoder;
    Typeface typeface;
    std::optional<Picture> lastPicture;
    std::string lastFile;
};

PngSeries::PngSeries(const Box& extent, double width, const std::stop_token& stop)
    : state_(std::make_unique<State>(pngFraming(extent, width), stop))
{}

PngSeries::~PngSeries() = default;

const std::string& PngSeries::encode(const Picture& picture)
{
    auto& [framing, stop, encoder, typeface, lastPicture, lastFile] = *state_;
    if (picture != lastPicture) {
        const Box image{{}, {framing.width, framing.height}};
        Painter painter(picture, framing.toImage, typeface, stop);
        const Box ink = intersected(painter.ink(), image);
        lastFile =
            encoder.encode(paintBitmap(ink, stop, [&](Canvas& canvas) { painter.paint(canvas); }));
        // Set last, so that if painting or encoding throws, the old picture and the old bytes
        // still belong together.
        lastPicture = picture;
    }
    return lastFile;
}

void PngSeries::write(const platform::Folder& folder, const std::string& name,
                      const Picture& picture)
{
    platform::writeFile(folder, name, encode(picture));
}

} // namespace velmira::picture
