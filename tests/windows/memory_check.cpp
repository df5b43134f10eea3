// What the program's own code frees goes back to the system: once the last piece of work under way
// has ended, and as a thread that has worked ends while work goes on elsewhere. Prints what it
// found; its status is 0 if all went as it should, 1 if not.
#include "platform/native.h"
#include "platform/process.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

namespace platform = velmira::platform;

double residentMegabytes()
{
    return static_cast<double>(platform::native::residentBytes()) / 1e6;
}

using Blocks = std::vector<std::unique_ptr<char[]>>;

Blocks blocksOf(std::size_t count, std::size_t size)
{
    Blocks blocks;
    for (std::size_t i = 0; i < count; ++i)
        blocks.push_back(std::make_unique<char[]>(size)); // each byte written
    return blocks;
}

/// As a window draws: 45 MB in small blocks, of which one in ten thousand stays, then 24 MB in
/// blocks of 1 MB and one of 16 MB, freed first.
Blocks drawHere()
{
    const platform::WorkUnderWay work;
    blocksOf(1, std::size_t{16} << 20);
    Blocks small = blocksOf(400'000, 100);
    Blocks large = blocksOf(24, std::size_t{1} << 20);
    Blocks kept;
    for (std::size_t i = 0; i < small.size(); i += 10'000)
        kept.push_back(std::move(small[i]));
    return kept;
}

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

} // namespace

int main()
{
    platform::startProcess(0, nullptr);
    const bool afterTheLastWork =
        givesBack("once the last piece of work has ended", [](Blocks& kept) {
            const platform::WorkUnderWay longer;
            kept = drawHere();
        });
    const bool afterItsThread = givesBack("once the thread that drew has ended", [](Blocks& kept) {
        const platform::WorkUnderWay elsewhere;
        std::jthread([&] { kept = drawHere(); }).join();
    });
    return afterTheLastWork && afterItsThread ? 0 : 1;
}
