// What the measurements share. Each figure is printed beside its yardstick from the same run.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace velmira::support {
struct WebProgram;
}

namespace velmira::bench {

using Work = std::function<void()>;
using Clock = double (*)();

// In milliseconds.
double cpuTime();
double wallTime();

/// The shortest of several runs of each, taken in turns so that both meet the same disturbances.
std::pair<double, double> race(int runs, Clock clock, const Work& first, const Work& second);

struct Quantity {
    std::string_view what;
    double value = 0;
};

void heading(std::string_view text);
void ratioAtMost(double target, std::string_view unit, Quantity measured, Quantity yardstick);
void ratioAtLeast(double target, std::string_view unit, Quantity measured, Quantity yardstick);
void figureAtMost(double target, std::string_view unit, Quantity measured);
void printQuantity(std::string_view unit, Quantity quantity, std::string_view verdict = {});

/// What the program holds once it has been at rest for 3 s, in megabytes.
double idleMegabytes(const support::WebProgram& program);

/// A lap-trace file that goes round the example circuit, as often as it takes.
std::string lapOf(std::size_t rows);

/// A flipbook text for that file, with a captioned car that moves in every frame.
std::string movingCarOn(const std::string& path);

void measureConverter();
void measureMaps();
void measureAnnotations();
void measureFlipbooks();
void measurePage();
void measureMemory();
void measureLongSession();
void measureSvgBesidePng();
void measureClosedMapPages();
void measureMemoryAfterLargestMaps();
void measureSmallDrawsBesideALargeOne();
void measureWindowsPrograms();
void measureWindowsAtOnce();

} // namespace velmira::bench
