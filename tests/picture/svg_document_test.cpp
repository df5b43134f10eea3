#include "picture/svg_document.h"

#include "picture/typeface.h"
#include "support/images.h"
#include "support/process.h"

#include <gtest/gtest.h>

namespace velmira::picture {
namespace {

using namespace support;

constexpr Colour red{255, 0, 0};
const std::string stopped = "The work was asked to stop.";

struct SvgDocuments : testing::Test {
    Scratch scratch;
    std::string path = scratch / "a.svg";
    Typeface face;
};

Outline zigzag(int points)
{
    std::vector<Point> corners;
    for (int i = 0; i < points; ++i)
        corners.push_back({1.0 * i, 1.0 * (i % 2)});
    return outlineOf(polyline(corners));
}

TEST_F(SvgDocuments, ThatAreStoppedAnywhereLeaveNoFile)
{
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
             document.shape(zigzag(3), Fill{red}, std::nullopt);
             stop.request_stop();
         }}};
    for (const auto& [moment, painting] : moments) {
        std::stop_source stop;
        EXPECT_EQ(errorOf([&] {
                      writeSvgDocument(path, 10, 10, stop.get_token(),
                                       [&](Canvas& document) { painting(document, stop); });
                  }),
                  stopped)
            << moment;
        EXPECT_EQ(scratch.names(), Texts{}) << moment;
    }
}

} // namespace
} // namespace velmira::picture
