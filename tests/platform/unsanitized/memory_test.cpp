// Handing freed memory back, through the allocator that the programs ship with.
#include "platform/process.h"
#include "support/allocations.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace velmira::platform {
namespace {

/// The resident memory of this process but for files, in megabytes.
double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm"); // in pages: all, those in memory, those of files
    long pages = 0;
    long resident = 0;
    long ofFiles = 0;
    statm >> pages >> resident >> ofFiles;
    return static_cast<double>(resident - ofFiles) * static_cast<double>(sysconf(_SC_PAGESIZE))
           / 1e6;
}

using support::Blocks;
using support::drawLikeAWindow;
using support::misalignedBlocks;

/// The same on a thread of its own.
Blocks draw()
{
    Blocks kept;
    std::jthread([&] { kept = drawLikeAWindow(); });
    return kept;
}

struct Memory : testing::Test {
    static void SetUpTestSuite() { startProcess(0, nullptr); } // as the programs' main does
};

TEST_F(Memory, ThatAPieceOfWorkHasFreedGoesBackOnceItEnds)
{
    const double before = residentMegabytes();
    const Blocks kept = draw();
    EXPECT_LT(residentMegabytes() - before, 10);
}

TEST_F(Memory, GoesBackOnceTheLastPieceOfWorkUnderWayHasEnded)
{
    const double before = residentMegabytes();
    Blocks kept;
    {
        const WorkUnderWay longer;
        kept = drawLikeAWindow();
    }
    EXPECT_LT(residentMegabytes() - before, 10);
}

TEST_F(Memory, AThreadGivesBackOnceItsOwnWorkHasEndedWhileWorkGoesOnElsewhere)
{
    const double before = residentMegabytes();
    const WorkUnderWay elsewhere;
    Blocks kept;
    double more = 0;
    std::jthread([&] {
        kept = drawLikeAWindow();
        more = residentMegabytes() - before; // while the thread, now idle, still runs
    });
    EXPECT_LT(more, 10);
}

TEST_F(Memory, AThreadThatEndsGivesBackWhatItHeldWhileWorkGoesOnElsewhere)
{
    const double before = residentMegabytes();
    const WorkUnderWay elsewhere;
    Blocks kept;
    std::jthread([&] { kept = drawLikeAWindow(); }).join();
    EXPECT_LT(residentMegabytes() - before, 10);
}

TEST_F(Memory, TooMuchIsRefusedAsCppSays)
{
    constexpr std::size_t tooMuch = std::size_t{1} << 60;
    EXPECT_THROW(::operator delete(::operator new(tooMuch)), std::bad_alloc);
    EXPECT_THROW(::operator delete[](::operator new[](tooMuch, std::align_val_t{64})),
                 std::bad_alloc);
    EXPECT_EQ(::operator new(tooMuch, std::nothrow), nullptr);
}

TEST_F(Memory, OverAlignedNewGivesTheAlignmentAskedFor)
{
    EXPECT_EQ(misalignedBlocks<64>(), 0);
    EXPECT_EQ(misalignedBlocks<256>(), 0);
    EXPECT_EQ(misalignedBlocks<4096>(), 0);
}

} // namespace
} // namespace velmira::platform
