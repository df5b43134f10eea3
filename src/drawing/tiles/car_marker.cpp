/*
 * Builds the uncoloured parts once, on the first call, and adds the colour on each call; a static
 * that included the colour would keep the first one.
 */
#include "drawing/tiles/car_marker.h"

#include "drawing/tiles/palette.h"

namespace velmira::drawing {

Picture carMarkerShape(Colour colour)
{
    using picture::Fill;
    // Only the corners at +x are rounded, which marks the front.
    static const Picture body =
        shape(roundedBox(centredBox(0.5, 0.3), {.topRight = 0.1, .bottomRight = 0.1}));
    static const Picture roof = shape(roundedBox(centredBox(0.25, 0.25), {0.05, 0.05, 0.05, 0.05}))
                                    .styled({.fill = Fill{palette::gray}});
    static const Picture cabin =
        over(block(centredBox(0.1, 0.25), palette::darkSlateGray), roof).translated({-0.03125, 0});
    return over(cabin, body.styled({.fill = Fill{colour}}));
}

} // namespace velmira::drawing
