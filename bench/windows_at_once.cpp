#include "benchmark.h"

#include "support/client.h"
#include "support/remote_page.h"
#include "support/scratch.h"

#include <fmt/core.h>

#include <algorithm>
#include <limits>
#include <span>
#include <thread>

namespace velmira::bench {
namespace {

using namespace support;

/// As many cores as a player's machine is taken to have.
constexpr const char* sixCores = "0-5";

struct Draw {
    std::string_view name;
    std::string_view format;
    std::string tileSize;
    DrawTexts texts;
    double linuxTarget = 1.3; // four at once against one alone
    double windowsTarget = 1.5;
};

/// Windows take a slash for a backslash, which the annotation language would read as an escape.
using Spelling = std::string (*)(const std::string&);

std::vector<Draw> largeDraws(const Scratch& scratch, Spelling spelled)
{
    const std::string forty = spelled(scratch.write("forty", lapOf(40'000)));
    const std::string cars = repeated("Trace :\"" + forty + "\" ! ~0 0.05 {Car}\n", 4);
    const std::string lap = spelled(scratch.write("2400", lapOf(2'400)));
    const std::string twenty = spelled(scratch.write("twenty", lapOf(20'000)));
    const std::string captioned = "Trace :\"" + twenty + R"(" ! ~0 0.05 {Car "{{GAMETIME}}"})";
    return {{"the PNG of 160,000 cars, 8 pixels per tile", "PNG", "8", {.annotations = cars}},
            {"the SVG of 160,000 cars, 32 points per tile", "SVG", "32", {.annotations = cars}},
            {"a captioned flipbook of 2,400 frames", "PNG", "32", {.flipbook = movingCarOn(lap)}},
            {"the PNG of 20,000 captioned cars, 8 pixels per tile",
             "PNG",
             "8",
             {.annotations = captioned}}};
}

std::unique_ptr<RemotePage> pageFor(const WebProgram& program, const Draw& draw)
{
    auto page = std::make_unique<RemotePage>(program.port);
    page->chooseFormat(draw.format);
    page->typeTileSize(draw.tileSize);
    return page;
}

void requireSuccess(const std::string& log)
{
    if (!log.contains("Rendering time") || log.contains("Error"))
        throw std::runtime_error(log);
}

/// The time from the first click to the last log, in milliseconds, of pages that draw at once. Each
/// page is answered on a thread of its own, as a browser answers its tabs.
double elapsedAtOnce(std::span<const std::unique_ptr<RemotePage>> pages, const DrawTexts& texts)
{
    std::vector<std::string> logs(pages.size());
    const double start = wallTime();
    {
        std::vector<std::jthread> answering;
        for (std::size_t page = 0; page < pages.size(); ++page)
            answering.emplace_back([&, page] { logs[page] = pages[page]->draw(texts); });
    }
    const double elapsed = wallTime() - start;
    std::ranges::for_each(logs, requireSuccess);
    return elapsed;
}

/// Four windows that draw the same at once, against one alone, in a program held to six cores.
void measureFourAtOnce(const Texts& command, const std::string& examples, Spelling spelled,
                       double Draw::* target)
{
    const Scratch scratch;
    const WebProgram program(command, examples);
    const Client listening(program.port);
    const long threads = program.process.statusFigure("Threads");
    const double atStart = idleMegabytes(program);
    for (const Draw& draw : largeDraws(scratch, spelled)) {
        std::vector<std::unique_ptr<RemotePage>> pages;
        for (int page = 0; page < 4; ++page)
            pages.push_back(pageFor(program, draw));
        // The fastest of two each way, taken in turns so that both meet the same disturbances.
        double alone = std::numeric_limits<double>::max();
        double atOnce = alone;
        for (int round = 0; round < 2; ++round) {
            alone = std::min(alone, elapsedAtOnce(std::span(pages).first(1), draw.texts));
            atOnce = std::min(atOnce, elapsedAtOnce(pages, draw.texts));
        }
        fmt::print("  {}\n", draw.name);
        ratioAtMost(draw.*target, "ms", {"    four windows at once, to the last", atOnce},
                    {"    one window alone", alone});
    }
    eventually([&] { return program.process.statusFigure("Threads") == threads; });
    figureAtMost(20, "MB",
                 {"  more than at the start, at rest with all those pages closed",
                  idleMegabytes(program) - atStart});
}

/// A small draw in one window just as a large one ends in another, against the small one alone.
void measureSmallAfterLarge(const Texts& command, const std::string& examples, Spelling spelled)
{
    const Scratch scratch;
    const WebProgram program(command, examples);
    const Draw large = largeDraws(scratch, spelled).front();
    const auto largePage = pageFor(program, large);
    RemotePage small(program.port);
    const auto smallDraw = [&] {
        const double start = wallTime();
        requireSuccess(small.draw({}));
        return wallTime() - start;
    };
    smallDraw(); // so that both start warm
    double alone = std::numeric_limits<double>::max();
    double after = alone;
    for (int round = 0; round < 3; ++round) {
        alone = std::min(alone, smallDraw());
        requireSuccess(largePage->draw(large.texts));
        after = std::min(after, smallDraw());
    }
    ratioAtMost(1.2, "ms", {"a small draw as soon as the large one has ended", after},
                {"a small draw alone", alone});
}

std::string asOnThisSystem(const std::string& path)
{
    return path;
}

std::string asOnWindows(const std::string& path)
{
    return "Z:" + path;
}

} // namespace

void measureWindowsAtOnce()
{
    heading("Four windows that draw at once, held to six cores (time from click to log)");
    const Texts linux{"taskset", "-c", sixCores, webProgram};
    measureFourAtOnce(linux, examplePath(""), asOnThisSystem, &Draw::linuxTarget);
    heading("A small draw in another window as soon as the PNG of 160,000 cars has ended");
    measureSmallAfterLarge(linux, examplePath(""), asOnThisSystem);

    const char* const folder =
        std::getenv("VELMIRA_WINDOWS_PROGRAMS");        // NOLINT(concurrency-mt-unsafe)
    const char* const wine = std::getenv("WINELOADER"); // NOLINT(concurrency-mt-unsafe)
    heading("The same by the 32-bit Windows program under Wine");
    if (folder == nullptr || wine == nullptr) {
        fmt::print("  Not measured: 32-bit Wine does not run here.\n");
        return;
    }
    const Texts windows{"taskset", "-c", sixCores, wine, std::string(folder) + "/velmira-web.exe"};
    measureFourAtOnce(windows, asOnWindows(examplePath("")), asOnWindows, &Draw::windowsTarget);
    measureSmallAfterLarge(windows, asOnWindows(examplePath("")), asOnWindows);
}

} // namespace velmira::bench
