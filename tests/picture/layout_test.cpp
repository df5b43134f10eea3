/*
 * Checks the sides of pictures, given as least x, least y, greatest x and greatest y, for curves,
 * for styles that must not count, and for the functions that place one picture against another.
 */
#include "support/boxes.h"

#include <cmath>

namespace velmira::picture {
namespace {

using support::areNear;
using support::sidesOf;

const Picture square = shape(boxPath(centredBox(2, 2)));

TEST(Extent, IsThatOfTheCurveAndNotOfItsControlPoints)
{
    // Angles are in turns: this arc runs from 45 to 135 degrees, so its top at 1 lies beyond both
    // ends at 0.7071.
    const Picture arc = shape(arcPath({{}, 1, 0.125, 0.375}));
    EXPECT_THAT(sidesOf(arc), areNear({-0.7071068, 0.7071068, 0.7071068, 1}));
    // Half the width of a 2 by 1 ellipse turned by 45 degrees is the root of (4 + 1) / 2, or
    // 1.5811.
    EXPECT_THAT(sidesOf(shape(circle(1)).scaled(2, 1).rotated(0.125)),
                areNear({-1.5811388, -1.5811388, 1.5811388, 1.5811388}));
    // The control points reach a height of 4, the curve itself only 3 at its middle.
    EXPECT_THAT(sidesOf(shape({{}, {Curve{{0, 4}, {1, 4}, {1, 0}}}})), areNear({0, 0, 1, 3}));
    EXPECT_THAT(sidesOf(shape({{}, {Curve{{1, 6}, {2, -6}, {3, 0}}}})),
                areNear({0, -1.7320508, 3, 1.7320508}));
}

TEST(Extent, IgnoresLineWidthsGlyphsAndClips)
{
    EXPECT_THAT(sidesOf(stroked(polyline({{0, 0}, {1, 0}}), black, 5)), areNear({0, 0, 1, 0}));
    EXPECT_THAT(sidesOf(centredText("wide").translated({2, 3})), areNear({2, 3, 2, 3}));
    EXPECT_THAT(sidesOf(square.clipped({{0, 0}, {1, 1}})), areNear({-1, -1, 1, 1}));
    EXPECT_TRUE(extentOf(over(Picture(), Picture().rotated(0.1)), {}).isEmpty());
}

TEST(Extent, NeverHidesAPartThatIsNotANumber)
{
    // Both orders are tried, since a comparison with NaN is false and a plain minimum could drop
    // it from one side only.
    const Picture lost = square.translated({NAN, 0});
    EXPECT_TRUE(std::isnan(extentOf(over(square, lost), {}).width()));
    EXPECT_TRUE(std::isnan(extentOf(over(lost, square), {}).width()));
}

TEST(Layout, MovesAlongTheDirectionOnly)
{
    const Picture offset = square.translated({5, 7});
    // The spacer spans -2 to 2, so the square of width 2 goes to -4 to -2 and keeps its height of
    // 6 to 8.
    EXPECT_THAT(sidesOf(beside(spacer(4, 0), west, offset)), areNear({-4, 0, 2, 8}));
    EXPECT_THAT(sidesOf(beside({}, east, offset)), areNear({4, 6, 6, 8}));
    EXPECT_THAT(sidesOf(aligned(offset, north)), areNear({4, -2, 6, 0}));
    EXPECT_THAT(sidesOf(centred(offset)), areNear({-1, -1, 1, 1}));
}

} // namespace
} // namespace velmira::picture
