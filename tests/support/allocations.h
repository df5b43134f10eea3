// Allocations as a window's draw makes them, for the checks that memory goes back to the system.
#pragma once

#include "platform/process.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace velmira::support {

using Blocks = std::vector<std::unique_ptr<char[]>>;

inline Blocks blocksOf(std::size_t count, std::size_t size)
{
    Blocks blocks;
    for (std::size_t i = 0; i < count; ++i)
        blocks.push_back(std::make_unique<char[]>(size)); // each byte written
    return blocks;
}

/// A piece of work that takes a block of 16 MB, then 45 MB in small blocks, of which one in ten
/// thousand stays, then 24 MB in blocks of 1 MB, and frees all else before it ends.
inline Blocks drawLikeAWindow()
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

} // namespace velmira::support
