// PNG files of one size, at a cost that goes by their ink and not by their area.
#pragma once

#include "compression/deflate.h"
#include "picture/pixel_canvas.h"

#include <stop_token>
#include <string>
#include <vector>

namespace velmira::picture {

class PngEncoder {
public:
    /// Between two rows it asks the token, since a large image takes long.
    PngEncoder(int width, int height, std::stop_token stop);

    /// The file of the image that is transparent but for the bitmap, which must lie within it.
    std::string encode(const Bitmap& ink);

private:
    void addBlankRows(int count);
    void addInkRows(const Bitmap& ink);
    std::size_t rowSize() const;

    int width_;
    int height_;
    std::stop_token stop_;
    compression::Deflater denseDeflater_;
    compression::Deflater sparseDeflater_;
    std::vector<std::string> blankSections_; // 1, 2, 4, ... blank rows, deflated when first needed

    // The image under way:
    std::string data_;
    compression::Adler32 checksum_;
};

} // namespace velmira::picture
