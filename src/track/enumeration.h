// Numbering and stepping for the plain enumerations of the track model.
#pragma once

#include "track/model.h"

#include <fmt/core.h>

#include <cstdint>
#include <limits>
#include <ranges>
#include <stdexcept>

namespace velmira::track {

/// The numbers first, first + step, ... that do not pass the last, each converted when it is asked
/// for. A step of 0 counts as upwards and never gets there.
constexpr auto progression(std::int64_t first, std::int64_t step, std::int64_t last, auto convert)
{
    // Zero stands for an empty range: counting up from 3 to 1, the first number already passes the
    // last.
    std::int64_t count = 0;
    // A step of 0 must be caught before the division. From 0 by 2 to 5 the count is 5 / 2 + 1 = 3,
    // giving 0, 2, 4; from 5 by -2 to 0 it is also 3, giving 5, 3, 1.
    if (step >= 0 ? first <= last : first >= last)
        count = step == 0 ? std::numeric_limits<std::int64_t>::max() : (last - first) / step + 1;
    // The sum is formed in 64 bits and narrowed afterwards. It never passes the last number, so
    // 32-bit bounds keep it within 32 bits.
    return std::views::iota(std::int64_t{0}, count) | std::views::transform([=](std::int64_t i) {
               return convert(static_cast<std::int32_t>(first + i * step));
           });
}

/// Orientations are not among these: they go round, see orientation.h.
template <class T>
concept PlainEnumeration = std::is_enum_v<T> && !std::same_as<T, Orientation>;

template <PlainEnumeration T>
inline constexpr std::string_view enumName = formOf(text::Of<T>{}).name;

// This holds only while the enumerators run from 0 without gaps and the form names each one.
// Horizon has six names, so its last number is 5.
template <PlainEnumeration T>
inline constexpr std::int32_t lastNumber =
    static_cast<std::int32_t>(formOf(text::Of<T>{}).enumerators.size()) - 1;

template <PlainEnumeration T>
constexpr std::int32_t fromEnum(T value)
{
    return std::to_underlying(value);
}

template <PlainEnumeration T>
constexpr T toEnum(std::int32_t number)
{
    if (number < 0 || number > lastNumber<T>)
        throw std::out_of_range(
            fmt::format("toEnum{{{}}}: tag ({}) is outside of enumeration's range (0,{})",
                        enumName<T>, number, lastNumber<T>));
    return static_cast<T>(number);
}

template <PlainEnumeration T>
constexpr T succ(T value)
{
    // Checked here rather than left to toEnum, so that the message names succ.
    if (fromEnum(value) == lastNumber<T>)
        throw std::out_of_range(fmt::format(
            "succ{{{}}}: tried to take `succ' of last tag in enumeration", enumName<T>));
    return toEnum<T>(fromEnum(value) + 1);
}

template <PlainEnumeration T>
constexpr T pred(T value)
{
    if (fromEnum(value) == 0)
        throw std::out_of_range(fmt::format(
            "pred{{{}}}: tried to take `pred' of first tag in enumeration", enumName<T>));
    return toEnum<T>(fromEnum(value) - 1);
}

template <PlainEnumeration T>
constexpr auto enumFromTo(T first, T last)
{
    return progression(fromEnum(first), 1, fromEnum(last), toEnum<T>);
}

template <PlainEnumeration T>
constexpr auto enumFromThenTo(T first, T second, T last)
{
    return progression(fromEnum(first), fromEnum(second) - fromEnum(first), fromEnum(last),
                       toEnum<T>);
}

template <PlainEnumeration T>
constexpr auto enumFrom(T first)
{
    return enumFromTo(first, toEnum<T>(lastNumber<T>));
}

template <PlainEnumeration T>
constexpr auto enumFromThen(T first, T second)
{
    // The second value sets the direction and so the bound. For Horizon, Alpine then Desert steps
    // by -2 down to 0 and gives just those two; two equal values repeat without reaching an end.
    return enumFromThenTo(first, second, toEnum<T>(second < first ? 0 : lastNumber<T>));
}

} // namespace velmira::track
