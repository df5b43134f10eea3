// The sans-serif face: measuring texts, and turning them into outlines.
//
// A character that a font cannot be asked for, such as NUL, counts as U+FFFD.
#pragma once

#include "picture/outline.h"
#include "picture/style.h"

#include <map>
#include <string_view>

namespace velmira::picture {

struct TextMetrics {
    double fontHeight = 0;
    double inkHeight = 0;
    double advance = 0;
};

/// Measures at size 10 on a one-bit surface with default font options. Only ratios are of use.
TextMetrics measureText(std::string_view text, FontWeight weight);

/// Text is painted as outlines, so that it is the same in every format, at any size and angle.
class Typeface {
public:
    explicit Typeface(FontWeight weight);

    /// With an em of 1 and y upwards. The span from the first bearing to the advance, and the band
    /// from the descent to the ascent, are both centred on the origin.
    Outline centredOutline(std::string_view text);

private:
    struct Glyph {
        Outline outline;
        double bearing = 0;
        double advance = 0;
    };

    const Glyph& glyph(char32_t code);

    FontWeight weight_;
    std::map<char32_t, Glyph> glyphs_; // already lowered to their baseline
};

} // namespace velmira::picture
