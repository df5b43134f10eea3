// What the program does with memory: the allocator that serves it, and when what is freed goes back
// to the system.
//
// The allocator gives each thread heaps of its own, so that windows that draw at once never wait
// for each other, and hands back memory through calls of its own: nothing else walks its heaps.
// On Windows the C runtime's malloc stays as it is; the program's own code allocates through C++'s
// operators, which this file defines, and cairo and pixman are built to call the allocator too.

#include "platform/native_memory.h"
#include "platform/process.h"

#include <algorithm>
#include <mutex>

#if VELMIRA_MIMALLOC
#include <mimalloc.h>

#include <new>
#elif defined(__SANITIZE_ADDRESS__)
// Of the sanitizer's runtime, for which GCC has no header.
extern "C" void __sanitizer_purge_allocator(); // NOLINT(bugprone-reserved-identifier)
#endif

#if VELMIRA_MIMALLOC
// C++'s operators, on the allocator. Those that may throw throw std::bad_alloc when it has no
// memory to give, which its own operators, built as C, would end the program for.
namespace {

void* allocated(void* block)
{
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void* allocate(std::size_t size, std::align_val_t alignment)
{
    // Not mi_malloc_aligned: asked for a power of two bytes from 256 to 1024, it takes a block of
    // that size to lie at a multiple of it, and gives one at a multiple of 128 bytes alone. Given
    // an offset, even of 0, the allocator passes that shortcut by and aligns the block itself.
    return mi_malloc_aligned_at(size, static_cast<std::size_t>(alignment), 0);
}

} // namespace

void* operator new(std::size_t size)
{
    return allocated(mi_malloc(size));
}
void* operator new[](std::size_t size)
{
    return allocated(mi_malloc(size));
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocated(allocate(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocated(allocate(size, alignment));
}
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept
{
    return mi_malloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& /*tag*/) noexcept
{
    return mi_malloc(size);
}
void* operator new(std::size_t size, std::align_val_t alignment,
                   const std::nothrow_t& /*tag*/) noexcept
{
    return allocate(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment,
                     const std::nothrow_t& /*tag*/) noexcept
{
    return allocate(size, alignment);
}

void operator delete(void* block) noexcept
{
    mi_free(block);
}
void operator delete[](void* block) noexcept
{
    mi_free(block);
}
void operator delete(void* block, std::size_t /*size*/) noexcept
{
    mi_free(block);
}
void operator delete[](void* block, std::size_t /*size*/) noexcept
{
    mi_free(block);
}
void operator delete(void* block, std::align_val_t /*alignment*/) noexcept
{
    mi_free(block);
}
void operator delete[](void* block, std::align_val_t /*alignment*/) noexcept
{
    mi_free(block);
}
void operator delete(void* block, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept
{
    mi_free(block);
}
void operator delete[](void* block, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept
{
    mi_free(block);
}
void operator delete(void* block, const std::nothrow_t& /*tag*/) noexcept
{
    mi_free(block);
}
void operator delete[](void* block, const std::nothrow_t& /*tag*/) noexcept
{
    mi_free(block);
}
void operator delete(void* block, std::align_val_t /*alignment*/,
                     const std::nothrow_t& /*tag*/) noexcept
{
    mi_free(block);
}
void operator delete[](void* block, std::align_val_t /*alignment*/,
                       const std::nothrow_t& /*tag*/) noexcept
{
    mi_free(block);
}
#endif

namespace velmira::platform {
namespace {

/// Less than this is not worth the faults that bring the pages back for the next piece of work.
constexpr std::uint64_t worthGivingBack = std::uint64_t{8} << 20;

/// How long a page that comes free while work is under way stays with the thread that freed it, in
/// milliseconds, unless the thread's piece of work ends first.
constexpr long pageDelay = 100;

/// How long a page that comes free from now on waits before it goes back to the system.
void letFreedPagesWait([[maybe_unused]] long milliseconds)
{
#if VELMIRA_MIMALLOC
    mi_option_set(mi_option_decommit_delay, milliseconds);
#endif
}

/// Hands back what this thread's heaps hold free, and what the allocator keeps for all threads.
void giveBackFreedMemory()
{
#if VELMIRA_MIMALLOC
    mi_collect(true);
#elif defined(__SANITIZE_ADDRESS__)
    // Under the address sanitizer, its own allocator stands in for malloc's.
    __sanitizer_purge_allocator();
#endif
}

/// What is known of the use of memory, for the whole process: the pieces of work under way on any
/// thread, and the least the program held as one of them ended since memory last went back. Not
/// as one began: a thread that has given back takes a few pieces of work to fault its pages in
/// again, which would count as growth.
struct MemoryUse {
    std::mutex mutex;
    int worksUnderWay = 0;
    std::uint64_t leastHeld = UINT64_MAX;
    std::uint64_t givenBack = 0; // the times that a piece of work gave back what it grew by
};

MemoryUse& memoryUse()
{
    static MemoryUse use;
    return use;
}

bool exceeds(std::uint64_t held, std::uint64_t than)
{
    return held > than && held - than > worthGivingBack;
}

} // namespace

void native::prepareAllocator()
{
#if VELMIRA_MIMALLOC
    // While work is under way, a page that comes free waits before it goes back to the system, so
    // that the piece of work that freed it takes it again without a fault: under Wine each
    // decommit and commit takes locks of the whole process, at which windows that draw at once
    // would queue. As a piece of work ends, its thread hands back what it holds free (see
    // WorkUnderWay), and a thread that ends hands back its pages at once. Otherwise pages go back
    // as they come free, and so do the allocator's segments (of 32 MB, or 4 MB for 32 bits) that
    // have come wholly free: left to wait, they would go back only once their thread, or for
    // segments any thread, allocates again, which an idle one never does.
    letFreedPagesWait(0);
    mi_option_set(mi_option_segment_decommit_delay, 0);
    mi_option_enable(mi_option_abandoned_page_decommit);
#endif
}

WorkUnderWay::WorkUnderWay()
{
    MemoryUse& use = memoryUse();
    const std::scoped_lock lock(use.mutex);
    if (++use.worksUnderWay == 1)
        letFreedPagesWait(pageDelay);
    heldAtStart_ = native::residentBytes();
    givenBackAtStart_ = use.givenBack;
}

WorkUnderWay::~WorkUnderWay()
{
    MemoryUse& use = memoryUse();
    {
        const std::scoped_lock lock(use.mutex);
        if (--use.worksUnderWay == 0)
            letFreedPagesWait(0);
        const std::uint64_t held = native::residentBytes();
        // What the process grew by while this piece of work ran is taken for what its thread
        // holds; what another gave back meanwhile may hide that, so then this one gives back too.
        const bool hasGrown = exceeds(held, heldAtStart_);
        const bool mayHaveGrown = use.givenBack != givenBackAtStart_;
        const bool haveAllGrown = use.worksUnderWay == 0 && exceeds(held, use.leastHeld);
        use.leastHeld = std::min(use.leastHeld, held);
        if (!hasGrown && !mayHaveGrown && !haveAllGrown)
            return;
        use.givenBack += hasGrown ? 1 : 0;
        use.leastHeld = UINT64_MAX; // measured afresh by the pieces of work to come
    }
    giveBackFreedMemory();
}

} // namespace velmira::platform
