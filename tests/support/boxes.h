// Comparing extents, to within rounding.
#pragma once

#include "picture/layout.h"

#include <gmock/gmock.h>

namespace velmira::support {

/// Left, bottom, right and top.
inline std::array<double, 4> sidesOf(const picture::Picture& picture)
{
    const auto [low, high] = extentOf(picture, {});
    return {low.x, low.y, high.x, high.y};
}

inline auto areNear(const std::array<double, 4>& sides)
{
    return testing::Pointwise(testing::DoubleNear(1e-6), sides);
}

} // namespace velmira::support
