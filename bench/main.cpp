/*
 * Runs the measurements one after the other and holds what they share: the clocks, the race
 * between two works, the printed verdicts and the lap files. A measurement prints its heading,
 * takes its figures and passes them to a ratio or figure function, which prints them with the
 * target. A missed target changes only the printed text, but an exception is not caught here and
 * ends the whole run.
 */
#include "benchmark.h"

#include "support/scratch.h"

#include <fmt/core.h>

#include <limits>

namespace velmira::bench {
namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

} // namespace

void printQuantity(std::string_view unit, Quantity quantity, std::string_view verdict)
{
    platform::print(
        platform::Stream::Output,
        fmt::format("  {:<52}{:>10.2f} {:<3}{}\n", quantity.what, quantity.value, unit, verdict));
}

namespace {

std::string verdict(std::string_view relation, double target, bool isMet)
{
    return fmt::format("  (at {} {}: {})", relation, target, isMet ? "met" : "MISSED");
}

} // namespace

double cpuTime()
{
    return Milliseconds(platform::processCpuTime()).count();
}

double wallTime()
{
    return Milliseconds(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Both works are timed by the same clock and each keeps its own minimum, so the two results may
// come from different rounds. With no runs, both stay at the largest double.
std::pair<double, double> race(int runs, Clock clock, const Work& first, const Work& second)
{
    const auto time = [&](const Work& work) {
        const double start = clock();
        work();
        return clock() - start;
    };
    std::pair best{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    for (; runs > 0; --runs)
        best = {std::min(best.first, time(first)), std::min(best.second, time(second))};
    return best;
}

void heading(std::string_view text)
{
    fmt::print("\n{}\n", text);
}

void ratioAtMost(double target, std::string_view unit, Quantity measured, Quantity yardstick)
{
    printQuantity(unit, measured);
    printQuantity(unit, yardstick);
    figureAtMost(target, "", {"  ratio", measured.value / yardstick.value});
}

// Here the yardstick is divided by the measured value: 1 ms beside 60 ms gives 60 times faster.
void ratioAtLeast(double target, std::string_view unit, Quantity measured, Quantity yardstick)
{
    printQuantity(unit, measured);
    printQuantity(unit, yardstick);
    const double ratio = yardstick.value / measured.value;
    printQuantity("", {"  times faster", ratio}, verdict("least", target, ratio >= target));
}

void figureAtMost(double target, std::string_view unit, Quantity measured)
{
    // The verdict uses the unrounded value: a ratio of 1.004 against a target of 1 prints as 1.00
    // and is still missed.
    printQuantity(unit, measured, verdict("most", target, measured.value <= target));
}

std::string lapOf(std::size_t rows)
{
    const std::string example = platform::readFile(support::examplePath("lap.dat"));
    std::string lap;
    for (std::size_t start = 0; rows > 0; --rows) {
        // The example must not be empty, and each row has to end in a newline. After the last row
        // end equals the size, so the remainder takes start back to 0.
        const std::size_t end = example.find('\n', start) + 1;
        lap.append(example, start, end - start);
        start = end % example.size();
    }
    return lap;
}

std::string movingCarOn(const std::string& path)
{
    return "Trace :\"" + path + R"(" ~0 0.05 {Car "{{GAMETIME}}"})";
}

} // namespace velmira::bench

int main()
{
    using namespace velmira::bench;
    // The largest maps come last: they take gigabytes, which the machine is slow to get back.
    for (const auto measure :
         {measureConverter, measureMaps, measureAnnotations, measureFlipbooks, measurePage,
          measureMemory, measureLongSession, measureWindowsPrograms, measureSvgBesidePng,
          measureClosedMapPages, measureSmallDrawsBesideALargeOne, measureWindowsAtOnce,
          measureMemoryAfterLargestMaps})
        measure();
}
