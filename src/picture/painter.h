// Walks a picture and paints it, or finds out where it would leave ink.
#pragma once

#include "picture/canvas.h"
#include "picture/picture.h"
#include "picture/typeface.h"

#include <map>
#include <stop_token>
#include <utility>

namespace velmira::picture {

struct Text;

/// One draw of a picture. Its transformation takes the picture's units to the image's, and scales
/// uniformly. A text is laid out once in a draw, however often the draw walks it. A large picture
/// takes long to walk, so the painter asks the token at every part.
class Painter {
public:
    /// The typeface must outlive the painter.
    Painter(Picture picture, const Transform& toImage, Typeface& typeface, std::stop_token stop);

    /// A box around all the ink, which reaches beyond the extent by line widths and glyphs.
    Box ink();

    void paint(Canvas& canvas);

private:
    struct Setting;
    struct Mark;

    void paint(const Picture& picture, const Setting& setting, Canvas& canvas);
    Box inkOf(const Picture& picture, const Setting& setting);
    Mark markOf(const Node& leaf, const Setting& setting);

    Picture picture_;
    Transform toImage_;
    Typeface& typeface_;
    std::stop_token stop_;
    std::map<std::pair<const Text*, FontWeight>, TextLine> lines_; // laid out so far
};

} // namespace velmira::picture
