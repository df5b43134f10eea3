#include "platform/native.h"
#include "platform/process.h"

#include <algorithm>
#include <mutex>

namespace velmira::platform {
namespace {

/// Less than this is not worth its walk of the allocator's memory.
constexpr std::uint64_t worthGivingBack = std::uint64_t{8} << 20;

/// The allocator serves the whole process, and so does what is known of its use: the pieces of
/// work under way on any thread, and what the program held after handing memory back.
struct MemoryUse {
    std::mutex mutex;
    int worksUnderWay = 0;
    bool isGivingBack = false;
    // The least the program held as work began or ended, since memory was last handed back.
    std::uint64_t leastHeld = UINT64_MAX;
};

MemoryUse& memoryUse()
{
    static MemoryUse use;
    return use;
}

} // namespace

WorkUnderWay::WorkUnderWay()
{
    MemoryUse& use = memoryUse();
    const std::scoped_lock lock(use.mutex);
    ++use.worksUnderWay;
    use.leastHeld = std::min(use.leastHeld, native::residentBytes());
}

WorkUnderWay::~WorkUnderWay()
{
    {
        const std::scoped_lock lock(memoryUse().mutex);
        --memoryUse().worksUnderWay;
    }
    giveBackFreedMemory();
}

void giveBackFreedMemory()
{
    MemoryUse& use = memoryUse();
    {
        const std::scoped_lock lock(use.mutex);
        const std::uint64_t held = native::residentBytes();
        const bool hasGrown = held > use.leastHeld && held - use.leastHeld > worthGivingBack;
        use.leastHeld = std::min(use.leastHeld, held);
        if (use.worksUnderWay > 0 || use.isGivingBack || !hasGrown)
            return;
        use.isGivingBack = true;
    }
    native::giveBackFreedMemory();
    const std::scoped_lock lock(use.mutex);
    use.isGivingBack = false;
    use.leastHeld = native::residentBytes();
}

} // namespace velmira::platform
