// The arithmetic of orientations, which goes round: after Q4 comes Q1.
#pragma once

#include "track/enumeration.h"

namespace velmira::track {

constexpr std::int32_t orientationFromEnum(Orientation orientation)
{
    return std::to_underlying(orientation);
}

constexpr Orientation orientationToEnum(std::int32_t number)
{
    // Going through unsigned makes negative numbers go round too: -1 becomes 4294967295, whose
    // remainder by 4 is 3, hence Q4. A signed remainder would stay at -1.
    return static_cast<Orientation>(static_cast<std::uint32_t>(number) % 4);
}

constexpr Orientation addOrientation(std::int32_t steps, Orientation orientation)
{
    // The steps are reduced first so that the sum stays between -3 and 6 and cannot overflow. Five
    // steps back from Q1 become -1, which is Q4.
    return orientationToEnum(steps % 4 + orientationFromEnum(orientation));
}

constexpr Orientation orientationSucc(Orientation orientation)
{
    return addOrientation(1, orientation);
}

constexpr Orientation orientationPred(Orientation orientation)
{
    return addOrientation(-1, orientation);
}

/// Goes round until the numbers end; take what you need.
constexpr auto orientationsFromThen(Orientation first, Orientation second)
{
    using Limits = std::numeric_limits<std::int32_t>;
    const std::int32_t step = orientationFromEnum(second) - orientationFromEnum(first);
    // The sign of the step picks the limit to run towards. Two equal orientations give a step of 0
    // and repeat the first one.
    return progression(orientationFromEnum(first), step, step < 0 ? Limits::min() : Limits::max(),
                       orientationToEnum);
}

/// Goes round until the numbers end; take what you need.
constexpr auto orientationsFrom(Orientation first)
{
    return progression(orientationFromEnum(first), 1, std::numeric_limits<std::int32_t>::max(),
                       orientationToEnum);
}

constexpr auto orientationsFromTo(Orientation first, Orientation last)
{
    // This one does not go round: from Q3 to Q1 is empty.
    return progression(orientationFromEnum(first), 1, orientationFromEnum(last), orientationToEnum);
}

constexpr auto orientationsFromThenTo(Orientation first, Orientation second, Orientation last)
{
    const std::int32_t step = orientationFromEnum(second) - orientationFromEnum(first);
    // Q4, Q2 towards Q1 steps by -2 and yields Q4 and Q2; the next number, -1, would pass the
    // last.
    return progression(orientationFromEnum(first), step, orientationFromEnum(last),
                       orientationToEnum);
}

} // namespace velmira::track
