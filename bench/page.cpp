#include "benchmark.h"

#include "render/render_run.h"
#include "support/remote_page.h"

#include <csignal>
#include <ctime>
#include <filesystem>

namespace velmira::bench {
namespace {

namespace fs = std::filesystem;
using namespace support;

double cpuTimeOf(const Process& process)
{
    clockid_t clock{};
    timespec time{};
    clock_getcpuclockid(process.id(), &clock);
    clock_gettime(clock, &time);
    return 1e3 * static_cast<double>(time.tv_sec) + 1e-6 * static_cast<double>(time.tv_nsec);
}

double megabytes(const Process& process, const std::string& figure)
{
    return static_cast<double>(process.statusFigure(figure)) * 1024 / 1e6;
}

void draw(RemotePage& page, const DrawTexts& texts)
{
    if (const std::string log = page.draw(texts);
        !log.contains("Rendering time") || log.contains("Error"))
        throw std::runtime_error(log);
}

} // namespace

void measurePage()
{
    heading("500 draws through the page, each with its image fetched");
    const WebProgram program;
    RemotePage page(program.port);
    Client client(program.port);
    const auto drawAndFetch = [&] {
        draw(page, {});
        client.get(page.attribute("track-map", "src"));
    };
    drawAndFetch();
    const double memoryAtFirst = megabytes(program.process, "VmRSS");

    const Scratch scratch;
    const drawing::RenderingParameters parameters{.outputDirectory = scratch.path()};
    drawing::RenderingState state;
    constexpr int draws = 500;
    double elapsed = 0;
    double bare = 0;
    const double start = cpuTimeOf(program.process);
    for (int i = 0; i < draws; ++i) {
        const double clickTime = wallTime();
        drawAndFetch();
        elapsed += wallTime() - clickTime;

        drawing::RenderLog log;
        const double renderStart = cpuTime();
        render::renderFromTrackFile(examplePath("LAKESIDE.TRK"), parameters, state, log).value();
        bare += cpuTime() - renderStart;
    }
    const double served = cpuTimeOf(program.process) - start;
    ratioAtMost(1.1, "ms", {"CPU time of a draw", served / draws},
                {"CPU time of the bare render", bare / draws});
    figureAtMost(5, "ms",
                 {"waiting: elapsed time of a draw less its CPU time", (elapsed - served) / draws});
    figureAtMost(
        10, "MB",
        {"memory gained since the first", megabytes(program.process, "VmRSS") - memoryAtFirst});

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

void measureLongSession()
{
    heading("A long session: ten of the longest flipbooks, four reloads, and Ctrl+C in the middle");
    const Scratch scratch;
    const DrawTexts longest{.flipbook = movingCarOn(scratch.write("lap", lapOf(65'534)))};
    WebProgram program;
    const std::string run = program.temporary / ("velmira-" + std::to_string(program.process.id()));
    {
        RemotePage page(program.port);
        draw(page, longest);
        figureAtMost(120, "MB",
                     {"peak memory for the longest flipbook", megabytes(program.process, "VmHWM")});
        for (int flipbook = 2; flipbook <= 10; ++flipbook)
            draw(page, longest);

        double files = 0;
        double bytes = 0;
        for (const auto& entry : fs::recursive_directory_iterator(run)) {
            files += entry.is_regular_file() ? 1 : 0;
            bytes += entry.is_regular_file() ? static_cast<double>(entry.file_size()) : 0;
        }
        const auto archive = static_cast<double>(fs::file_size(run + "/window-1/flipbook-10.zip"));
        figureAtMost(4, "", {"files in the run directory after ten", files});
        ratioAtMost(1.01, "MB", {"size of the run directory after ten", bytes / 1e6},
                    {"size of the last archive", archive / 1e6});
    }

    // Each reload leaves a flipbook behind a thousand frames in.
    eventually([&] { return fs::is_empty(run); });
    const long threads = program.process.statusFigure("Threads");
    const std::string frames = run + "/window-1/flipbook-LAKESIDE-1";
    double cpuAfterClosing = 0;
    double longestWait = 0;
    for (int reload = 0; reload < 4; ++reload) {
        auto page = std::make_unique<RemotePage>(program.port);
        page->startDrawing(longest);
        eventually([&] { return platform::isFile(frames + "/01000.png"); });
        const double cpuStart = cpuTimeOf(program.process);
        const double start = wallTime();
        page.reset();
        eventually([&] { return program.process.statusFigure("Threads") == threads; });
        longestWait = std::max(longestWait, wallTime() - start);
        cpuAfterClosing += cpuTimeOf(program.process) - cpuStart;
    }
    figureAtMost(1000, "ms", {"longest wait for a closed page's thread to end", longestWait});
    figureAtMost(1000, "ms", {"CPU time that four such reloads cost", cpuAfterClosing});

    RemotePage page(program.port);
    page.startDrawing(longest);
    eventually([&] { return platform::isFile(frames + "/32767.png"); });
    const double start = wallTime();
    kill(program.process.id(), SIGINT);
    program.process.wait();
    figureAtMost(1000, "ms", {"from Ctrl+C in the middle of it to the end", wallTime() - start});
}

} // namespace velmira::bench
