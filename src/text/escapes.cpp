/*
 * Spells text as quoted literals in printable ASCII. Codes are escaped one at a time, and
 * stringLiteralText puts the empty escape \& wherever runsOn finds that the next character would
 * be read into the escape before it.
 */
#include "text/escapes.h"

#include "text/numbers.h"
#include "text/unicode.h"

namespace velmira::text {
namespace {

std::string escaped(char32_t code, char32_t quote)
{
    const std::string backslash = "\\";
    if (code == quote || code == '\\')
        return backslash + static_cast<char>(code);
    // Letters come before names: 10 gives \n, not \LF, while 1 gives \SOH and 233 gives \233.
    if (code >= firstEscapeLetterCode && code < firstEscapeLetterCode + escapeLetters.size())
        return backslash + escapeLetters[code - firstEscapeLetterCode];
    if (code < ' ')
        return backslash + std::string(asciiNames[code]);
    if (code == deleteCode)
        return backslash + std::string(deleteName);
    if (code > deleteCode)
        return backslash + std::to_string(code);
    return {static_cast<char>(code)};
}

/// Whether the next character would be read as part of the escape before it.
bool runsOn(char32_t code, char32_t next)
{
    constexpr char32_t shiftOut = 14; // SO, which an H would turn into SOH
    // The codes 233 and '1' need \233\&1, since \2331 would be one other code.
    return (code > deleteCode && digitValue(next) < 10) || (code == shiftOut && next == 'H');
}

} // namespace

std::string stringLiteralText(std::string_view text)
{
    std::string literal = "\"";
    // Code 0 never runs on, so no \& precedes the first character.
    char32_t previous = 0;
    for (const char32_t code : decodeUtf8(text)) {
        if (runsOn(previous, code))
            literal += "\\&";
        literal += escaped(code, '"');
        previous = code;
    }
    return literal + '"';
}

std::string characterLiteralText(char32_t code)
{
    return '\'' + escaped(code, '\'') + '\'';
}

} // namespace velmira::text
