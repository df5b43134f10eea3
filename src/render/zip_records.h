// The records of the ZIP format, for deflated entries and without its 64-bit extension.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace velmira::render::zip {

struct Entry {
    std::string name;
    std::chrono::system_clock::time_point modified; // stored as UTC
    std::uint32_t crc = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t size = 0;
    std::uint32_t offset = 0; // of its local header
};

/// Where the central headers are.
struct Directory {
    std::uint16_t entryCount = 0;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
};

std::string localHeader(const Entry& entry);
std::string centralHeader(const Entry& entry);
std::string endRecord(const Directory& directory);

} // namespace velmira::render::zip
