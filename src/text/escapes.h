// Quoted literals in printable ASCII, and the escapes that they share with typed texts.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace velmira::text {

/// The letters that stand, after a backslash, for the codes from 7 on.
inline constexpr std::string_view escapeLetters = "abtnvfr";
inline constexpr char32_t firstEscapeLetterCode = 7;

/// The names of the codes 0 to 32.
inline constexpr auto asciiNames = std::to_array<std::string_view>({
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",  "SP",
});
inline constexpr std::string_view deleteName = "DEL";
inline constexpr char32_t deleteCode = 127;

/// The UTF-8 text between double quotes.
std::string stringLiteralText(std::string_view text);

/// The character between apostrophes.
std::string characterLiteralText(char32_t code);

} // namespace velmira::text
