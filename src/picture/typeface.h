// The sans-serif face, in either weight: measuring texts, and turning them into outlines.
//
// A character that a font cannot be asked for, such as NUL, counts as U+FFFD.
#pragma once

#include "picture/style.h"
#include "picture/text_line.h"

#include <map>
#include <stop_token>
#include <string_view>
#include <utility>

namespace velmira::picture {

struct TextMetrics {
    double fontHeight = 0;
    double inkHeight = 0;
    double advance = 0;
};

/// Measures at size 10 on a one-bit surface with default font options. Only ratios are of use.
TextMetrics measureText(std::string_view text, FontWeight weight);

/// Text is painted as outlines, so that it is the same in every format, at any size and angle.
/// The typeface keeps each glyph that it has made.
class Typeface {
public:
    TextLine centredLine(std::string_view text, FontWeight weight, const std::stop_token& stop);

private:
    const Glyph& glyph(FontWeight weight, char32_t code);

    std::map<std::pair<FontWeight, char32_t>, Glyph> glyphs_;
};

} // namespace velmira::picture
