/*
 * Renders the example track, variants of it and tracks found in replays into a scratch directory,
 * then checks the result by its pixels, its log, its state or its error text. Most tests change
 * the fixture's parameters and call image(), which renders a PNG and reads it back, or render()
 * where the path or the failure matters. Parameters, state and log persist between renders within
 * one test, so the order of assignments counts. SVG output is turned into pixels by outside
 * programs and held against the PNG of the same map. The replay tests build byte strings whose
 * length and one header word decide where the track starts.
 */
#include "drawing/tiles/palette.h"
#include "drawing/traces/trace_annotation.h"
#include "picture/layout.h"
#include "picture/painter.h"
#include "picture/png_encoder.h"
#include "picture/svg_document.h"
#include "render/rendering.h"
#include "render/replay.h"
#include "support/dumps.h"
#include "track/track_file.h"

#include <functional>
#include <set>

namespace velmira::render {
namespace {

using namespace drawing;
using namespace support;
using testing::MatchesRegex;

using Map = Rendering;

std::pair<int, int> sizeOf(const Bitmap& bitmap)
{
    return {bitmap.width, bitmap.height};
}

TEST_F(Map, ComesWithItsTrackStateAndLog)
{
    state.renderCount = 4;
    // Just the last extension is dropped from the file name, so A.B.trk gives the track name A.B.
    const auto info =
        renderFromTrackFile(scratch.write("A.B.trk", track.bytes), parameters, state, log, {});

    EXPECT_EQ(info->postRenderHorizon, track::Horizon::Country);
    EXPECT_EQ(info->postRenderTrackName, "A.B");
    EXPECT_EQ(info->postRenderTrackData, track.bytes);
    EXPECT_EQ(info->postRenderImagePath, scratch / "velmira-map.png");
    EXPECT_EQ(info->postRenderFlipbookPath, std::nullopt);
    EXPECT_EQ(state.renderCount, 5);
    // MatchesRegex must match the whole log, so a warning before or after this one line would fail
    // the test too.
    EXPECT_THAT(log, MatchesRegex("Rendering time \\(core \\+ output writing\\): [0-9]+ms\\.\r\n"));

    parameters.outputType = OutputType::PDF;
    EXPECT_EQ(errorOf([&] { render(); }), "Unsupported output format.");
}

TEST_F(Map, IsAsWideAsItsBoundsAndAsTallAsItsContents)
{
    // Each tile takes 32 pixels and the grid indices add a border of 32 on every side: 30 * 32 +
    // 64 = 1024.
    EXPECT_EQ(sizeOf(image()), std::pair(1024, 1024));
    // Tile bounds include both ends, so 10 to 12 are three columns and 3 to 3 is one row: 3 * 32 +
    // 64 = 160 wide and 32 + 64 = 96 high.
    parameters.xTileBounds = {10, 12};
    parameters.yTileBounds = {3, 3};
    const Bitmap labelled = image();
    EXPECT_EQ(sizeOf(labelled), std::pair(160, 96));
    // Behind the border of 32 pixels, 48 is the middle of the first tile in both directions, while
    // column 31 is the last of the border and must stay transparent.
    EXPECT_EQ(pixelAt(labelled, 48, 48), opaque({255, 255, 0})) << "the start arrow";
    EXPECT_EQ(pixelAt(labelled, 31, 48), 0) << "the road is cut off";

    parameters.drawGridIndices = false;
    EXPECT_EQ(sizeOf(image()), std::pair(96, 32));
    // The width stays at 96 although the segments need more room. The map is scaled down instead,
    // so the height halves from 32 to 16.
    const Bitmap shrunk = image("Seg @10 3.5 ^0 *6 #red Seg @10 3.5 ^0 *6 #blue");
    EXPECT_EQ(sizeOf(shrunk), std::pair(96, 16));
    EXPECT_EQ(pixelAt(shrunk, 90, 8), opaque({255, 0, 0}));
}

TEST_F(Map, HasNoHairlinesAtAnyTileSize)
{
    // Lines and labels would add colours of their own, and the count below needs an image of one
    // colour.
    parameters.drawGridLines = parameters.drawGridIndices = false;
    for (const auto& [terrain, colour] : {std::pair{'\0', palette::forestGreen},
                                          {'\1', palette::dodgerBlue},
                                          {'\6', palette::lightGreen}}) {
        track.bytes = std::string(901, '\0') + std::string(901, terrain);
        // These sizes put tile edges between pixels: at 21.5, thirty tiles fill 645 whole pixels,
        // but the first inner edge falls in the middle of a pixel. If two neighbours each covered
        // half of it with blending, the background would show through and the count would fall
        // short.
        for (const double tileSize : {21.5, 8.25, 13.37}) {
            parameters.tileSize = tileSize;
            const std::vector<std::uint32_t> pixels = image().pixels;
            EXPECT_EQ(std::ranges::count(pixels, opaque(colour)), pixels.size()) << tileSize;
        }
    }
}

TEST_F(Map, OfTheExampleHasRoadsThatJoinInEveryPreset)
{
    // Pixels are compared with exact colours, so a blended pixel at the side of a road is in
    // neither set and cannot fail the check.
    const std::set<std::uint32_t> roads = {opaque(palette::dimGray), opaque(palette::gray),
                                           opaque(palette::peru)};
    const std::set<std::uint32_t> ground = {opaque(palette::forestGreen),
                                            opaque(palette::dodgerBlue)};
    for (const auto& preset : {defaultRenderingParameters, widerTrackParameters,
                               slopingRampsParameters, traditionalParameters}) {
        parameters = preset;
        // Assigning the preset replaced the fixture's output directory as well, so it has to be
        // set again before rendering.
        parameters.outputDirectory = scratch.folder();
        parameters.drawGridLines = parameters.drawGridIndices = false;
        state = {};
        const Bitmap map = image();

        int roadPixels = 0;
        // Takes the two pixels that face each other across a tile edge, and fails if one is road
        // and the other bare ground, which means that a road stops or shifts at the edge. Only the
        // first pixel is counted, so a road that crosses is not counted twice.
        const auto check = [&](std::uint32_t a, std::uint32_t b) {
            roadPixels += roads.contains(a) ? 1 : 0;
            return !(roads.contains(a) && ground.contains(b))
                   && !(roads.contains(b) && ground.contains(a));
        };
        // Visits the 29 inner edges, at 32 to 928, along their whole length of 960 pixels, first
        // as vertical and then as horizontal edges.
        for (int edge = 32; edge < 960; edge += 32) {
            for (int along = 0; along < 960; ++along) {
                ASSERT_TRUE(check(pixelAt(map, edge - 1, along), pixelAt(map, edge, along))
                            && check(pixelAt(map, along, edge - 1), pixelAt(map, along, edge)))
                    << "on edge " << edge / 32 << " at " << along / 32.0;
            }
        }
        // Without roads on the edges every check above would pass, so a minimum shows that there
        // was something to compare.
        EXPECT_GT(roadPixels, 300);
    }
}

TEST_F(Map, AsSvgShowsWhatThePngShows)
{
    const std::string annotations =
        R"(Trace :"lap.dat" #red ~0 9 {Car $50 "{{GAMETIME}}" {$70 ^20}} Split 1 @13 3 ^N *1 )"
        R"(Seg @5 5 ^30 *3 "a segment" {$50 #navy} Car @20 20 #blue $40 *2 "hello" {^-30 'W})";
    parameters.bridgeHeight = 0.25;
    const Bitmap png = image(annotations);
    parameters.outputType = OutputType::SVG;
    const std::string svg = render(annotations).postRenderImagePath;

    const std::string document = scratch.read("velmira-map.svg");
    EXPECT_THAT(document,
                testing::HasSubstr(R"(width="1024pt" height="1024pt" viewBox="0 0 1024 1024")"));
    EXPECT_EQ(imageDifference(png, svgPixels(svg, 1024), 64), "");

    // With --noout, xmllint prints nothing but complaints, so a well-formed document leaves an
    // Outcome like a new one.
    EXPECT_EQ(run({"xmllint", "--noout", svg}), Outcome{}) << "well-formed";
    // The render count in the state has gone up since the first SVG, so equal bytes also show that
    // it does not leak into the document.
    render(annotations);
    EXPECT_EQ(scratch.read("velmira-map.svg"), document) << "the same bytes again";
}

TEST_F(Map, AsSvgShowsInAnEditorWhatThePngShowsAlsoOnceTheEditorHasSavedIt)
{
    const char* turned =
        R"(Car @9 4 ^30 "30° 12.5" {^30} Car @11 3.5 #red "-45° 0123456789" {^-45})"
        R"( Car @12 4 #cyan "1° 2° 3° 4°" {^135 *0.3})";
    const std::tuple<double, TileBounds, TileBounds, const char*> maps[] = {
        {128, {8, 12}, {3, 3}, R"(Car @11.5 3.5 "Zoomed caption")"}, {32, {6, 12}, {2, 5}, turned}};
    for (const auto& [tileSize, x, y, annotations] : maps) {
        parameters.tileSize = tileSize;
        parameters.xTileBounds = x;
        parameters.yTileBounds = y;
        // The previous round left the type at SVG, and image() can read nothing but a PNG.
        parameters.outputType = OutputType::PNG;
        const Bitmap png = image(annotations);
        parameters.outputType = OutputType::SVG;
        const std::string svg = render(annotations).postRenderImagePath;
        const std::string saved = scratch / "saved.svg";
        saveInEditor(svg, saved);
        // The document cannot fit the corners of the map to pixels, as the PNG does.
        const int corners = 2;
        // The file as rendered and the copy saved by the editor must both look like the PNG, so a
        // construct that the editor rewrites wrongly when saving shows up in the second round.
        for (const std::string& document : {svg, saved})
            EXPECT_EQ(imageDifference(png, svgPixelsInEditor(document, png.width), 128, corners),
                      "")
                << annotations << " in " << document;
    }
}

TEST_F(Map, SurvivesAnnotationsOfAnySize)
{
    // The first list must render although its numbers are huge, tiny or, like 1e999, beyond a
    // double. The second must end in an error about the image. A car at x 1e300 belongs to the
    // first, as the width is fixed by the bounds and the map shrinks to fit, but a car at y 1e30
    // would make the image far too tall.
    for (const OutputType type : {OutputType::PNG, OutputType::SVG}) {
        parameters.outputType = type;
        for (const char* text :
             {R"(Car @1 1 *1e30 "a")", R"(Car @1 1 "a"{*1e30})", "Car @1e300 1",
              R"(Car @1 1 *1e-320 $1e999 ^1e30 "a"{*1e-30 $-5})", R"(Car @1 1 "\NUL\xFFFF")"})
            EXPECT_EQ(errorOf([&] { render(text); }), "(no error)") << text;
        for (const char* text :
             {"Car @1e999 1", "Car @1 1 ^1e999", "Seg @1 1 ^0 *1e999", "Car @1 1e30"})
            EXPECT_THAT(errorOf([&] { render(text); }), testing::StartsWith("The image ")) << text;
    }
}

TEST_F(Map, StopsAtEveryLongStepOnceAsked)
{
    using namespace annotation_language;
    const std::string lap = "Trace :\"" + scratch.write("lap", "0 0 0 0 0 0\n") + "\" ~0 1 {Car}";
    // The inputs of the later steps are made before the stop is requested and with empty tokens,
    // which never report a stop. Thus each step below can be stopped only by its own work.
    const TraceOverlays cars{{{0, defaultCarAnnotation}, {0, defaultCarAnnotation}}};
    const Picture picture = drawTraceOverlays(cars, {});
    picture::Typeface face;
    const picture::TextLine letter = face.centredLine("a", picture::FontWeight::Bold, {});
    stop.request_stop();
    const std::stop_token asked = stop.get_token();

    const std::pair<std::string_view, std::function<void()>> steps[] = {
        {"reading annotations", [&] { readAnnotationDefinitions(lap, parameters, log, asked); }},
        {"reading a flipbook", [&] { readAnimationDefinitions(lap, parameters, log, asked); }},
        {"reading a lap", [&] { readTraceRows("0 0 0 0 0 0\n", "lap", asked); }},
        {"drawing cars", [&] { drawTraceOverlays(cars, asked); }},
        {"measuring", [&] { extentOf(picture, asked); }},
        {"finding the ink", [&] { picture::Painter(picture, {}, face, asked).ink(); }},
        {"painting",
         [&] {
             // The bitmap itself gets an empty token, so the stop has to come from the painter. In
             // the step that fills a text it is the other way round: the bitmap gets the token and
             // the measuring does not.
             picture::paintBitmap({{0, 0}, {1, 1}}, {}, [&](picture::Canvas& canvas) {
                 picture::Painter(picture, {}, face, asked).paint(canvas);
             });
         }},
        {"painting an SVG",
         [&] {
             picture::writeSvgDocument(
                 scratch.folder(), "a.svg", 1, 1, {}, [&](picture::Canvas& document) {
                     picture::Painter(picture, {}, face, asked).paint(document);
                 });
         }},
        {"laying out a text", [&] { face.centredLine("a", picture::FontWeight::Bold, asked); }},
        {"measuring a text", [&] { letter.bounds(picture::Transform{}, asked); }},
        {"filling a text",
         [&] {
             picture::paintBitmap({{0, 0}, {1, 1}}, asked, [&](picture::Canvas& canvas) {
                 canvas.text(letter, {}, letter.bounds(picture::Transform{}, {}), {});
             });
         }},
        {"encoding", [&] { picture::PngEncoder(1, 1, asked).encode({0, 0, 1, 1, {0}}); }},
        {"rendering a PNG", [&] { renderTrackMap(track, parameters, state, log, asked); }},
        {"rendering an SVG", [&] {
             // This changes the parameters for good, so the step has to stay behind the one that
             // renders a PNG.
             parameters.outputType = OutputType::SVG;
             renderTrackMap(track, parameters, state, log, asked);
         }}};
    for (const auto& [step, action] : steps)
        EXPECT_EQ(errorOf(action), "The work was asked to stop.") << step;
    // Only the lap written above may remain, so a stopped step must not leave a partial image or
    // document behind.
    EXPECT_EQ(scratch.names(), Texts{"lap"});
}

// A replay of zeros but for the 16-bit word at offset 22. The length must be at least 24, or
// putLittleEndian() throws.
std::string replayOf(std::size_t length, std::uint16_t lastHeaderWord)
{
    std::string replay(length, '\0');
    putLittleEndian(replay, 22, lastHeaderWord);
    return replay;
}

TEST(Replay, HasItsTrackWhereItsLengthSays)
{
    // A track takes 1802 bytes. It starts at 24 if the length is exactly 24 + 1802 plus the word,
    // as in 2098 = 1826 + 272, and otherwise at 26. With length 1828 and word 5 the sum is 1831,
    // so the offset is 26, and the 1802 bytes left just hold a track; with 1827 and word 0 one
    // byte is lacking.
    const std::tuple<std::size_t, std::uint16_t, std::size_t, bool> cases[] = {
        {1826, 0, 24, true}, {1827, 1, 24, true},     {1827, 0, 26, false},
        {1828, 5, 26, true}, {2098, 272, 24, true},   {1825, 0, 26, false},
        {24, 0, 26, false},  {67361, 65535, 24, true}};
    for (const auto& [length, word, offset, hasTrack] : cases) {
        EXPECT_EQ(replayTrackOffset(replayOf(length, word)), offset) << length;
        EXPECT_EQ(replayHasTrackData(replayOf(length, word)), hasTrack) << length;
    }
    // The name starts at offset 13 and has one byte per character, so E9 has to come out as the
    // two bytes of é in UTF-8. No track is needed to read it.
    EXPECT_EQ(replayNameAndTrack(std::string(13, '\0') + "caf\xE9").first, "café");
}

TEST_F(Map, OfAReplayTakesItsNameAndTrackFromInside)
{
    const auto fromReplay = [&](const std::string& path) {
        return renderFromReplayFile(path, parameters, state, log, {});
    };
    const auto example = fromReplay(examplePath("SUNDAY.RPL"));
    EXPECT_EQ(std::pair(example->postRenderTrackName, example->postRenderTrackData),
              std::pair(track.name, track.bytes));
    // This failure comes back as a value in the result, not as an exception.
    EXPECT_EQ(fromReplay(scratch.write("empty.RPL", "")).error(), "No track data in RPL file.");

    // The length does not fit the word 65535, neither now nor after the file has grown, so the
    // track is read from offset 26.
    const std::string huge = scratch.write("huge.RPL", replayOf(26, 65535) + track.bytes);
    // Stretches the file to 64 GiB, as a hole that takes hardly any disk space where the file
    // system supports it. Reading the file whole would exhaust the memory, and the zeros behind
    // the track must not end up in its data.
    ASSERT_EQ(truncate(huge.c_str(), 1LL << 36), 0);
    EXPECT_EQ(fromReplay(huge)->postRenderTrackData, track.bytes);
}

} // namespace
} // namespace velmira::render
