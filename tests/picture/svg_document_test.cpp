/*
 * Compares SVG documents, as librsvg draws them, with the bitmaps painted from the same pictures,
 * and looks into their text. Further tests call writeSvgDocument with a painter of their own,
 * which asks for the stop at a chosen moment; after each the folder must be empty.
 */
#include "picture/svg_document.h"

#include "picture/image_file.h"
#include "picture/typeface.h"
#include "support/images.h"
#include "support/process.h"

#include <gmock/gmock.h>

#include <cmath>
#include <ranges>

namespace velmira::picture {
namespace {

using namespace support;

constexpr Colour red{255, 0, 0};
constexpr Colour blue{0, 0, 255};
const std::string stopped = "The work was asked to stop.";

struct SvgDocuments : testing::Test {
    Scratch scratch;
    std::string path = scratch / "a.svg";
    Typeface face;

    /// librsvg's pixels of the picture, written as a document that shows the extent.
    Bitmap seen(const Picture& picture, const Box& extent, int width) const
    {
        // Fixing the extent makes the document cover the same box as the bitmap it is compared
        // with, whatever the picture itself measures.
        writeImage(scratch.folder(), "a.svg", width, picture.withExtent(extent), {});
        return svgPixels(path, width);
    }
};

Outline zigzag(int points)
{
    std::vector<Point> corners;
    for (int i = 0; i < points; ++i)
        corners.push_back({1.0 * i, 1.0 * (i % 2)});
    return outlineOf(polyline(corners));
}

Picture line(std::vector<Point> points, Style style)
{
    return shape(polyline(std::move(points))).styled(style);
}

TEST_F(SvgDocuments, ShowWhatThePngShows)
{
    const std::vector<Point> sharp = {{-4, -1}, {-3, 1}, {-2, -1}, {-1, 1}, {0, -1}};
    const Style round{.lineWidth = 0.5, .lineCap = LineCap::Round, .lineJoin = LineJoin::Round};
    const Box extent = centredBox(10, 4);
    const Picture square = filled(boxPath(centredBox(2, 2)), blue);
    const std::pair<std::string_view, Picture> pictures[] = {
        {"round ends and joins", line(sharp, round)},
        {"square ends", line({{1, 0}, {4, 0}}, {.lineWidth = 0.5, .lineCap = LineCap::Square})},
        {"translucent letters that overlap",
         centredText("a\u0336b\u0336c\u0336").scaled(2).styled({.fill = Fill{red, 0.5}})},
        {"a text scaled to nothing", over(centredText("a").scaled(0), square)},
        {"a line of infinite width", over(line(sharp, {.lineWidth = INFINITY}), square)},
        {"a line that is infinitely wider than the image",
         over(line(sharp, {.lineWidth = 1e308}), square)}};
    for (const auto& [name, picture] : pictures) {
        EXPECT_EQ(imageDifference(painted(picture, extent, 400), seen(picture, extent, 400), 32),
                  "")
            << name;
        // Neither word is a number in SVG, so one that slipped through would spoil the element
        // that holds it.
        EXPECT_THAT(scratch.read("a.svg"), testing::Not(testing::ContainsRegex("inf|nan"))) << name;
    }
}

TEST_F(SvgDocuments, WriteEachGlyphOnceAndPlaceItWhereverItRecurs)
{
    const Picture texts = over(centredText("abab"), centredText("ba").translated({0, 1}),
                               centredText("a").styled({.fontWeight = FontWeight::Bold}));
    writeImage(scratch.folder(), "a.svg", 100, texts.withExtent(centredBox(4, 4)), {});
    const std::string document = scratch.read("a.svg");
    const auto count = [&](const std::string& text) {
        // Splitting at n occurrences yields n + 1 pieces, so dropping the first leaves the count.
        return std::ranges::distance(std::views::split(document, text) | std::views::drop(1));
    };
    // The seven uses are four letters of "abab", two of "ba" and the bold a, which needs an
    // outline of its own.
    EXPECT_EQ(count("<path id="), 3) << "a, b and the bold a";
    EXPECT_EQ(count("<use "), 7);
}

TEST_F(SvgDocuments, ThatAreStoppedAnywhereLeaveNoFile)
{
    // The second line has only letters of the first. Written after it, it needs no new outlines,
    // so the stop must also be noticed while known glyphs are being placed.
    const TextLine known = face.centredLine("ab", FontWeight::Normal, {});
    const TextLine again = face.centredLine("abba", FontWeight::Normal, {});
    const auto write = [](Canvas& document, const TextLine& line) {
        document.text(line, {}, line.bounds(Transform{}, {}), {});
    };
    using Painting = std::function<void(Canvas&, std::stop_source&)>;
    const std::pair<std::string_view, Painting> moments[] = {
        {"within a long path",
         [&](Canvas& document, std::stop_source& stop) {
             stop.request_stop();
             // errorOf catches the error here, so the painter returns as though all were well. The
             // write around it must then find the stop by itself, or the document would be kept.
             EXPECT_EQ(errorOf([&] { document.shape(zigzag(1000), std::nullopt, Stroke{red, 1}); }),
                       stopped);
         }},
        {"among the letters of a text",
         [&](Canvas& document, std::stop_source& stop) {
             write(document, known);
             stop.request_stop();
             EXPECT_EQ(errorOf([&] { write(document, again); }), stopped);
         }},
        {"once all is painted", [&](Canvas& document, std::stop_source& stop) {
             // No canvas call follows the request, so only a check after the painter has returned
             // can still prevent the file.
             document.shape(zigzag(3), Fill{red}, std::nullopt);
             stop.request_stop();
         }}};
    for (const auto& [moment, painting] : moments) {
        std::stop_source stop;
        EXPECT_EQ(errorOf([&] {
                      writeSvgDocument(scratch.folder(), "a.svg", 10, 10, stop.get_token(),
                                       [&](Canvas& document) { painting(document, stop); });
                  }),
                  stopped)
            << moment;
        EXPECT_EQ(scratch.names(), Texts{}) << moment;
    }
}

} // namespace
} // namespace velmira::picture
