/*
 * Fills a target that may span several chunks: each pass copies what the current chunk can give,
 * then fetches the next, until the target is full or the source runs dry.
 */
#include "traceconv/decoder.h"

#include <fmt/core.h>

namespace velmira::traceconv {

void Decoder::takeBytes(std::span<char> target)
{
    // position_ has advanced by the bytes copied, so the message names the first missing byte.
    if (!takeAcrossChunks(target))
        throwShortage(position_);
}

bool Decoder::takeAcrossChunks(std::span<char> target)
{
    while (true) {
        const std::size_t count = std::min(target.size(), chunk_.size());
        takeFromChunk(target.first(count));
        target = target.subspan(count);
        if (target.empty())
            return true;

        const std::optional<std::string_view> next = source_();
        if (!next)
            return false;
        chunk_ = *next;
    }
}

void Decoder::throwShortage(std::uint64_t position)
{
    throw ShortageOfInput(fmt::format("not enough bytes at position {}", position));
}

} // namespace velmira::traceconv
