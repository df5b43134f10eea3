/*
 * Checks the text forms, operations and pictures of annotations. Operations are judged by value:
 * results are compared as whole structures, so a change to a field beyond the expected one fails
 * too. Pictures are judged by their extent and by single pixels. Expected boxes are built from
 * captionBoxSize, so they follow the font's measures instead of fixing them.
 */
#include "drawing/annotations/operations.h"
#include "support/boxes.h"
#include "support/images.h"

namespace velmira::drawing {
namespace {

using namespace support;
using enum CardinalDirection;

constexpr Colour red{255, 0, 0};
constexpr Colour blue{0, 0, 255};

// A segment has a length but no size to scale, and a split annotation keeps a colour without
// offering the colour operations. Breaking either rule stops the build.
static_assert(ResizableAnnotation<CarAnnotation> && !ResizableAnnotation<SegAnnotation>);
static_assert(IsAnnotation<SplitAnnotation> && !ColourAnnotation<SplitAnnotation>);

TEST(Records, HaveTextForms)
{
    EXPECT_EQ(
        text::show(defaultSplitAnnotation),
        "SplitAnnotation {_splAnnColour = Colour 1.0 1.0 0.0, _splAnnPosition = (1,1), "
        "_splAnnDirection = N, _splAnnLength = 1, _splAnnIndex = 1, _splAnnCaptBgOpacity = 1.0, "
        "_splAnnCaptAlignment = N}");
    // A precedence of 11 puts the record in brackets. The setter takes a function from the old
    // caption to the new one, and the quotation mark must come out escaped.
    EXPECT_EQ(
        text::showPrec(11, segAnnCaption([](auto c) { return captAnnText("a\"", c); }, {})),
        "(SegAnnotation {_segAnnColour = Colour 1.0 1.0 0.0, _segAnnColourIsProtected = False, "
        "_segAnnPosition = (0.0,0.0), _segAnnAngle = 0.0, _segAnnLength = 1.0, _segAnnCaption = "
        "CaptAnnotation {_captAnnPosition = (0.0,0.0), _captAnnColour = Colour 1.0 1.0 0.0, "
        "_captAnnColourIsProtected = False, _captAnnBgOpacity = 0.0, _captAnnAlignment = E, "
        R"(_captAnnAngle = 0.0, _captAnnSize = 0.4, _captAnnText = "a\""}}))");
}

TEST(Directions, AreReadAsWholeWords)
{
    EXPECT_EQ(readPrecCardinalDirection(" (( W )) "), W);
    for (const char* text : {"", "n", "NE", "N1", "N N", "(N", "()"})
        EXPECT_THROW(readPrecCardinalDirection(text), std::invalid_argument) << text;
}

TEST(Operations, ChangeOnlyTheirOwnField)
{
    const CarAnnotation car{._carAnnPosition = {3, 4}, ._carAnnAngle = 350};
    // The angle is a plain sum, 350 + 20 = 370, not brought back below 360.
    EXPECT_EQ(scaleAnnotation(4, rotateAnnotation(20, translateAnnotation({0.5, -1}, car))),
              (CarAnnotation{._carAnnPosition = {3.5, 3}, ._carAnnAngle = 370, ._carAnnSize = 2}));
}

TEST(Operations, RespectTheProtectionOfEachColour)
{
    // Applying a colour also protects it, so the later blue is ignored. Imposing overrides the
    // protection, and setting leaves the colour unprotected.
    const CarAnnotation redCar = applyAnnColour(red, defaultCarAnnotation);
    EXPECT_EQ(applyAnnColour(blue, redCar), redCar);
    EXPECT_EQ(annColour(imposeAnnColour(blue, redCar)), blue);
    EXPECT_FALSE(annColourIsProtected(setAnnColour(red, defaultSegAnnotation)));

    // The car keeps its protected red while its caption, still unprotected, turns blue and becomes
    // protected. A second deep application then changes nothing.
    const CarAnnotation deep = applyAnnColourDeep(blue, redCar);
    EXPECT_EQ(deep, carAnnCaption(imposeAnnColour(blue, defaultCaptAnnotation), redCar));
    EXPECT_EQ(applyAnnColourDeep(red, deep), deep);
}

TEST(Captions, HangFromTheCornerThatTheirAlignmentChooses)
{
    const auto [w, h] = captionBoxSize("Text");
    const auto sides = [](CardinalDirection alignment, double angle, double size) {
        return sidesOf(drawCaptAnnotation({._captAnnAlignment = alignment,
                                           ._captAnnAngle = angle,
                                           ._captAnnSize = size,
                                           ._captAnnText = "Text"}));
    };
    // The quarter turn below swaps width and height, which would go unnoticed if the two were
    // equal.
    ASSERT_GT(w, h);
    EXPECT_THAT(sides(N, 0, 1), areNear({0, 0, w, h}));
    EXPECT_THAT(sides(W, 0, 2), areNear({-2 * w, 0, 0, 2 * h}));
    EXPECT_THAT(sides(S, 0, 1), areNear({0, -h, w, 0}));
    // A quarter turn takes the box from 0..w by 0..h to -h..0 by 0..w. The size of -1 below moves
    // it to the opposite quadrant.
    EXPECT_THAT(sides(E, 90, 1), areNear({-h, 0, 0, w}));
    EXPECT_THAT(sides(E, 0, -1), areNear({-w, -h, 0, 0}));
    EXPECT_EQ(captionBoxSize("  ").second, 0);
}

TEST(Captions, ShowTheirTextInTheMiddleOfTheirBox)
{
    const auto [w, h] = captionBoxSize("■");
    const Picture caption = drawCaptAnnotation(
        {._captAnnColour = red, ._captAnnBgOpacity = 0.2, ._captAnnSize = 1, ._captAnnText = "■"});
    EXPECT_EQ(pixelAt(caption, {w / 2, h / 2}), opaque(red));
    // The point lies near the corner, where only the background shows: 0.2 of 255 is 51, or 0x33,
    // in the alpha byte.
    EXPECT_EQ(pixelAt(caption, {0.02, 0.02}), 0x33000000);
}

TEST(Captions, GetTheBackgroundThatShowsThemBetter)
{
    // The lists pin the threshold from both sides: red 166 gets black and 165 white, grey 141
    // black and 140 white.
    for (const Colour light : {Colour{0, 0, 255}, {166, 0, 0}, {150, 150, 150}, {141, 141, 141}})
        EXPECT_EQ(captionBackgroundColour(light, 1).colour, picture::black);
    for (const Colour dark : {Colour{150, 100, 100}, {165, 0, 0}, {140, 140, 140}, {0, 0, 0}})
        EXPECT_EQ(captionBackgroundColour(dark, 1).colour, picture::white);
}

TEST(Markers, CarryTheirCaptionsUprightAndUnscaled)
{
    const auto [w, h] = captionBoxSize("12");
    const CaptAnnotation caption{._captAnnSize = 1, ._captAnnText = "12"};

    const CarAnnotation car{._carAnnPosition = {10, 20},
                            ._carAnnAngle = 90,
                            ._carAnnSize = 2,
                            ._carAnnCaption = caption};
    // The car of size 2 is 2 long and 1.2 wide, here turned upright. Its caption starts at the
    // front, (10, 21), and adds w and h neither turned nor doubled.
    EXPECT_THAT(sidesOf(drawCarAnnotation(car)), areNear({9.4, 19, 10 + w, 21 + h}));
    EXPECT_THAT(sidesOf(drawSegAnnotation({._segAnnLength = -3, ._segAnnCaption = caption})),
                areNear({-3, 0, w, h}));
    EXPECT_THAT(sidesOf(drawSplitAnnotation({._splAnnDirection = S,
                                             ._splAnnLength = 2,
                                             ._splAnnIndex = 12,
                                             ._splAnnCaptAlignment = S})),
                areNear({1, -1 - 0.75 * h, 1 + 0.75 * w, 1}));

    EXPECT_TRUE(drawCarAnnotation(carAnnSize(0, car)).isEmpty());
    EXPECT_THAT(sidesOf(drawCarAnnotation(carAnnCaption(captAnnSize(0, caption), car))),
                areNear({9.4, 19, 10.6, 21}));
}

TEST(Markers, ACarsOpacityLeavesItsCaptionAlone)
{
    const Picture car = drawCarAnnotation(
        {._carAnnOpacity = 0, ._carAnnCaption = {._captAnnBgOpacity = 1, ._captAnnText = "Text"}});
    EXPECT_EQ(pixelAt(car, {}), 0);
    EXPECT_EQ(pixelAt(car, {0.27, 0.02}), opaque(picture::black));
}

} // namespace
} // namespace velmira::drawing
