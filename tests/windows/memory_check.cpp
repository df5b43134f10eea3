// What the program's own code frees goes back to the system: once the last piece of work under way
// has ended, and as a thread that has worked ends while work goes on elsewhere; and the blocks that
// it asks to be over-aligned are. Prints what it found; its status is 0 if all went as it should, 1
// if not.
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

/// Whether the memory that a draw took has gone back, but for 10 MB.
bool givesBack(const char* when, void (*draw)(Blocks& kept))
{
    const double before = residentMegabytes();
    Blocks kept;
    draw(kept);
    const double more = residentMegabytes() - before;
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
    const bool afterTheLastWork =
        givesBack("once the last piece of work has ended", [](Blocks& kept) {
            const platform::WorkUnderWay longer;
            kept = drawLikeAWindow();
        });
    const bool afterItsThread = givesBack("once the thread that drew has ended", [](Blocks& kept) {
        const platform::WorkUnderWay elsewhere;
        std::jthread([&] { kept = drawLikeAWindow(); }).join();
    });
    const std::array alignments{aligns<64>(), aligns<256>(), aligns<4096>()};
    const bool aligned = std::ranges::all_of(alignments, std::identity{});
    return afterTheLastWork && afterItsThread && aligned ? 0 : 1;
}
