/*
 * Paints small pictures and compares single pixels, then writes whole image files and reads them
 * back. The file tests share a scratch folder that is new for each test, so a refused or stopped
 * image can be shown to leave nothing there. Pixels are held as alpha, red, green and blue, with
 * the colours already multiplied by the alpha.
 */
#include "picture/image_file.h"
#include "picture/layout.h"
#include "support/images.h"
#include "support/process.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <thread>

namespace velmira::picture {
namespace {

using namespace std::literals;
using namespace support;

constexpr Colour red{255, 0, 0};
constexpr Colour blue{0, 0, 255};
const Path square = boxPath(centredBox(2, 2));

TEST(Painting, AnInnerStyleStaysAndTheFirstPictureIsOnTop)
{
    EXPECT_EQ(pixelAt(filled(square, red).styled({.fill = Fill{blue}}), {}), opaque(red));
    // The upper square has no style of its own and paints nothing, so the red shows through. In
    // the next check the outer style fills it blue and it covers the red, which keeps its own
    // colour.
    EXPECT_EQ(pixelAt(over(shape(square), filled(square, red)), {}), opaque(red));
    EXPECT_EQ(pixelAt(over(shape(square), filled(square, red)).styled({.fill = Fill{blue}}), {}),
              opaque(blue));
    EXPECT_EQ(pixelAt(centredText("■"), {}), opaque(black));
    EXPECT_EQ(pixelAt(centredText("■").styled({.fill = Fill{red}}), {}), opaque(red));
}

TEST(Painting, TransformationsLeaveLineWidthsAlone)
{
    // Half the width is 0.1, hence red at 0.09 and nothing at 0.11. Had the tenfold scaling
    // reached the width, the line would extend to 1 on either side after the quarter turn.
    const Picture line = stroked(polyline({{-1, 0}, {1, 0}}), red, 0.2).scaled(1, 10).rotated(0.25);
    EXPECT_EQ(pixelAt(line, {0.09, 0}), opaque(red));
    EXPECT_EQ(pixelAt(line, {0.11, 0}), 0);
    EXPECT_EQ(pixelAt(line, {0, 1.01}), 0) << "a butt end";
}

TEST(Painting, OpacityAppliesToTheWholeAndClipsMoveAlong)
{
    // The two squares merge first, red hiding blue, and then fade as one: 0.2 of 255 is 0x33 for
    // both alpha and red. Fading each by itself would let some blue through.
    EXPECT_EQ(pixelAt(over(filled(square, red), filled(square, blue)).withOpacity(0.2), {}),
              0x33330000);
    // The clip keeps x from -1 to 0 and moves with the square to 4 to 5, so 5.1 is inside the
    // square but outside the clip.
    const Picture half = filled(square, red).clipped({{-1, -1}, {0, 1}}).translated({5, 0});
    EXPECT_EQ(pixelAt(half, {4.9, 0}), opaque(red));
    EXPECT_EQ(pixelAt(half, {5.1, 0}), 0);
}

TEST(Painting, ShapesFarLargerThanTheImageKeepTheirCourse)
{
    // The line rises by 1 in 4 and so passes through (8, 2). At 2.1 the distance from it is about
    // 0.097, more than half its width of 0.05.
    const Picture line = stroked(polyline({{-4e6, -1e6}, {4e6, 1e6}}), red, 0.1);
    EXPECT_EQ(pixelAt(line, {8, 2}), opaque(red));
    EXPECT_EQ(pixelAt(line, {8, 2.1}), 0);
    EXPECT_EQ(pixelAt(filled(circle(1e30), blue), {}), opaque(blue));
}

TEST(Painting, ALongLineKeepsEveryJoin)
{
    std::vector<Point> zigzag;
    for (int i = 0; i < 600; ++i)
        zigzag.push_back({1.0 * i, 1.0 * (i % 2)});
    // At 10 pixels a unit, y = 1 lies at row 10 and y = 0 at row 20. Rows 8 and 21 are therefore
    // just beyond the corners, where the segments alone leave a gap that only a join fills. The
    // first and last points have no join and are left out.
    const Bitmap image = painted(stroked(polyline(zigzag), red, 0.6), {{0, -1}, {600, 2}}, 6000);
    for (int i = 1; i < 599; ++i)
        ASSERT_EQ(pixelAt(image, 10 * i, i % 2 == 1 ? 8 : 21), opaque(red)) << "the mitre at " << i;
}

TEST(Painting, StopsBetweenThePiecesOfALongLine)
{
    std::vector<Point> zigzag;
    for (int i = 0; i < 1000; ++i)
        zigzag.push_back({1.0 * i, 1.0 * (i % 2)});
    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(errorOf([&] {
                  // The stop is asked for before the painting begins, and the whole line is a
                  // single call to the canvas.
                  paintBitmap({{0, 0}, {10, 10}}, stop.get_token(), [&](Canvas& canvas) {
                      canvas.shape(outlineOf(polyline(zigzag)), std::nullopt, Stroke{red, 1});
                  });
              }),
              "The work was asked to stop.");
}

TEST(Painting, AnOddTextSpoilsNothingElse)
{
    for (const std::string& text :
         {"a\0b"s, "\xFF\xFE"s, "\uFFFF\uFDD0"s, "\n\t"s, repeated("W", 20000)}) {
        // The red square lies on top, so the pixel can differ from red only if the text upset the
        // painting around it.
        const Picture both = over(filled(square, red), centredText(text).scaled(1e5));
        EXPECT_EQ(pixelAt(both, {}), opaque(red));
    }
}

struct ImageFiles : testing::Test {
    Scratch scratch;
    std::string png = scratch / "image.png";
};

TEST_F(ImageFiles, HoldExactlyThePixelsOfPlainPainting)
{
    const Picture ink = over(centredText("a long caption").rotated(0.07).withOpacity(0.3),
                             stroked(polyline({{-1, 0}, {1, 0.2}, {-1, 0.4}}), blue, 0.25));
    // 301 pixels for 30 units make a scale that is not whole, so edges fall within pixels.
    const Box extent = centredBox(30, 20);
    // One series writes all the pictures, so anything it carries over from the last image would
    // show in the next. The list repeats a picture, moves it partly and wholly out of the extent,
    // enlarges it, and begins and ends with an empty one.
    PngSeries series(extent, 301, {});
    for (const Picture& picture :
         {Picture(), ink, ink, ink.translated({15, 10}), ink.translated({-15, -10.3}),
          ink.translated({50, 0}), ink.scaled(9), over(ink, ink.translated({1, 9})), Picture()}) {
        series.write(scratch.folder(), "image.png", picture);
        EXPECT_EQ(imageDifference(painted(picture, extent, 301), readPng(png)), "");
        EXPECT_EQ(run({"pngcheck", "-q", png}), Outcome{});
    }
}

TEST_F(ImageFiles, RoundToWholePixelsAndAtLeastOne)
{
    // The rows follow from the width of 10.6 before it is rounded: 0.98 gives 10.388 and so 10
    // rows, where 11 columns would have given 10.78 and so 11. A height of 0.001 gives 0.0106,
    // which is raised to 1.
    for (const auto& [height, rows] : {std::pair{1.0, 11}, {0.98, 10}, {0.001, 1}}) {
        writeImage(scratch.folder(), "image.png", 10.6, filled(boxPath(centredBox(1, height)), red),
                   {});
        const Bitmap image = readPng(png);
        EXPECT_EQ(std::pair(image.width, image.height), std::pair(11, rows));
    }
}

TEST_F(ImageFiles, ThatCannotBeAreRefusedBeforeAnyIsWritten)
{
    const std::string notFinite =
        "The image cannot be drawn: something in it has no finite position or size.";
    // The Folder object outlives its directory, so writing there has to fail when the file is
    // created.
    const platform::Folder gone = scratch.folder().makeNumbered("gone", 1);
    scratch.folder().remove("gone1");
    const auto error = [&](const char* name, const Picture& picture,
                           const platform::Folder* folder = nullptr) {
        return errorOf([&] {
            writeImage(folder != nullptr ? *folder : scratch.folder(), name, 100, picture, {});
        });
    };
    EXPECT_EQ(error("a.png", shape(square).translated({INFINITY, 0})), notFinite);
    EXPECT_EQ(error("a.svg", shape(square).rotated(NAN)), notFinite);
    // At a width of 100 this is one pixel a unit, which puts the height one above the limit.
    EXPECT_EQ(error("a.png", spacer(100, 32768)),
              "The image would be 100 by 32768 pixels; at most 32767 a side can be drawn.");
    EXPECT_EQ(error("a.svg", spacer(1, 1e30)),
              "The image would be 100 by 1e+32 points; at most 4000000 a side can be drawn.");
    EXPECT_EQ(error("a.png", shape(square), &gone),
              scratch / "gone1/a.png: cannot create: No such file or directory");
    EXPECT_EQ(scratch.names(), Texts{});
}

TEST_F(ImageFiles, ThatAreStoppedWhileBeingWrittenLeaveNothingBehind)
{
    std::vector<Picture> squares;
    // i / 500 is a whole division and gives the row, so the squares fill 600 rows of 500.
    for (int i = 0; i < 300'000; ++i)
        squares.push_back(filled(square, red).translated({i % 500 * 3.0, i / 500 * 3.0}));
    const Picture many = overlay(std::move(squares));
    std::stop_source stop;
    std::jthread stopper([&] {
        // Once some of the document has gone to its draft, the rest is still being painted.
        eventually([&] {
            std::error_code missing;
            // With the error code, a draft that does not exist yet is a reason to look again and
            // not an exception in the thread.
            const auto size = std::filesystem::file_size(scratch / ".velmira-draft-0", missing);
            return !missing && size > 0;
        });
        stop.request_stop();
    });
    EXPECT_EQ(
        errorOf([&] { writeImage(scratch.folder(), "image.svg", 1000, many, stop.get_token()); }),
        "The work was asked to stop.");
    // The draft would be listed too, since names does not leave out names that begin with a dot.
    EXPECT_EQ(scratch.names(), Texts{});
}

} // namespace
} // namespace velmira::picture
