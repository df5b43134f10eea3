// Allocations as a window's draw makes them, for the checks that memory goes back to the system.
#pragma once

#include "platform/process.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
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

/// A type that asks for more alignment than a plain new gives.
template <std::size_t alignment>
struct alignas(alignment) OverAligned {
    char byte = 0;
};

/// How many blocks of each form of new, of one or of an array, throwing or not, are missing or lie
/// off a multiple of the alignment. All are taken at once, so that none takes the place of another.
template <std::size_t alignment>
int misalignedBlocks()
{
    using Block = OverAligned<alignment>;
    std::vector<std::unique_ptr<Block>> singles;
    std::vector<std::unique_ptr<Block[]>> arrays;
    for (int count = 1; count <= 5; ++count) {
        singles.emplace_back(new Block);
        singles.emplace_back(new (std::nothrow) Block);
        arrays.emplace_back(new Block[count]);
        arrays.emplace_back(new (std::nothrow) Block[count]);
    }
    const auto amiss = [](const void* block) {
        return block == nullptr || reinterpret_cast<std::uintptr_t>(block) % alignment != 0;
    };
    int misaligned = 0;
    for (const auto& block : singles)
        misaligned += amiss(block.get()) ? 1 : 0;
    for (const auto& block : arrays)
        misaligned += amiss(block.get()) ? 1 : 0;
    return misaligned;
}

} // namespace velmira::support
