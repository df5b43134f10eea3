// Walks a picture and paints it, or finds out where it would leave ink.
#pragma once

#include "picture/canvas.h"
#include "picture/picture.h"
#include "picture/typeface.h"

#include <stop_token>

namespace velmira::picture {

/// The transformations here take a picture's units to the image's, and scale uniformly. A large
/// picture takes long to walk, so the painter asks the token at every part.
class Painter {
public:
    explicit Painter(std::stop_token stop) : stop_(std::move(stop)) {}

    void paint(const Picture& picture, const Transform& toImage, Canvas& canvas);

    /// A box around all the ink, which reaches beyond the extent by line widths and glyphs.
    Box inkOf(const Picture& picture, const Transform& toImage);

private:
    struct Setting;
    struct Mark;

    void paint(const Picture& picture, const Setting& setting, Canvas& canvas);
    Box inkOf(const Picture& picture, const Setting& setting);
    Mark markOf(const Node& leaf, const Setting& setting);

    std::stop_token stop_;
    Typeface normal_{FontWeight::Normal};
    Typeface bold_{FontWeight::Bold};
};

} // namespace velmira::picture
