#include "benchmark.h"

#include "render/render_run.h"
#include "support/remote_page.h"

#include <csignal>
#include <ctime>

namespace velmira::bench {
namespace {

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

    const Scratch scratch;
    const DrawTexts longest{.flipbook = movingCarOn(scratch.write("lap", lapOf(65'534)))};
    const WebProgram patient;
    RemotePage patientPage(patient.port);
    draw(patientPage, longest);
    figureAtMost(120, "MB",
                 {"peak memory for the longest flipbook", megabytes(patient.process, "VmHWM")});

    WebProgram interrupted;
    RemotePage interruptedPage(interrupted.port);
    interruptedPage.startDrawing(longest);
    const std::string run = interrupted.temporary / interrupted.temporary.names().front();
    eventually([&] { return platform::isFile(run + "/window-1/flipbook-LAKESIDE-1/32767.png"); });
    const double start = wallTime();
    kill(interrupted.process.id(), SIGINT);
    interrupted.process.wait();
    figureAtMost(1000, "ms", {"from Ctrl+C in the middle of it to the end", wallTime() - start});
}

} // namespace velmira::bench
