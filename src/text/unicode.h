// UTF-8 text, character by character. A byte that is not UTF-8 counts as one U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmira::text {

inline constexpr char32_t replacementCharacter = 0xFFFD;
inline constexpr char32_t largestCharacter = 0x10FFFF;

struct Character {
    char32_t code = 0;
    std::size_t length = 0; // in bytes; 0 at the end of the text
};

Character firstCharacter(std::string_view text);
std::u32string decodeUtf8(std::string_view text);

/// A surrogate or a code beyond Unicode is written as U+FFFD.
void appendUtf8(std::string& text, char32_t code);
std::string encodeUtf8(std::u32string_view characters);

std::string validUtf8(std::string_view text);

/// Takes each byte for the character of the same code.
std::string fromLatin1(std::string_view bytes);

std::string_view firstCharacters(std::string_view text, std::size_t count);
std::string_view withoutLastCharacter(std::string_view text);

std::string toUpper(std::string_view text);
std::string_view trimmed(std::string_view text);

bool isSpace(char32_t code);
bool isLetter(char32_t code);
bool isLetterOrDigit(char32_t code);
bool isUpper(char32_t code);

} // namespace velmira::text
