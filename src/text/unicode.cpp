/*
 * Steps through UTF-8 one character at a time and classifies characters with the help of utf8proc.
 * Decoding, trimming and cutting advance by the length that firstCharacter reports, so they agree
 * on where characters begin, even in malformed text; appendUtf8 is its counterpart for writing.
 * Functions that return a view point into the caller's text, which must outlive the result.
 */
#include "text/unicode.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>

namespace velmira::text {
namespace {

constexpr std::size_t longestEncoding = 4;

utf8proc_category_t categoryOf(char32_t code)
{
    return utf8proc_category(static_cast<utf8proc_int32_t>(code));
}

} // namespace

Character firstCharacter(std::string_view text)
{
    // Code 0 is no space, which is what ends the first loop of trimmed on an empty text.
    if (text.empty())
        return {};
    if (const auto byte = static_cast<unsigned char>(text.front()); byte < 0x80)
        return {byte, 1};

    utf8proc_int32_t code = 0;
    const auto length = utf8proc_iterate(
        reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
        static_cast<utf8proc_ssize_t>(std::min(text.size(), longestEncoding)), &code);
    // Skipping a single byte guarantees progress and resumes at the next one: a cut-off E2 82
    // gives two U+FFFD.
    if (length <= 0)
        return {replacementCharacter, 1};
    return {static_cast<char32_t>(code), static_cast<std::size_t>(length)};
}

std::u32string decodeUtf8(std::string_view text)
{
    std::u32string characters;
    while (!text.empty()) {
        const auto [code, length] = firstCharacter(text);
        characters += code;
        text.remove_prefix(length);
    }
    return characters;
}

void appendUtf8(std::string& text, char32_t code)
{
    if (utf8proc_codepoint_valid(static_cast<utf8proc_int32_t>(code)) == 0)
        code = replacementCharacter;
    std::array<utf8proc_uint8_t, longestEncoding> bytes{};
    const auto length = utf8proc_encode_char(static_cast<utf8proc_int32_t>(code), bytes.data());
    text.append(bytes.begin(), bytes.begin() + length);
}

std::string encodeUtf8(std::u32string_view characters)
{
    std::string text;
    for (const char32_t code : characters)
        appendUtf8(text, code);
    return text;
}

std::string validUtf8(std::string_view text)
{
    return encodeUtf8(decodeUtf8(text));
}

std::string fromLatin1(std::string_view bytes)
{
    std::string text;
    // Without the cast, a byte above 7F would turn negative where char is signed. E9 becomes
    // U+00E9, written C3 A9.
    for (const char byte : bytes)
        appendUtf8(text, static_cast<unsigned char>(byte));
    return text;
}

std::string_view firstCharacters(std::string_view text, std::size_t count)
{
    std::size_t end = 0;
    for (; count > 0 && end < text.size(); --count)
        end += firstCharacter(text.substr(end)).length;
    return text.substr(0, end);
}

std::string_view withoutLastCharacter(std::string_view text)
{
    // The empty case must be caught first, as 0 - 1 would wrap around to a huge count.
    return text.empty() ? text : firstCharacters(text, decodeUtf8(text).size() - 1);
}

std::string toUpper(std::string_view text)
{
    std::u32string characters = decodeUtf8(text);
    for (char32_t& code : characters)
        code = static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(code)));
    return encodeUtf8(characters);
}

std::string_view trimmed(std::string_view text)
{
    while (isSpace(firstCharacter(text).code))
        text.remove_prefix(firstCharacter(text).length);
    // end moves only past characters that are not space, so inner spaces survive: for "a b " it
    // stops at 3.
    std::size_t end = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        const auto [code, length] = firstCharacter(text.substr(offset));
        offset += length;
        if (!isSpace(code))
            end = offset;
    }
    return text.substr(0, end);
}

bool isSpace(char32_t code)
{
    // Tab to carriage return are control characters, not space separators, so the category test
    // would miss them.
    if (code < 0x80)
        return code == ' ' || (code >= '\t' && code <= '\r');
    // Unicode has since moved U+180E out of the space separators; for us it remains one.
    return code == 0x180E || categoryOf(code) == UTF8PROC_CATEGORY_ZS;
}

bool isLetter(char32_t code)
{
    // Relies on utf8proc numbering the letter categories in one unbroken run, LU to LO.
    const auto category = categoryOf(code);
    return category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO;
}

bool isLetterOrDigit(char32_t code)
{
    const auto category = categoryOf(code);
    // Besides decimal digits this admits Roman numeral signs, superscripts and the like.
    return isLetter(code) || (category >= UTF8PROC_CATEGORY_ND && category <= UTF8PROC_CATEGORY_NO);
}

bool isUpper(char32_t code)
{
    const auto category = categoryOf(code);
    // Title-case digraphs such as U+01C5 count as upper case too.
    return category == UTF8PROC_CATEGORY_LU || category == UTF8PROC_CATEGORY_LT;
}

} // namespace velmira::text
