// Lays the C runtime's heap out as Wine's walk of it goes round for ever, frees most of what it
// holds and has the program hand that back: which must end, and give back most of the memory held.
// Prints what it found; its status is 0 if all went as it should, 1 if not, and 2 if the heap could
// not be laid out so.
#include "platform/native.h"

#include <windows.h> // must precede the other system headers

#include <malloc.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

namespace native = velmira::platform::native;

HANDLE runtimeHeap()
{
    return reinterpret_cast<HANDLE>(_get_heap_handle());
}

struct Walk {
    int regions = 0;
    std::size_t newestRegionSize = 0;
    bool comesRound = false;
};

/// Nothing is allocated while the heap is walked, for that would change what is walked.
Walk walkHeap()
{
    std::array<const void*, 4096> seen{};
    Walk walk;
    HeapLock(runtimeHeap());
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(runtimeHeap(), &entry)) {
        if ((entry.wFlags & PROCESS_HEAP_REGION) == 0)
            continue;
        for (int index = 0; index < walk.regions; ++index)
            walk.comesRound = walk.comesRound || seen[index] == entry.lpData;
        if (walk.comesRound || walk.regions == static_cast<int>(seen.size()))
            break;
        if (walk.regions == 0) // the newest region comes first
            walk.newestRegionSize = entry.Region.dwCommittedSize + entry.Region.dwUnCommittedSize;
        seen[walk.regions++] = entry.lpData;
    }
    HeapUnlock(runtimeHeap());
    return walk;
}

/// Blocks small enough to lie in the heap's regions, written so that their pages are resident.
void allocate(std::vector<void*>& blocks, std::size_t bytes)
{
    constexpr std::size_t blockSize = 1000;
    for (std::size_t count = 0; count < bytes / blockSize; ++count) {
        void* const block = std::malloc(blockSize);
        if (block == nullptr)
            std::abort();
        std::memset(block, 1, blockSize);
        blocks.push_back(block);
    }
}

void growByOneRegion(std::vector<void*>& blocks)
{
    for (const int regions = walkHeap().regions; walkHeap().regions == regions;)
        allocate(blocks, std::size_t{4} << 20);
}

} // namespace

int main()
{
    std::vector<void*> blocks;
    blocks.reserve(std::size_t{1} << 20);
    // Regions grow to a largest size, which a hole of that size then fits.
    for (int region = 0; region < 8; ++region)
        growByOneRegion(blocks);
    void* const hole =
        VirtualAlloc(nullptr, walkHeap().newestRegionSize, MEM_RESERVE, PAGE_NOACCESS);
    growByOneRegion(blocks);
    VirtualFree(hole, 0, MEM_RELEASE);
    growByOneRegion(blocks); // fills the hole, and ends where the region before begins
    allocate(blocks, std::size_t{32} << 20);
    const Walk walk = walkHeap();
    std::printf("%d regions, which the walk %s\n", walk.regions,
                walk.comesRound ? "comes round to again" : "gives once each");
    if (!walk.comesRound)
        return 2;

    for (std::size_t index = 0; index < blocks.size(); ++index)
        if (index % 64 != 0)
            std::free(blocks[index]);
    const std::uint64_t before = native::residentBytes();
    native::giveBackFreedMemory();
    const std::uint64_t after = native::residentBytes();
    const std::uint64_t givenBack = before > after ? before - after : 0;
    std::printf("%llu MB given back of %llu MB held\n",
                static_cast<unsigned long long>(givenBack >> 20),
                static_cast<unsigned long long>(before >> 20));
    // A block in 64 stays, and so do the heap's records and the rest of the program.
    return givenBack >= before / 4 * 3 ? 0 : 1;
}
