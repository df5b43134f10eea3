// What the program holds of memory on Windows.

#include "platform/native_memory.h"

#include <windows.h> // must precede the other system headers

#include <psapi.h>

#include <cstdint>

namespace velmira::platform {

std::uint64_t native::residentBytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    return K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)
               ? counters.WorkingSetSize
               : 0;
}

} // namespace velmira::platform
