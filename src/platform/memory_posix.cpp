// What the program holds of memory on Linux and its kin.

#include "platform/native_memory.h"

#include <unistd.h>

#include <cstdint>
#include <fstream>

namespace velmira::platform {

std::uint64_t native::residentBytes()
{
    std::ifstream statm("/proc/self/statm"); // in pages: all, those in memory, those of files
    std::uint64_t pages = 0;
    std::uint64_t resident = 0;
    std::uint64_t ofFiles = 0;
    if (!(statm >> pages >> resident >> ofFiles) || ofFiles > resident)
        return 0;
    return (resident - ofFiles) * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

} // namespace velmira::platform
