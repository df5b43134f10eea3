// The colours of the map.
#pragma once

#include "drawing/vocabulary.h"

namespace velmira::drawing::palette {

// Red, green and blue from 0 to 255. The names and values are those of the CSS named colours, so a
// changed value would no longer match its name.
inline constexpr Colour aliceBlue{240, 248, 255};
inline constexpr Colour blanchedAlmond{255, 235, 205};
inline constexpr Colour blue{0, 0, 255};
inline constexpr Colour burlywood{222, 184, 135};
inline constexpr Colour chartreuse{127, 255, 0};
inline constexpr Colour chocolate{210, 105, 30};
inline constexpr Colour coral{255, 127, 80};
inline constexpr Colour darkGoldenrod{184, 134, 11};
// Lighter than gray, despite its name: 169 against 128, with dimGray darker still at 105.
inline constexpr Colour darkGray{169, 169, 169};
inline constexpr Colour darkGreen{0, 100, 0};
inline constexpr Colour darkSlateGray{47, 79, 79};
inline constexpr Colour darkTurquoise{0, 206, 209};
// Also the colour of tarmac in surfaceColour, so pieces that name it directly match tarmac roads.
// A change here affects both.
inline constexpr Colour dimGray{105, 105, 105};
inline constexpr Colour dodgerBlue{30, 144, 255};
inline constexpr Colour firebrick{178, 34, 34};
inline constexpr Colour forestGreen{34, 139, 34};
inline constexpr Colour gray{128, 128, 128};
inline constexpr Colour hotPink{255, 105, 180};
inline constexpr Colour indianRed{205, 92, 92};
inline constexpr Colour lawnGreen{124, 252, 0};
inline constexpr Colour lightCoral{240, 128, 128};
inline constexpr Colour lightGray{211, 211, 211};
inline constexpr Colour lightGreen{144, 238, 144};
inline constexpr Colour lime{0, 255, 0};
inline constexpr Colour limeGreen{50, 205, 50};
inline constexpr Colour midnightBlue{25, 25, 112};
inline constexpr Colour navajoWhite{255, 222, 173};
inline constexpr Colour orangeRed{255, 69, 0};
inline constexpr Colour orchid{218, 112, 214};
inline constexpr Colour peru{205, 133, 63};
inline constexpr Colour red{255, 0, 0};
inline constexpr Colour sandyBrown{244, 164, 96};
inline constexpr Colour sienna{160, 82, 45};
inline constexpr Colour tomato{255, 99, 71};
inline constexpr Colour violet{238, 130, 238};
inline constexpr Colour whiteSmoke{245, 245, 245};
inline constexpr Colour yellow{255, 255, 0};
inline constexpr Colour yellowGreen{154, 205, 50};

// Lets the road pictures take a surface instead of a colour. It is constexpr, so it can also be
// used in constant expressions.
constexpr Colour surfaceColour(ElementSurface surface)
{
    switch (surface) {
    case ElementSurface::Tarmac: return dimGray;
    case ElementSurface::Dirt: return peru;
    case ElementSurface::Ice: return aliceBlue;
    }
    // Reached only by a value outside the three cases, which is undefined behaviour. A new surface
    // needs its own case above; there is no default colour.
    std::unreachable();
}

} // namespace velmira::drawing::palette
