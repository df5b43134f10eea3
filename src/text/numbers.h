// Numbers as users see and type them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmira::text {

/// The shortest text that reads back as the number: 8.0 and 0.25, but 5.0e-2 and 1.0e7.
std::string realText(double number);

/// The value of a digit in bases up to 16; 16 for any other character.
constexpr unsigned digitValue(char32_t code)
{
    if (code >= '0' && code <= '9')
        return code - '0';
    if (code >= 'a' && code <= 'f')
        return code - 'a' + 10;
    if (code >= 'A' && code <= 'F')
        return code - 'A' + 10;
    return 16;
}

/// A whole number of any size, as it was written. It refers to the text that it was read from.
struct Numeral {
    std::string_view digits;
    unsigned base = 10;
    bool negative = false;

    /// Infinite beyond the range of doubles; never minus zero.
    double toDouble() const;

    /// The value modulo 2^32, read as two's complement.
    std::int32_t wrapped() const;
};

/// Truncates toward zero; what lies beyond the range counts as its end, and not-a-number as 0.
std::int32_t saturated(double number);

/// Reads a text that is one decimal number of the type, with at most white space around it.
template <class Number>
std::optional<Number> readNumber(std::string_view text);

template <>
std::optional<std::int32_t> readNumber(std::string_view text);

template <>
std::optional<double> readNumber(std::string_view text);

} // namespace velmira::text
