// The picture of a caption: bold text on a black or white box.
#pragma once

#include "drawing/annotations/records.h"

namespace velmira::drawing {

/// The origin is the corner of the box that the alignment chooses. Size 0 gives the empty picture.
Picture drawCaptAnnotation(const CaptAnnotation& caption);

/// Width and height, in ems.
std::pair<double, double> captionBoxSize(std::string_view text);

/// Black or white, whichever shows the text better.
picture::Fill captionBackgroundColour(Colour textColour, double opacity);

} // namespace velmira::drawing
