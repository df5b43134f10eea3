// Handing freed memory back, through the allocator that the programs ship with.
#include "platform/process.h"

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

using Blocks = std::vector<std::unique_ptr<char[]>>;

Blocks blocksOf(std::size_t count, std::size_t size)
{
    Blocks blocks;
    for (std::size_t i = 0; i < count; ++i)
        blocks.push_back(std::make_unique<char[]>(size)); // each byte written
    return blocks;
}

/// As a window draws: after a long text, whose buffer the allocator takes for a sign that large
/// blocks are to come, 45 MB in small blocks, of which one in ten thousand stays, then 24 MB in
/// blocks of 1 MB, freed last.
Blocks drawHere()
{
    const WorkUnderWay work;
    blocksOf(1, std::size_t{16} << 20);
    Blocks small = blocksOf(400'000, 100);
    Blocks large = blocksOf(24, std::size_t{1} << 20);
    Blocks kept;
    for (std::size_t i = 0; i < small.size(); i += 10'000)
        kept.push_back(std::move(small[i]));
    return kept;
}

/// The same on a thread of its own.
Blocks draw()
{
    Blocks kept;
    std::jthread([&] { kept = drawHere(); });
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
        kept = drawHere();
    }
    EXPECT_LT(residentMegabytes() - before, 10);
}

TEST_F(Memory, AThreadThatEndsGivesBackWhatItHeldWhileWorkGoesOnElsewhere)
{
    const double before = residentMegabytes();
    const WorkUnderWay elsewhere;
    Blocks kept;
    std::jthread([&] { kept = drawHere(); }).join();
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

} // namespace
} // namespace velmira::platform
