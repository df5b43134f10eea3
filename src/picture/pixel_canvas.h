// Painting pixels, with cairo.
#pragma once

#include "picture/canvas.h"

#include <cstdint>
#include <functional>
#include <stop_token>
#include <vector>

namespace velmira::picture {

/// A rectangle of pixels within an image, row by row: 0xAARRGGBB, premultiplied by alpha.
struct Bitmap {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

/// Paints the pixels that the box touches, and no others. They begin transparent.
Bitmap paintBitmap(const Box& area, const std::stop_token& stop,
                   const std::function<void(Canvas&)>& painting);

/// The smallest box of whole pixels around a box.
Box wholePixelsAround(const Box& box);

} // namespace velmira::picture
