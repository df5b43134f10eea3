/*
 * Measures the web program from outside: it starts the program, drives it through remote pages and
 * reads its time and memory from the system's figures for that process. Peak memory covers a
 * process's whole life, so a peak that is to belong to one draw needs a program of its own. Waits
 * for work to stop compare the thread count with one taken before the work began. Closing a page
 * means destroying its RemotePage, so the scopes and resets below are part of what is measured.
 */
#include "benchmark.h"

#include "render/render_run.h"
#include "support/remote_page.h"

#include <fmt/core.h>

#include <array>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <limits>
#include <set>

namespace velmira::bench {
namespace {

namespace fs = std::filesystem;
using namespace support;

// Reads the CPU clock of another process, which leaves out whatever this one spends on driving it.
// Only differences between two readings are used.
double cpuTimeOf(const Process& process)
{
    clockid_t clock{};
    timespec time{};
    clock_getcpuclockid(process.id(), &clock);
    clock_gettime(clock, &time);
    return 1e3 * static_cast<double>(time.tv_sec) + 1e-6 * static_cast<double>(time.tv_nsec);
}

// The status figures for memory are in KiB, so 100,000 becomes 102.4 MB. VmRSS is what the process
// holds now; VmHWM is the most it has held since it started and does not fall again.
double megabytes(const Process& process, const std::string& figure)
{
    return static_cast<double>(process.statusFigure(figure)) * 1024 / 1e6;
}

// A draw that failed early would look like a fast one that needs little memory, so anything but a
// finished log without errors ends the measurement.
void draw(RemotePage& page, const DrawTexts& texts)
{
    if (const std::string log = page.draw(texts);
        !log.contains("Rendering time") || log.contains("Error"))
        throw std::runtime_error(log);
}

} // namespace

double idleMegabytes(const WebProgram& program)
{
    std::this_thread::sleep_for(std::chrono::seconds(3));
    return megabytes(program.process, "VmRSS");
}

void measurePage()
{
    heading("5,000 draws through the page, each with its image fetched");
    const WebProgram program;
    RemotePage page(program.port);
    Client client(program.port);
    // The image address is read from the page after the draw, so that the fetch follows whatever
    // address that draw has set.
    const auto drawAndFetch = [&] {
        draw(page, {});
        client.get(page.attribute("track-map", "src"));
    };

    const Scratch scratch;
    const drawing::RenderingParameters parameters{.outputDirectory = scratch.folder()};
    // One state serves all the bare renders, where renderExample in the drawing measurements makes
    // a new one for each.
    drawing::RenderingState state;
    constexpr int comparedDraws = 500;
    double elapsed = 0;
    double bare = 0;
    const double start = cpuTimeOf(program.process);
    for (int i = 0; i < comparedDraws; ++i) {
        // Only the draw and the fetch are inside the elapsed time. The bare render runs in this
        // process, so it adds nothing to the CPU time read from the web program either.
        const double clickTime = wallTime();
        drawAndFetch();
        elapsed += wallTime() - clickTime;

        drawing::RenderLog log;
        const double renderStart = cpuTime();
        render::renderFromTrackFile(examplePath("LAKESIDE.TRK"), parameters, state, log, {})
            .value();
        bare += cpuTime() - renderStart;
    }
    const double served = cpuTimeOf(program.process) - start;
    ratioAtMost(1.1, "ms", {"CPU time of a draw", served / comparedDraws},
                {"CPU time of the bare render", bare / comparedDraws});
    // Over 500 draws, 4,000 ms elapsed with 3,000 ms of CPU time in the program leave 2 ms of
    // waiting for a draw.
    figureAtMost(
        5, "ms",
        {"waiting: elapsed time of a draw less its CPU time", (elapsed - served) / comparedDraws});

    // The baseline comes after 500 draws, so what the program sets up once at the beginning does
    // not count as growth over the 4,500 that follow.
    const double memoryAt500 = megabytes(program.process, "VmRSS");
    for (int i = comparedDraws; i < 5'000; ++i)
        drawAndFetch();
    figureAtMost(2, "MB",
                 {"memory gained from the 500th draw to the 5,000th",
                  megabytes(program.process, "VmRSS") - memoryAt500});

    // The short pause keeps work that trails the last draw out of the idle time. The target is 0,
    // so even one brief wake-up in the three seconds misses it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const double idleStart = cpuTimeOf(program.process);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    figureAtMost(0, "ms",
                 {"CPU time in three idle seconds", cpuTimeOf(program.process) - idleStart});
}

void measureMemory()
{
    heading("velmira-web at its limits");
    const WebProgram large;
    RemotePage largePage(large.port);
    largePage.typeTileSize("128");
    draw(largePage, {});
    figureAtMost(200, "MB",
                 {"peak memory at 128 pixels per tile", megabytes(large.process, "VmHWM")});
}

namespace {

/// Pages that each start the longest flipbook, and wait until all have come so far.
std::vector<std::unique_ptr<RemotePage>> flipbooksUnderWay(const WebProgram& program, int pages,
                                                           const DrawTexts& longest,
                                                           std::uint64_t bytes)
{
    // The caller owns the pages and so decides when they close; dropping the returned vector early
    // would end the drawings that are to be interrupted.
    std::vector<std::unique_ptr<RemotePage>> underWay;
    for (int page = 0; page < pages; ++page) {
        underWay.push_back(std::make_unique<RemotePage>(program.port));
        underWay.back()->startDrawing(longest);
    }
    const auto farEnough = [&] {
        // Counts the folders whose draft has reached the wanted size, so an entry with less, such
        // as the window of an idle page, does no harm. A finished archive is an error, because
        // there would be no drawing left to interrupt in that window.
        int count = 0;
        for (const std::string& name : sortedNames(program.runDirectory())) {
            const std::string folder = program.runDirectory() + '/' + name;
            if (platform::isFile(folder + "/flipbook-1.zip"))
                throw std::runtime_error("a flipbook ended before the others had come so far");
            count += draftBytes(folder) >= bytes ? 1 : 0;
        }
        return count == pages;
    };
    while (!farEnough())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return underWay;
}

// The share is multiplied by the size of a finished archive: for one of 40 MB, the middle is
// reached at 20 MB and the moment near the end at 34 MB.
struct Moment {
    std::string_view name;
    double share; // of the archive's bytes
};

// Four flipbooks side by side do not keep pace to the frame.
constexpr std::array moments{Moment{"in the middle", 0.5}, Moment{"near the end", 0.85}};

} // namespace

// The first part must come first, because the size of its last archive tells the two later parts
// how far a flipbook has come.
void measureLongSession()
{
    heading("A long session: ten of the longest flipbooks in one window");
    const Scratch scratch;
    const DrawTexts longest{.flipbook = movingCarOn(scratch.write("lap", lapOf(65'534)))};
    double archive = 0;
    {
        const WebProgram program;
        const std::string run = program.runDirectory();
        RemotePage page(program.port);
        draw(page, longest);
        // Read before the other nine draws, since the peak would cover them as well.
        figureAtMost(120, "MB",
                     {"peak memory for the longest flipbook", megabytes(program.process, "VmHWM")});
        for (int flipbook = 2; flipbook <= 10; ++flipbook)
            draw(page, longest);

        // What the draws have left, without the run's mark.
        double files = 0;
        double bytes = 0;
        for (const auto& entry : fs::recursive_directory_iterator(run)) {
            if (!entry.is_regular_file() || entry.path().filename() == ".velmira-run")
                continue;
            files += 1;
            bytes += static_cast<double>(entry.file_size());
        }
        archive = static_cast<double>(fs::file_size(run + "/window-1/flipbook-10.zip"));
        figureAtMost(4, "", {"files in the run directory after ten", files});
        // The margin of 1 % has to hold everything besides the last archive, so the target can be
        // met only if the nine earlier archives are gone.
        ratioAtMost(1.01, "MB", {"size of the run directory after ten", bytes / 1e6},
                    {"size of the last archive", archive / 1e6});
    }

    heading("Pages closed during the longest flipbooks: the wait for their threads to end");
    const WebProgram program;
    RemotePage idle(program.port);
    // Taken while the idle page is open, and that page stays open to the end, so the count comes
    // back to this number once the drawing pages have gone.
    const long threads = program.process.statusFigure("Threads");
    for (const int pages : {1, 4}) {
        for (const auto& [when, share] : moments) {
            auto underWay = flipbooksUnderWay(program, pages, longest,
                                              static_cast<std::uint64_t>(share * archive));
            const double start = wallTime();
            // Destroying the pages closes them. The clock starts before this, so the wait includes
            // the closing itself and ends when the thread count is back at its baseline.
            underWay.clear();
            eventually([&] { return program.process.statusFigure("Threads") == threads; });
            figureAtMost(1000, "ms",
                         {fmt::format("{}, {}", pages == 1 ? "one window" : "four windows", when),
                          wallTime() - start});
        }
    }

    heading("Ctrl+C during the longest flipbooks: the wait for the end, with nothing left behind");
    for (const int pages : {1, 4}) {
        for (const auto& [when, share] : moments) {
            // The signal ends the program, so each round needs a new one. The directory's name is
            // asked for beforehand, while the program is still there to tell it.
            WebProgram interrupted;
            const std::string run = interrupted.runDirectory();
            const auto underWay = flipbooksUnderWay(interrupted, pages, longest,
                                                    static_cast<std::uint64_t>(share * archive));
            const double start = wallTime();
            kill(interrupted.process.id(), SIGINT);
            // The pages are still held while the program ends, so it has to stop with their
            // drawings under way. A quick end counts only with the status 252 and with the run
            // directory gone.
            const Outcome outcome = interrupted.process.wait();
            const double wait = wallTime() - start;
            if (outcome.status != 252 || platform::pathExists(run))
                throw std::runtime_error("Ctrl+C left the run directory, or ended otherwise");
            figureAtMost(
                1000, "ms",
                {fmt::format("{}, {}", pages == 1 ? "one window" : "four windows", when), wait});
        }
    }
}

namespace {

/// The largest map of its kind: four laps of 40,000 rows, with a car at every row.
struct LargestMap {
    std::string_view name;
    std::string format;
    std::string tileSize;
    DrawTexts texts;

    void chooseOn(RemotePage& page) const
    {
        page.chooseFormat(format);
        page.typeTileSize(tileSize);
    }

    // The drawing lasts only as long as the returned page is kept. In startOn(program)->awaitLog()
    // the page is a temporary, which closes at the end of that statement, after the log has come.
    std::unique_ptr<RemotePage> startOn(const WebProgram& program) const
    {
        auto page = std::make_unique<RemotePage>(program.port);
        chooseOn(*page);
        page->startDrawing(texts);
        return page;
    }
};

/// Laps spelled as the program takes them: Windows' programs want their own spelling.
std::vector<LargestMap> largestMaps(const Scratch& scratch,
                                    std::string (*spelled)(const std::string&) = nullptr)
{
    // The file is written under its own path and only the spelling in the annotation text changes.
    // The maps hold that text and not the rows, so the scratch folder must outlive them.
    const auto write = [&](const char* name, std::size_t rows) {
        const std::string path = scratch.write(name, lapOf(rows));
        return spelled != nullptr ? spelled(path) : path;
    };
    const std::string lap = write("forty", 40'000);
    std::string cars;
    // The four traces share one file of 40,000 rows, which makes 160,000 cars.
    for (int trace = 0; trace < 4; ++trace)
        cars += "Trace :\"" + lap + "\" ! ~0 0.05 {Car}\n";
    const std::string captioned =
        "Trace :\"" + write("twenty", 20'000) + R"(" ! ~0 0.05 {Car "{{GAMETIME}}"})";
    // Eight letters, with the space, repeated a million times give the 8,000,000 of the name.
    const std::string caption = "Car @10 10 \"" + repeated("Velmira ", 1'000'000) + '"';
    // The measurements pick these maps by position, from 0 for the SVG of 160,000 cars to 3 for
    // the long caption, so a new map belongs at the end.
    return {
        {"SVG at 32 points per tile", "SVG", "32", {.annotations = cars}},
        {"PNG at 8 pixels per tile", "PNG", "8", {.annotations = cars}},
        {"SVG of 20,000 captioned cars, 8 points per tile", "SVG", "8", {.annotations = captioned}},
        {"PNG of a caption of 8,000,000 letters", "PNG", "32", {.annotations = caption}}};
}

/// A draw in a program of its own, so that its peak memory is its own.
struct LoneDraw {
    double milliseconds = 0; // of CPU time, as the log gives it
    double peakMegabytes = 0;
    double fileKilobytes = 0;
};

// Takes the time from the log, where the number follows a fixed label, and stod stops at the first
// character after it. The program is new and has had one page, so the image is in window-1 and the
// peak belongs to this draw alone.
LoneDraw drawAlone(std::string_view format, const std::string& tileSize, const DrawTexts& texts)
{
    const WebProgram program;
    RemotePage page(program.port);
    page.chooseFormat(format);
    page.typeTileSize(tileSize);
    const std::string log = page.draw(texts);
    const std::string before = "Rendering time (core + output writing): ";
    const std::size_t start = log.find(before);
    if (start == std::string::npos || log.contains("Error"))
        throw std::runtime_error(log);
    const std::string image =
        program.runDirectory()
        + (format == "SVG" ? "/window-1/velmira-map.svg" : "/window-1/velmira-map.png");
    return {std::stod(log.substr(start + before.size())), megabytes(program.process, "VmHWM"),
            static_cast<double>(fs::file_size(image)) / 1000};
}

// Takes a moment on the scale of wallTime, not a duration. A moment that has already passed gives
// no wait.
void sleepUntil(double wallTimeInMs)
{
    std::this_thread::sleep_for(
        std::chrono::duration<double, std::milli>(std::max(0.0, wallTimeInMs - wallTime())));
}

} // namespace

void measureSvgBesidePng()
{
    heading("SVGs beside their PNGs, each drawn alone (CPU time that the log gives)");
    const Scratch scratch;
    const std::vector<LargestMap> maps = largestMaps(scratch);
    const DrawTexts& cars = maps[0].texts;
    const DrawTexts& captioned = maps[2].texts;
    // Prints the pairs without a target; only the comparison of the 160,000 cars further down has
    // a verdict.
    const auto compare = [](std::string_view name, const LoneDraw& svg, const LoneDraw& png) {
        fmt::print("  {}\n", name);
        printQuantity("ms", {"    the SVG's time", svg.milliseconds});
        printQuantity("ms", {"    the PNG's time", png.milliseconds});
        printQuantity("MB", {"    the SVG's peak memory", svg.peakMegabytes});
        printQuantity("MB", {"    the PNG's peak memory", png.peakMegabytes});
        printQuantity("kB", {"    the SVG's file", svg.fileKilobytes});
    };
    compare("the example map, at 32 per tile", drawAlone("SVG", "32", {}),
            drawAlone("PNG", "32", {}));
    compare("20,000 captioned cars, at 8 per tile", drawAlone("SVG", "8", captioned),
            drawAlone("PNG", "8", captioned));

    const LoneDraw svg = drawAlone("SVG", "32", cars);
    const LoneDraw png = drawAlone("PNG", "8", cars);
    fmt::print("  160,000 cars, the SVG at 32 points and the PNG at 8 pixels per tile\n");
    ratioAtMost(1, "ms", {"    the SVG's time", svg.milliseconds},
                {"    the PNG's time", png.milliseconds});
    ratioAtMost(1.2, "MB", {"    the SVG's peak memory", svg.peakMegabytes},
                {"    the PNG's peak memory", png.peakMegabytes});
    printQuantity("kB", {"    the SVG's file", svg.fileKilobytes});
}

void measureClosedMapPages()
{
    heading("Pages closed during the largest maps: the wait for their threads to end");
    const Scratch scratch;
    const std::vector<LargestMap> maps = largestMaps(scratch);
    const WebProgram program;
    RemotePage idle(program.port);
    const long threads = program.process.statusFigure("Threads");
    double wholeSvg = 0;
    for (const LargestMap& map : maps) {
        // Times one undisturbed draw, from opening the page to closing it, as the measure for the
        // shares below. If it takes 20,000 ms, the share 0.4 closes a page 8,000 ms after its
        // start.
        double whole = wallTime();
        map.startOn(program)->awaitLog();
        whole = wallTime() - whole;
        printQuantity("ms", {fmt::format("{}, drawn whole", map.name), whole});
        // Keeps the time of the first map only, which is the SVG that the reloads below use.
        wholeSvg = wholeSvg == 0 ? whole : wholeSvg;
        // Without this wait, threads left from the whole draw would count in the wait after the
        // first closed page.
        eventually([&] { return program.process.statusFigure("Threads") == threads; });

        for (const double share : {0.1, 0.4, 0.7, 0.9}) {
            const double start = wallTime();
            auto page = map.startOn(program);
            sleepUntil(start + share * whole);
            const double closed = wallTime();
            page.reset();
            eventually([&] { return program.process.statusFigure("Threads") == threads; });
            figureAtMost(
                1000, "ms",
                {fmt::format("  closed at {:.0f} % of that", 100 * share), wallTime() - closed});
        }
    }

    // Each reload comes while the render before it is under way.
    const auto apart = std::chrono::duration<double, std::milli>(wholeSvg / 4);
    heading(fmt::format("Four reloads, {:.0f} ms apart, during the largest SVG", apart.count()));
    const LargestMap& svg = maps.front();
    double alone = 0;
    {
        // A separate program gives the peak of a single render, which the reloaded one can no
        // longer show.
        const WebProgram once;
        svg.startOn(once)->awaitLog();
        alone = megabytes(once.process, "VmHWM");
    }
    const WebProgram reloaded;
    RemotePage other(reloaded.port);
    const long before = reloaded.process.statusFigure("Threads");
    auto page = svg.startOn(reloaded);
    // The old page is reset before the new one starts, because a plain assignment would start the
    // new drawing first and close the old one afterwards. If a whole draw takes 20 s, each of the
    // five drawings gets about 5 s before it is closed.
    for (int reload = 0; reload < 4; ++reload) {
        std::this_thread::sleep_for(apart);
        page.reset(); // as a reload leaves the page before it loads it anew
        page = svg.startOn(reloaded);
    }
    std::this_thread::sleep_for(apart);
    const double closed = wallTime();
    page.reset();
    eventually([&] { return reloaded.process.statusFigure("Threads") == before; });
    figureAtMost(1000, "ms", {"the last close to the end of every render", wallTime() - closed});
    // Five drawings have been started by now. A peak of at most one and a half times that of a
    // single render means that the stopped ones may not pile up in memory.
    ratioAtMost(1.5, "MB", {"peak memory", megabytes(reloaded.process, "VmHWM")},
                {"peak memory of one render alone", alone});
}

namespace {

/// The resident memory of a program that has had a few seconds to settle after its last work.
/// What the program holds at rest after the largest maps, finished and stopped, and once their
/// pages have closed.
void idleMemoryAfterLargestMaps(const WebProgram& program, const std::vector<LargestMap>& maps)
{
    const Client listening(program.port);
    const long threads = program.process.statusFigure("Threads");
    // The thread count and the first memory figure are taken before the page opens, because the
    // end of this function compares against a program with no page.
    const double atStart = idleMegabytes(program);
    printQuantity("MB", {"at the start", atStart});
    {
        // The block ends the life of this page, so that the wait for the threads after it can
        // succeed.
        RemotePage page(program.port);
        draw(page, {});
        // Taken after a small draw, so what the first draw sets up once is not charged to the
        // large maps. The later figures in this block are all measured from this one value.
        const double before = idleMegabytes(program);
        printQuantity("MB", {"after a small draw, before them", before});
        // The PNG of 160,000 cars first, then their SVG, so that each figure shows what its own
        // map leaves.
        for (const LargestMap& map : {maps.at(1), maps.at(0)}) {
            map.chooseOn(page);
            draw(page, map.texts);
            figureAtMost(
                60, "MB",
                {fmt::format("  more after the {}", map.name), idleMegabytes(program) - before});
        }

        // Each page reloaded halfway through its draw, as a browser does: it goes, then comes anew.
        const LargestMap& svg = maps.at(0);
        double whole = wallTime();
        svg.startOn(program)->awaitLog();
        whole = wallTime() - whole;
        for (int reload = 0; reload < 2; ++reload) {
            // The page lives to the end of the loop body, so it closes after half the time of a
            // whole draw: 10 s into one of 20 s.
            const auto stopped = svg.startOn(program);
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(whole / 2));
        }
        // The page still has the format and tile size of the last large map, so both are set again
        // for the small draw.
        page.chooseFormat("PNG");
        page.typeTileSize("32");
        draw(page, {});
        figureAtMost(60, "MB",
                     {"  more after two of the SVGs, stopped halfway, and a small one",
                      idleMegabytes(program) - before});
    }
    eventually([&] { return program.process.statusFigure("Threads") == threads; });
    figureAtMost(
        20, "MB",
        {"more than at the start, with every page closed", idleMegabytes(program) - atStart});
}

} // namespace

void measureMemoryAfterLargestMaps()
{
    heading("Memory at rest after the largest maps, each before any next draw, and stopped ones");
    const Scratch scratch;
    const std::vector<LargestMap> maps = largestMaps(scratch);
    // The temporary program lives until the call returns, so it has ended before the one for the
    // captions starts.
    idleMemoryAfterLargestMaps(WebProgram(), maps);

    heading("Memory at rest after five pages that each drew a caption of 8,000,000 letters");
    const WebProgram program;
    const Client listening(program.port);
    const long threads = program.process.statusFigure("Threads");
    const double atStart = idleMegabytes(program);
    printQuantity("MB", {"at the start", atStart});
    {
        // All five pages stay open until the last has drawn, then close together at the end of the
        // block.
        std::vector<std::unique_ptr<RemotePage>> pages;
        for (int page = 0; page < 5; ++page) {
            pages.push_back(std::make_unique<RemotePage>(program.port));
            maps.at(3).chooseOn(*pages.back());
            draw(*pages.back(), maps.at(3).texts);
        }
    }
    eventually([&] { return program.process.statusFigure("Threads") == threads; });
    figureAtMost(
        20, "MB",
        {"more than at the start, with every page closed", idleMegabytes(program) - atStart});
}

namespace {

/// The threads of a process, by their numbers.
std::set<std::string> threadsOf(const Process& process)
{
    // Linux lists each thread of a process as an entry in its task folder. The set keeps the names
    // in order, which set_difference needs of both its inputs.
    const auto names = sortedNames("/proc/" + std::to_string(process.id()) + "/task");
    return {names.begin(), names.end()};
}

/// The time that a thread of a process has spent on a processor so far, in milliseconds.
double threadCpuTime(const Process& process, const std::string& thread)
{
    const std::string figures = platform::readFile(
        fmt::format("/proc/{}/task/{}/schedstat", process.id(), thread)); // in nanoseconds first
    // Only the first number is converted, since stod stops at the space after it: 2,500,000 ns
    // become 2.5 ms.
    return std::stod(figures) / 1e6;
}

} // namespace

// Measures the one thread that serves the small page, so the CPU time of the large draw on other
// threads stays out of the figure. What remains is how far the large draw makes the small ones
// dearer.
void measureSmallDrawsBesideALargeOne()
{
    heading(
        "Small draws while another page draws an SVG of 160,000 cars (CPU time of their window)");
    const Scratch scratch;
    const LargestMap svg = largestMaps(scratch).at(0);
    const WebProgram program;
    const Client listening(program.port);
    const std::set<std::string> before = threadsOf(program.process);
    RemotePage small(program.port);
    std::string window;
    // The thread that is new since the page opened is taken as that of its window. The condition
    // asks for exactly one, so it waits while there is none yet or while more than one is new.
    eventually([&] {
        std::vector<std::string> added;
        std::ranges::set_difference(threadsOf(program.process), before, std::back_inserter(added));
        window = added.empty() ? "" : added.front();
        return added.size() == 1;
    });
    const auto smallDraw = [&] {
        constexpr int draws = 30;
        const double start = threadCpuTime(program.process, window);
        for (int i = 0; i < draws; ++i)
            draw(small, {});
        return (threadCpuTime(program.process, window) - start) / draws;
    };
    smallDraw(); // so that both start warm
    double alone = std::numeric_limits<double>::max();
    double beside = alone;
    // The two cases alternate and each keeps its shortest average of 30 draws. The large page
    // closes at the end of a round, after its log has come, so the next round starts with small
    // draws alone again.
    for (int round = 0; round < 3; ++round) {
        alone = std::min(alone, smallDraw());
        const auto large = svg.startOn(program);
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // until it holds much
        beside = std::min(beside, smallDraw());
        if (!large->awaitLog().contains("Rendering time"))
            throw std::runtime_error("the large draw failed");
    }
    ratioAtMost(1.1, "ms", {"a small draw while the large one is under way", beside},
                {"a small draw alone", alone});
}

namespace {

/// The CPU time of a flipbook, as its log tells.
double flipbookSeconds(RemotePage& page, const std::string& lap)
{
    // The log has the same label as for a map, but for a flipbook the number after it is taken as
    // seconds, where drawAlone takes milliseconds.
    const std::string log = page.draw({.flipbook = movingCarOn(lap)});
    const std::string before = "Rendering time (core + output writing): ";
    const std::size_t start = log.find(before);
    if (!log.contains("Flipbook rendering complete.") || start == std::string::npos)
        throw std::runtime_error(log);
    return std::stod(log.substr(start + before.size()));
}

/// Windows takes a slash for a backslash, which the annotation language would read as an escape.
std::string windowsPath(const std::string& path)
{
    // Wine shows the root of the Linux file system as drive Z:, so "/tmp/lap" becomes
    // "Z:/tmp/lap".
    return "Z:" + path;
}

} // namespace

void measureWindowsPrograms()
{
    heading("Flipbooks of the 32-bit Windows program under Wine (CPU time that the log gives)");
    const char* const folder =
        std::getenv("VELMIRA_WINDOWS_PROGRAMS");        // NOLINT(concurrency-mt-unsafe)
    const char* const wine = std::getenv("WINELOADER"); // NOLINT(concurrency-mt-unsafe)
    // Both variables are needed, the folder with the programs and the Wine loader. Without either,
    // the measurement says so and lets the rest of the run go on.
    if (folder == nullptr || wine == nullptr) {
        fmt::print("  Not measured: 32-bit Wine does not run here.\n");
        return;
    }
    const Scratch scratch;
    const std::string shorter = scratch.write("2400", lapOf(2'400));
    const std::string longer = scratch.write("24000", lapOf(24'000));
    const std::string longest = scratch.write("65534", lapOf(65'534));

    const WebProgram windows({wine, std::string(folder) + "/velmira-web.exe"},
                             windowsPath(examplePath("")));
    RemotePage page(windows.port);
    const double tenth = flipbookSeconds(page, windowsPath(shorter));
    ratioAtMost(12, "s", {"24,000 frames", flipbookSeconds(page, windowsPath(longer))},
                {"2,400 frames", tenth});

    // The same lap file serves both programs: the one under Wine gets the path with its drive, the
    // Linux one the plain path.
    const double underWine = flipbookSeconds(page, windowsPath(longest));
    const WebProgram linux;
    RemotePage linuxPage(linux.port);
    printQuantity("s", {"65,534 frames, the longest", underWine});
    printQuantity("s", {"the same by the Linux program", flipbookSeconds(linuxPage, longest)});

    heading("An SVG of 160,000 cars by the 32-bit Windows program under Wine (CPU time that the "
            "log gives)");
    const std::string lap = scratch.write("40000", lapOf(40'000));
    // Builds the same four traces as largestMaps, but with the path as the given program spells
    // it, and reads the time from the log.
    const auto svgMilliseconds = [](RemotePage& on, const std::string& path) {
        on.chooseFormat("SVG");
        const std::string log =
            on.draw({.annotations = repeated("Trace :\"" + path + "\" ! ~0 0.05 {Car}\n", 4)});
        const std::string before = "Rendering time (core + output writing): ";
        const std::size_t start = log.find(before);
        if (start == std::string::npos)
            throw std::runtime_error(log);
        return std::stod(log.substr(start + before.size()));
    };
    printQuantity("ms", {"under Wine", svgMilliseconds(page, windowsPath(lap))});
    printQuantity("ms", {"by the Linux program", svgMilliseconds(linuxPage, lap)});
    // This process has drawn the three flipbooks as well as the SVG, and its peak covers them all.
    printQuantity("MB", {"the peak memory of Wine's process", megabytes(windows.process, "VmHWM")});

    heading("Memory of Wine's process at rest after the largest maps, each before any next draw, "
            "and stopped ones");
    // Starts a new program under Wine, so that the memory at the start is not raised by the draws
    // above.
    idleMemoryAfterLargestMaps(
        WebProgram({wine, std::string(folder) + "/velmira-web.exe"}, windowsPath(examplePath(""))),
        largestMaps(scratch, windowsPath));
}

} // namespace velmira::bench
