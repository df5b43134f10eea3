// Looking at pictures. PNG files are read by cairo, which shares no code with our encoder.
#pragma once

#include "picture/picture.h"
#include "picture/pixel_canvas.h"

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

/// The same seen through Inkscape, an editor. An editor names each element that has no id, and so
/// may see a document otherwise than a viewer.
Bitmap svgPixelsInEditor(const std::string& path, int width);

/// Has Inkscape open the SVG file and save it under the other path, as its own.
void saveInEditor(const std::string& path, const std::string& savedPath);

std::uint32_t pixelAt(const Bitmap& bitmap, int column, int row);

/// The pixel at a point of the picture, seen at 400 pixels to the unit.
std::uint32_t pixelAt(const picture::Picture& picture, picture::Point point);

constexpr std::uint32_t opaque(picture::Colour colour)
{
    return 0xFF000000U | colour.red * 0x10000U | colour.green * 0x100U | colour.blue;
}

/// Gives nothing if no channel of any pixel differs by more than the tolerance, but in as many
/// pixels as allowed. Otherwise it writes both images and their difference to the temporary
/// directory, and says so.
std::string imageDifference(const Bitmap& expected, const Bitmap& actual, int tolerance = 0,
                            int allowed = 0);

} // namespace velmira::support
