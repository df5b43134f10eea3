/*
 * Builds a caption from centred text laid over a box of matching size, then aligns, scales and
 * turns it. The box is measured in ems, so one scaling by the caption's size fits both text and
 * box.
 */
#include "drawing/annotations/caption.h"

#include "picture/typeface.h"

namespace velmira::drawing {

using picture::Fill;
using picture::FontWeight;

Picture drawCaptAnnotation(const CaptAnnotation& caption)
{
    if (caption._captAnnSize == 0)
        return {};

    const auto [width, height] = captionBoxSize(caption._captAnnText);
    const Fill background =
        captionBackgroundColour(caption._captAnnColour, caption._captAnnBgOpacity);
    const Picture box =
        shape(boxPath(centredBox(width, height))).styled({.fill = background, .lineWidth = 0});
    const Picture text =
        picture::centredText(caption._captAnnText)
            .styled({.fill = Fill{caption._captAnnColour}, .fontWeight = FontWeight::Bold});

    const Picture fromCorner = over(text, box).translated({width / 2, height / 2});
    // Scaling and turning come after the alignment, so they leave the chosen corner on the origin.
    // Turns are counted in whole circles: 90 degrees become 0.25.
    return aligned(fromCorner, -directionVector(caption._captAnnAlignment))
        .scaled(caption._captAnnSize)
        .rotated(caption._captAnnAngle / 360);
}

std::pair<double, double> captionBoxSize(std::string_view text)
{
    if (text.empty())
        return {0, 0};
    const auto [fontHeight, inkHeight, advance] = measureText(text, FontWeight::Bold);
    // With font height 1000, ink height 700 and advance 900, the box is 2 wide and 1.4 high.
    return {(advance + inkHeight) / (0.8 * fontHeight), 2 * inkHeight / fontHeight};
}

Fill captionBackgroundColour(Colour textColour, double opacity)
{
    const auto [least, most] = std::minmax({textColour.red, textColour.green, textColour.blue});
    const double value = most / 255.0;
    const bool isSaturated = most - least > 0.25 * most;
    // A grey of 150 has value 0.59 and gets black; a pure red of 150 is saturated and gets white.
    const bool isLight = value > 0.65 || (value > 0.55 && !isSaturated);
    return {isLight ? picture::black : picture::white, opacity};
}

} // namespace velmira::drawing
