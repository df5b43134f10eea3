// What the program's own code frees goes back to the system: once the last piece of work under way
// has ended, once a thread's own work has ended while work goes on elsewhere, and as a thread that
// has worked ends while work goes on elsewhere; and the blocks that it asks to be over-aligned are.
// Prints what it found; its status is 0 if all went as it should, 1 if not.
#include "platform/native_memory.h"
#include "platform/process.h"
#include "support/allocations.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <thread>

namespace {

namespace platform = velmira::platform;
namespace support = velmira::support;

double residentMegabytes()
{
    return static_cast<double>(platform::native::residentBytes()) / 1e6;
}

using support::Blocks;
using support::drawLikeAWindow;

/// Whether the memory that a draw took has gone back, but for 10 MB: what the program holds when
/// the draw tells, against before it.
bool givesBack(const char* when, double (*heldAfterDraw)())
{
    const double before = residentMegabytes();
    const double more = heldAfterDraw() - before;
    std::printf("%.1f MB more %s\n", more, when);
    return more < 10;
}

/// Whether every block that new gives for a type of the alignment lies at a multiple of it.
template <std::size_t alignment>
bool aligns()
{
    const int misaligned = support::misalignedBlocks<alignment>();
    std::printf("%d blocks amiss of alignment %zu\n", misaligned, alignment);
    return misaligned == 0;
}

} // namespace

int main()
{
    platform::startProcess(0, nullptr);
    const bool afterTheLastWork = givesBack("once the last piece of work has ended", [] {
        Blocks kept;
        {
            const platform::WorkUnderWay longer;
            kept = drawLikeAWindow();
        }
        return residentMegabytes();
    });
    const bool afterItsWork =
        givesBack("once a thread's own work has ended, the thread still running", [] {
            const platform::WorkUnderWay elsewhere;
            Blocks kept;
            double held = 0;
            std::jthread([&] {
                kept = drawLikeAWindow();
                held = residentMegabytes();
            });
            return held;
        });
    const bool afterItsThread = givesBack("once the thread that drew has ended", [] {
        const platform::WorkUnderWay elsewhere;
        Blocks kept;
        std::jthread([&] { kept = drawLikeAWindow(); }).join();
        return residentMegabytes();
    });
    const std::array alignments{aligns<64>(), aligns<256>(), aligns<4096>()};
    const bool aligned = std::ranges::all_of(alignments, std::identity{});
    return afterTheLastWork && afterItsWork && afterItsThread && aligned ? 0 : 1;
}
