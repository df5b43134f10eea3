/*
 * Checks how trace files become rows, rows become laps with cars, and laps become stills or
 * flipbook frames. The made-up lap moves one tile in each frame, so a car's x tells its frame. On
 * that ground stillFrames and carPositions turn overlays and pictures back into frame numbers.
 */
#include "drawing/traces/trace_flipbook.h"
#include "support/images.h"

#include <gtest/gtest.h>

namespace velmira::drawing {
namespace {

using Frames = std::vector<std::int32_t>;

TEST(TraceFile, TakesAnyLineEndAndNeedsNoSeparators)
{
    // Positions are divided by 65536 and angles scaled by 360 / 1024, the first with 90 added: 256
    // gives 90 + 90 = 180. A minus sign alone parts two numbers, and a row may end in CR LF, CR or
    // LF.
    const auto rows = readTraceRows(
        " 65536 131072\t-65536 256 -512 01024 \r\n4294967295-0-3-4-5-6\r0 0 0 0 0 0\n", "lap", {});
    ASSERT_TRUE(rows) << rows.error();
    EXPECT_EQ(*rows, (std::vector<TraceRow>{
                         {{1, 2, -1}, {180, -180, 360}},
                         {{-1.0 / 65536, 0, -3.0 / 65536}, {88.59375, -1.7578125, -2.109375}},
                         {{0, 0, 0}, {90, 0, 0}}}));
    EXPECT_EQ(readTraceRows("", "lap", {}), std::vector<TraceRow>{});
}

TEST(TraceFile, ReadsPositionsAsSigned32BitWords)
{
    // Only 2147483648 to 4294967295 are taken as negative, by subtracting 4294967296: 3000000000
    // gives -1294967296 / 65536 = -19759.6328125. Numbers outside 32 bits stay as written, so
    // 4294967296 gives 65536.
    const auto rows = readTraceRows("4294967295 0 0 0 0 0\n"
                                    "0 4294967295 0 0 0 0\n"
                                    "0 0 4294967295 0 0 0\n"
                                    "2147483647 2147483648 4294967296 0 0 0\n"
                                    "-2147483649 -1 3000000000 0 0 0\n",
                                    "lap", {});
    ASSERT_TRUE(rows) << rows.error();
    const double below = -1.0 / 65536;
    const std::vector<Triple> expected{{below, 0, 0},
                                       {0, below, 0},
                                       {0, 0, below},
                                       {32768 + below, -32768, 65536},
                                       {-32768 + below, below, -19759.6328125}};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ((*rows)[i].position, expected[i]) << "row " << i;
}

TEST(TraceFile, SaysWhereAndWhyItStops)
{
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {"1 2 3 4 5 6\r\n\r\n", "2, column 1):\nunexpected '\\n'\nexpecting end of input or an integer"},
        {"1 2 3 4 5 6\rx",      "1, column 13):\nunexpected 'x'\nexpecting end of input or an integer"},
        {"1 2 3 4 5\n",         "1, column 10):\nunexpected \"\\n\"\nexpecting digit or an integer"},
        {"0\t0\t0\tx",          "1, column 25):\nunexpected \"x\"\nexpecting an integer"},
        {"1 2 3 4 5 6 7\n",     "1, column 13):\nunexpected \"7\""},
        {"1 2 3 4 5 6",         "1, column 12):\nunexpected end of input\nexpecting digit"},
        {"1 2 3 4 5 6\n ",      "2, column 2):\nunexpected end of input\nexpecting \"-\" or digit"},
        {"1 - 2",               "1, column 4):\nunexpected \" \"\nexpecting digit"},
    };
    // clang-format on
    for (const auto& [text, report] : cases) {
        const auto rows = readTraceRows(text, "a/lap.dat", {});
        ASSERT_FALSE(rows) << text;
        EXPECT_EQ(rows.error(), std::string("\"a/lap.dat\" (line ") + report);
    }
}

/// A lap that moves one tile east in each frame.
TraceAnnotation lap(int frames, TraceOverlays overlays, bool sampleAnimatedCar = false)
{
    std::vector<TraceRow> rows;
    for (double x = 0; x < frames; ++x)
        rows.push_back({{x, 0, 0}, {}});
    return makeTraceAnnotation(sampleAnimatedCar, rows, {._traceAnnOverlays = std::move(overlays)});
}

Frames stillFrames(const TraceAnnotation& trace)
{
    Frames frames;
    for (const auto& [frame, car] : trace._traceAnnOverlays._traceOverlayCars) {
        EXPECT_EQ(car._carAnnPosition.x, frame);
        frames.push_back(frame);
    }
    return frames;
}

TEST(Traces, KeepTheCarsThatLieOnTheLap)
{
    // Cars off the lap, at -20 and 100, are dropped and the rest sorted. Sampled cars follow them;
    // a start before the lap becomes 0, giving 0, 40 and 80.
    const TraceOverlays overlays{{{50}, {-20}, {10}, {100}}, {-30, 40}};
    EXPECT_EQ(stillFrames(lap(100, overlays)), (Frames{10, 50}));
    EXPECT_EQ(stillFrames(lap(100, overlays, true)), (Frames{10, 50, 0, 40, 80}));
    // The next sample after 5 lies beyond 32 bits, so the list must end there rather than wrap.
    EXPECT_EQ(stillFrames(lap(100, {{}, {5, INT32_MAX}}, true)), Frames{5});
    EXPECT_EQ(stillFrames(lap(100, {{}, {5, -1}}, true)), Frames{});
    EXPECT_TRUE(drawTraceAnnotation(lap(0, overlays, true), {}).isEmpty());
}

TEST(Traces, PlaceSizeAndCaptionTheirCars)
{
    const TracePoint point{1234, {3, 4}, 2, 45};
    // The placeholder counts only as the whole text; with a blank before it, it stays as written.
    // At 20 frames a second, frame 1234 is 61.7 seconds.
    for (const auto& [written, shown] : {std::pair{"{{GAMETIME}}", "1:01.70"},
                                         {"{{FRAMENUMBER}}", "1234"},
                                         {" {{GAMETIME}}", " {{GAMETIME}}"}}) {
        EXPECT_EQ(placeCarOnTracePoint(point, {._carAnnCaption = {._captAnnText = written}}),
                  (CarAnnotation{._carAnnPosition = {3, 4},
                                 ._carAnnAngle = 45,
                                 ._carAnnSize = 0.75,
                                 ._carAnnCaption = {._captAnnText = shown}}));
    }
}

TEST(GameTime, ShowsMinutesOnlyWhenThereAreAny)
{
    for (auto [frame, text] :
         {std::pair{0, "00.00"}, {1199, "59.95"}, {1200, "1:00.00"}, {72000, "60:00.00"}})
        EXPECT_EQ(gameTimeText(frame), text);
}

/// The tile on which each frame's leftmost car stands; -1 for an empty frame.
Frames carPositions(const FrameList& frames)
{
    Frames positions;
    for (std::size_t index = 0; index < frames.count; ++index) {
        const Box extent = extentOf(frames.frame(index), {});
        // A car less than a tile long starts under half a tile left of its middle, so adding 0.5
        // and truncating gives its tile: 3.75 gives 4.
        positions.push_back(extent.isEmpty() ? -1 : static_cast<int>(extent.low.x + 0.5));
    }
    return positions;
}

TEST(Flipbooks, HoldTheCarBetweenItsSteps)
{
    const auto positions = [](std::int32_t start, std::int32_t step) {
        return carPositions(flipbookFrames(lap(7, {{}, {start, step}})));
    };
    EXPECT_EQ(positions(2, 3), (Frames{-1, -1, 2, 2, 2, 5, 5}));
    // The step counts by its size, and a start before the lap still sets the rhythm: -2 + 3 = 1,
    // then 4. Frame 0 stays empty, as no car has stood on the lap yet.
    EXPECT_EQ(positions(-2, -3), (Frames{-1, 1, 1, 1, 4, 4, 4}));
    EXPECT_EQ(positions(INT32_MIN, -1), (Frames{0, 1, 2, 3, 4, 5, 6}));
    // A start past the lap gives seven empty frames, but a step of 0 gives no frames at all.
    EXPECT_EQ(positions(INT32_MAX, 1), Frames(7, -1));
    EXPECT_EQ(positions(0, 0), Frames{});
}

TEST(Flipbooks, MergeToTheLongestWithTheFirstOnTop)
{
    constexpr Colour red{255, 0, 0};
    const SomeFlipbook shorter = toFlipbook(applyAnnColourDeep(red, lap(2, {{}, {0, 1}})));
    const SomeFlipbook longer = toFlipbook(lap(4, {{}, {0, 1}}));
    const SomeFlipbook merged =
        appendFlipbooks(appendFlipbooks(shorter, emptyFlipbook(), {}), longer, {});

    // The shorter flipbook holds its last frame, so its car stays leftmost on tile 1 while the
    // longer one goes on to 2 and 3.
    EXPECT_EQ(carPositions(flipbookFrames(merged)), (Frames{0, 1, 1, 1}));
    EXPECT_EQ(support::pixelAt(flipbookFrames(merged).frame(0), {0.2, 0}), support::opaque(red));
    EXPECT_EQ(support::pixelAt(flipbookBackdrop(merged, {}), {0.5, 0}), support::opaque(red));
    EXPECT_EQ(support::pixelAt(flipbookBackdrop(merged, {}), {2.5, 0}),
              support::opaque(defaultTraceColour));
    // A merge that nested once for each flipbook could run out of stack at this number.
    EXPECT_EQ(carPositions(mergedFlipbookFrames(std::vector(20000, shorter))), (Frames{0, 1}));
}

} // namespace
} // namespace velmira::drawing
