/*
 * Measures in this process, by CPU time, what maps, annotations and flipbooks cost. Whole renders
 * go through renderExample, while readingAndPainting times the annotations alone. The yardstick is
 * either cairo writing pixels of the same kind or the same work at a tenth of its size, which
 * growsLinearly compares. Inputs are written to a scratch folder that lives as long as the
 * measurement, because the texts name their lap files only by path.
 */
#include "benchmark.h"

#include "annotation_language/readers.h"
#include "render/render_run.h"
#include "support/images.h"
#include "support/scratch.h"

#include <fmt/core.h>

#include <random>

namespace velmira::bench {
namespace {

using namespace annotation_language;
using namespace drawing;
using support::Scratch;

constexpr Box labelledMap{{-1, -1}, {31, 31}};

// State and log are new in each call, so no render starts from what an earlier one left in them. A
// failed render throws at value() and never counts as a quick one.
PostRenderInfo renderExample(const RenderingParameters& parameters)
{
    RenderingState state;
    RenderLog log;
    return render::renderFromTrackFile(support::examplePath("LAKESIDE.TRK"), parameters, state, log,
                                       {})
        .value();
}

// A log with anything in it is an error here, since definitions reported there could be lacking
// from the result and make the timed work smaller than its label says.
auto definitions(auto reader, const std::string& text)
{
    RenderLog log;
    auto result = reader(text, {}, log, {});
    if (!log.empty())
        throw std::runtime_error(log);
    return result;
}

/// Without the map, whose constant cost would flatter the ratio.
Work readingAndPainting(const std::string& text)
{
    // The text is captured by value because the returned work outlives the string it was made
    // from.
    return [text] {
        std::vector<Picture> pictures;
        for (const RenderedAnnotation& annotation : definitions(readAnnotationDefinitions, text))
            pictures.push_back(annotation.renderedPicture);
        const Picture all = overlay(std::move(pictures));
        support::painted(all, united(extentOf(all, {}), labelledMap), 1024);
    };
}

// The three kinds take turns, and the same three numbers fill each. For i = 29 the third kind is
// used with 3, 1 and 29, giving "Split 29 @3 1 ^N *1".
std::string mixedDefinitions(int count)
{
    constexpr std::array kinds{R"(Car @{} {} ^30 #red $80 "car {}")",
                               R"(Seg @{} {} ^45 *1 "{}" {{$50}})", "Split {2} @{0} {1} ^N *1"};
    std::string text;
    for (int i = 0; i < count; ++i)
        text += fmt::format(fmt::runtime(kinds.at(static_cast<std::size_t>(i % 3))), i % 26,
                            i / 26 % 28, i % 100)
                + '\n';
    return text;
}

// The large work is ten times the small one, so linear growth gives a ratio near 10 and the target
// of 12 leaves a fifth on top. Quadratic growth would give about 100.
void growsLinearly(int runs, std::string_view large, const Work& much, std::string_view small,
                   const Work& little)
{
    const auto [longer, shorter] = race(runs, cpuTime, much, little);
    ratioAtMost(12, "ms", {large, longer}, {small, shorter});
}

} // namespace

void measureMaps()
{
    heading("The example map, from its file to the finished PNG (CPU time)");
    const Scratch scratch;
    const RenderingParameters parameters{.outputDirectory = scratch.folder()};
    // Cairo gets the pixels of our own finished map, so both files hold the same picture.
    const support::Bitmap pixels = support::readPng(renderExample(parameters).postRenderImagePath);

    const auto [ours, cairos] = race(
        25, cpuTime, [&] { renderExample(parameters); },
        [&] { support::writePngWithCairo(pixels, scratch / "cairo.png"); });
    ratioAtMost(1, "ms", {"the whole render", ours}, {"cairo_surface_write_to_png alone", cairos});
    // Reads what the race has left in the scratch folder, so it has to run after it.
    const auto kilobytes = [&](const char* name) {
        return static_cast<double>(scratch.read(name).size()) / 1000;
    };
    ratioAtMost(1.5, "kB", {"its file", kilobytes("velmira-map.png")},
                {"cairo's file", kilobytes("cairo.png")});
}

void measureAnnotations()
{
    heading("Reading and drawing ten times as much (CPU time)");
    growsLinearly(5, "20,000 definitions", readingAndPainting(mixedDefinitions(20'000)),
                  "2,000 definitions", readingAndPainting(mixedDefinitions(2'000)));

    const Scratch scratch;
    const auto lap = [&](std::size_t rows) {
        const std::string path = scratch.write(std::to_string(rows), lapOf(rows));
        return readingAndPainting("Trace :\"" + path + R"(" ~0 1 {Car "{{GAMETIME}}"})");
    };
    growsLinearly(7, "a lap of 65,530 rows, with a car each second", lap(65'530),
                  "one of 6,553 rows", lap(6'553));

    const auto scribble = [&](int rows) {
        std::mt19937 random;
        std::string text;
        for (; rows > 0; --rows)
            text += fmt::format("{} 0 {} 0 0 0\n", random() % (3 << 16), random() % (3 << 16));
        // The length of the text serves as the file name, which keeps the two scribbles apart:
        // both files must exist when the race begins.
        return readingAndPainting("Trace :\"" + scratch.write(std::to_string(text.size()), text)
                                  + '"');
    };
    growsLinearly(3, "a scribble of 65,530 rows", scribble(65'530), "one of 6,553 rows",
                  scribble(6'553));
}

void measureFlipbooks()
{
    heading("A flipbook of 2,400 frames at 1024 by 1024, archive included (CPU time)");
    const Scratch scratch;
    const auto parametersFor = [&](std::size_t rows) {
        const std::string text = movingCarOn(scratch.write("lap", lapOf(rows)));
        return RenderingParameters{.flipbookDefinitions =
                                       definitions(readAnimationDefinitions, text),
                                   .outputDirectory = scratch.folder()};
    };
    // The definitions are read before the race, so reading their text is not part of the time per
    // frame.
    const RenderingParameters twoMinutes = parametersFor(2400);
    const FrameList frames = mergedFlipbookFrames(twoMinutes.flipbookDefinitions);
    const auto everyFortiethPlainly = [&] {
        for (std::size_t i = 0; i < frames.count; i += 40)
            support::writePngWithCairo(support::painted(frames.frame(i), labelledMap, 1024),
                                       scratch / "plain.png");
    };
    const auto [ours, plain] =
        race(3, cpuTime, [&] { renderExample(twoMinutes); }, everyFortiethPlainly);
    // With 2,400 frames the plain loop writes numbers 0, 40 and so on to 2,360, which makes 60
    // frames; each side is divided by its own count.
    ratioAtLeast(50, "ms", {"a frame", ours / 2400},
                 {"a full frame written by cairo (every 40th)", plain / 60});

    const RenderingParameters longer = parametersFor(24'000);
    growsLinearly(
        2, "24,000 frames", [&] { renderExample(longer); }, "2,400 frames",
        [&] { renderExample(twoMinutes); });
}

} // namespace velmira::bench
