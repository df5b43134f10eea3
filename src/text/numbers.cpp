/*
 * Turns doubles into text and text into numbers. realText takes the shortest digits that read back
 * the same and reshapes the exponent. For reading, the readNumber functions cut pieces off the
 * front of a view with skipOneOf and takeDigits, and refuse a text when anything is left over.
 * Numeral gives a run of digits its value, and saturated fits that into 32 bits.
 */
#include "text/numbers.h"

#include "text/unicode.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace velmira::text {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

std::string shortestText(double number, std::chars_format format)
{
    // Enough for realText: the longest shortest form of a double takes 24 characters, as in
    // -2.2250738585072014e-308.
    std::array<char, 32> buffer{};
    char* const first = buffer.data();
    return {first, std::to_chars(first, first + buffer.size(), number, format).ptr};
}

std::string withPoint(const std::string& digits)
{
    return digits.contains('.') ? digits : digits + ".0";
}

/// Removes one of the characters from the front of the text, if one is there.
bool skipOneOf(std::string_view& text, std::string_view characters)
{
    const bool found = !text.empty() && characters.contains(text.front());
    if (found)
        text.remove_prefix(1);
    return found;
}

/// Removes the digits from the front of the text and gives them.
std::string_view takeDigits(std::string_view& text)
{
    const std::string_view digits = text.substr(0, text.find_first_not_of("0123456789"));
    text.remove_prefix(digits.size());
    return digits;
}

} // namespace

std::string realText(double number)
{
    if (std::isnan(number))
        return "NaN";
    if (std::isinf(number))
        return number < 0 ? "-Infinity" : "Infinity";
    if (number == 0 || (std::abs(number) >= 0.1 && std::abs(number) < 1e7))
        return withPoint(shortestText(number, std::chars_format::fixed));

    const std::string text = shortestText(number, std::chars_format::scientific);
    const std::size_t e = text.find('e');
    // std::stoi drops the plus sign and leading zeros: 1e7 arrives as 1e+07 and leaves as 1.0e7.
    return fmt::format("{}e{}", withPoint(text.substr(0, e)), std::stoi(text.substr(e + 1)));
}

double Numeral::toDouble() const
{
    double magnitude = 0;
    if (base == 10) {
        const auto result = std::from_chars(digits.begin(), digits.end(), magnitude);
        // std::from_chars leaves the variable untouched in this case, so it would otherwise stay
        // 0.
        if (result.ec == std::errc::result_out_of_range)
            magnitude = infinity;
    } else {
        for (const char digit : digits)
            magnitude = magnitude * base + digitValue(static_cast<unsigned char>(digit));
    }
    // Subtracting from 0 keeps zero positive, where a plain minus would give minus zero.
    return negative ? 0 - magnitude : magnitude;
}

std::int32_t Numeral::wrapped() const
{
    std::uint32_t magnitude = 0;
    // Unsigned arithmetic drops what exceeds 32 bits at each step, so 4294967295 ends as -1.
    for (const char digit : digits)
        magnitude = magnitude * base + digitValue(static_cast<unsigned char>(digit));
    return static_cast<std::int32_t>(negative ? 0 - magnitude : magnitude);
}

std::int32_t saturated(double number)
{
    using Limits = std::numeric_limits<std::int32_t>;
    if (std::isnan(number))
        return 0;
    // Clamping comes first because converting a double outside the integer's range is undefined.
    return static_cast<std::int32_t>(std::clamp<double>(number, Limits::min(), Limits::max()));
}

template <>
std::optional<std::int32_t> readNumber(std::string_view text)
{
    text = trimmed(text);
    const bool negative = skipOneOf(text, "-");
    const std::string_view digits = takeDigits(text);
    if (digits.empty() || !text.empty())
        return std::nullopt;
    return saturated(Numeral{digits, 10, negative}.toDouble());
}

template <>
std::optional<double> readNumber(std::string_view text)
{
    text = trimmed(text);
    const bool negative = skipOneOf(text, "-");
    // rest walks over the number to check its form, while text keeps it whole for std::from_chars
    // below.
    std::string_view rest = text;
    const std::string_view whole = takeDigits(rest);
    // A point needs digits on both sides: .5 and 5. are both refused.
    if (whole.empty() || (skipOneOf(rest, ".") && takeDigits(rest).empty()))
        return std::nullopt;

    double exponent = 0;
    if (skipOneOf(rest, "eE")) {
        const bool shrinks = rest.starts_with('-');
        skipOneOf(rest, "+-");
        const std::string_view digits = takeDigits(rest);
        if (digits.empty())
            return std::nullopt;
        // Held as a double, so an exponent of any length is accepted and at worst becomes
        // infinite.
        exponent = Numeral{digits, 10, shrinks}.toDouble();
    }
    if (!rest.empty())
        return std::nullopt;

    double magnitude = 0;
    if (std::from_chars(text.begin(), text.end(), magnitude).ec != std::errc{}) {
        // Out of range: the place of the first digit that counts tells which end.
        const auto wholeDigits = static_cast<double>(whole.size());
        // For 0.001e400 the sum below is 400 + 1 - 4 = 397, so infinity; for 1e-400 it is -399, so
        // 0.
        const auto leadingZeros = static_cast<double>(text.find_first_not_of("0."));
        magnitude = exponent + wholeDigits - leadingZeros > 0 ? infinity : 0;
    }
    return negative ? -magnitude : magnitude;
}

} // namespace velmira::text
