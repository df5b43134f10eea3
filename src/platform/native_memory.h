// What memory.cpp, memory_posix.cpp and memory_windows.cpp supply to the rest of this folder, and
// to no other.
#pragma once

#include <cstdint>

namespace velmira::platform::native {

/// What the program holds of the system's memory, in bytes: its resident pages but those of files.
std::uint64_t residentBytes();

/// Sets the allocator up, before any thread but the first has started. Of memory.cpp, for
/// startProcess.
void prepareAllocator();

} // namespace velmira::platform::native
