// Looking at pictures. PNG files are read by cairo, which shares no code with our encoder.
#pragma once

#include "picture/pixel_canvas.h"
#include "picture/picture.h"

#include <string>

namespace velmira::support {

using picture::Bitmap;

Bitmap readPng(const std::string& path);
void writePngWithCairo(const Bitmap& bitmap, const std::string& path);

/// Plain painting of every pixel of an image that shows the extent.
Bitmap painted(const picture::Picture& picture, const picture::Box& extent, double width);

/// The same, written as an SVG document and seen through librsvg.
Bitmap paintedAsSvg(const picture::Picture& picture, const picture::Box& extent, double width);

/// librsvg's pixels of an SVG file, as wide as given.
Bitmap svgPixels(const std::string& path, int width);

std::uint32_t pixelAt(const Bitmap& bitmap, int column, int row);

/// The pixel at a point of the picture, seen at 400 pixels to the unit.
std::uint32_t pixelAt(const picture::Picture& picture, picture::Point point);

constexpr std::uint32_t opaque(picture::Colour colour)
{
    return 0xFF000000U | colour.red * 0x10000U | colour.green * 0x100U | colour.blue;
}

/// Gives nothing if no channel of any pixel differs by more than the tolerance. Otherwise it writes
/// both images and their difference to the temporary directory, and says so.
std::string imageDifference(const Bitmap& expected, const Bitmap& actual, int tolerance = 0);

} // namespace velmira::support
