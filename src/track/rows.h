// Cutting a sequence into rows as wide as the track grid.
#pragma once

#include "track/model.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace velmira::track {

/// The first row and the rest, or nothing for an empty sequence.
template <class T>
std::optional<std::pair<std::span<T>, std::span<T>>> splitRow30(std::span<T> values)
{
    if (values.empty())
        return std::nullopt;
    const std::size_t width = std::min(values.size(), gridSize);
    return std::pair(values.first(width), values.subspan(width));
}

/// Only the last row may be short.
template <class T>
std::vector<std::span<T>> rows30(std::span<T> values)
{
    std::vector<std::span<T>> rows;
    for (auto split = splitRow30(values); split; split = splitRow30(split->second))
        rows.push_back(split->first);
    return rows;
}

inline constexpr auto splitByteRow30 = splitRow30<const char>;
inline constexpr auto byteRows30 = rows30<const char>;

} // namespace velmira::track
