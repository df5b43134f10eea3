/*
 * Measures how long the converter takes on one dump of 65,535 random poses, beside md5sum reading
 * the same file, then runs it once more for its peak memory. The child processes go through
 * succeed, which throws on a non-zero status and hands back the error stream.
 */
#include "benchmark.h"

#include "support/dumps.h"
#include "support/process.h"

#include <random>

namespace velmira::bench {

void measureConverter()
{
    heading("The largest dump, 65,535 records (elapsed time)");
    // Left at its default seed, the generator gives the same poses in every run.
    std::mt19937 random;
    std::vector<support::PlayerPose> poses(65535);
    for (auto& [position, rotations] : poses) {
        std::ranges::generate(position,
                              [&] { return static_cast<std::uint32_t>(random() % (30 << 16)); });
        std::ranges::generate(rotations,
                              [&] { return static_cast<std::int16_t>(random() % 1024); });
    }
    const support::Scratch scratch;
    const std::string dump = scratch.write("lap.bin", dumpOf(poses));

    const auto succeed = [](const support::Texts& command) {
        const support::Outcome outcome = support::run(command);
        if (outcome.status != 0)
            throw std::runtime_error(outcome.errors);
        return outcome.errors;
    };
    const auto [converting, hashing] = race(
        7, wallTime, [&] { succeed({support::converterProgram, dump}); },
        [&] { succeed({"md5sum", dump}); });
    ratioAtMost(2.5, "ms", {"velmira-traceconv", converting}, {"md5sum", hashing});

    // GNU time writes %M, in KiB, to the error stream, so a reading of 100,000 becomes 102.4 MB.
    const double kibibytes = std::stod(succeed({"time", "-f%M", support::converterProgram, dump}));
    figureAtMost(120, "MB", {"peak memory", kibibytes * 1024 / 1e6});
}

} // namespace velmira::bench
