/*
 * Turns characters into the strings, numbers and symbols that definitions are made of. The local
 * helpers read parts of a token and leave the white space after it alone; the TokenParser methods
 * skip it, so the next token can begin at once. A string literal hands each backslash to escape,
 * which may give a character or nothing. A number in an annotation is tried as a float and then
 * read as an integer.
 */
#include "annotation_language/lexer.h"

#include "text/escapes.h"

#include <fmt/core.h>

#include <ranges>

namespace velmira::annotation_language {
namespace {

using parsing::Input;
using parsing::oneOf;
using text::Numeral;

std::optional<char32_t> acceptAsciiName(Input& in)
{
    // SOH comes before SO, and no other name begins with another.
    for (char32_t code = 0; const std::string_view name : text::asciiNames) {
        // The place of a name in the table is its character code, so the entries must stay in the
        // order of their codes.
        if (in.acceptWord(name, {}))
            return code;
        ++code;
    }
    return in.acceptWord(text::deleteName, {}) ? std::optional(text::deleteCode) : std::nullopt;
}

char32_t numericEscape(Input& in)
{
    // Without a letter the code is decimal: "\65", "\o101" and "\x41" all mean A.
    const unsigned base = in.acceptWord("o", {}) ? 8 : in.acceptWord("x", {}) ? 16 : 10;
    // As a double, a code with too many digits stays large and fails the comparison, where an
    // integer could wrap round to a valid character.
    const double code = digits(in, base).toDouble();
    if (code <= text::largestCharacter)
        return static_cast<char32_t>(code);
    in.fail("Character code beyond U+10FFFF");
    return 0;
}

char32_t escapeCode(Input& in)
{
    if (const auto letter = in.accept(oneOf(text::escapeLetters), {})) {
        // The place in escapeLetters is the distance from the first code, so these letters have to
        // stand in the order of their codes as well.
        const std::size_t index = text::escapeLetters.find(static_cast<char>(*letter));
        return text::firstEscapeLetterCode + static_cast<char32_t>(index);
    }
    if (const auto itself = in.accept(oneOf("\\\"'"), {}))
        return *itself;
    if (const auto named = acceptAsciiName(in))
        return *named;
    // "@" lies just before "A", so A to Z give the control codes 1 to 26: "^C" is 67 - 64 = 3.
    if (in.acceptWord("^", {}))
        return in.character(text::isUpper, {"uppercase letter"}) - U'@';
    return numericEscape(in);
}

/// What follows a backslash. Gaps and "&" stand for nothing.
std::optional<char32_t> escape(Input& in)
{
    if (!in.acceptRun(text::isSpace, {"space"}).empty()) {
        in.character(oneOf("\\"), {"end of string gap"});
        return std::nullopt;
    }
    if (in.acceptWord("&", {"&", true}))
        return std::nullopt;
    return in.labelled("escape code", [&] { return escapeCode(in); });
}

bool mayStandInString(char32_t code)
{
    // A bare line break has code 10 and so ends the string with an error. A backslash passes, and
    // stringLiteral hands it to escape.
    return code > 26 && code != '"';
}

Numeral naturalNumber(Input& in)
{
    const auto hasPrefix = [&](std::string_view lower, std::string_view upper) {
        return in.acceptWord(lower, {}) || in.acceptWord(upper, {});
    };
    return digits(in, hasPrefix("0x", "0X") ? 16 : hasPrefix("0o", "0O") ? 8 : 10);
}

double fractionValue(std::string_view digits)
{
    double fraction = 0;
    // Works from the last digit to the first: for "25", 5 / 10 = 0.5 and then (0.5 + 2) / 10 =
    // 0.25.
    for (const char digit : digits | std::views::reverse)
        fraction = (fraction + (digit - '0')) / 10;
    return fraction;
}

/// The factor that an exponent stands for, read after its "e".
double powerOfTen(Input& in)
{
    const bool negative = in.accept(oneOf("-+"), {}) == U'-';
    const Numeral exponent = in.labelled("exponent", [&] { return digits(in); });
    const double power = text::readNumber<double>(fmt::format("1e{}", exponent.digits)).value_or(1);
    // A negative exponent divides, so one too large for a double gives 1 / infinity, which is 0.
    return negative ? 1 / power : power;
}

} // namespace

void TokenParser::whiteSpace()
{
    acceptRun(text::isSpace, {});
}

void TokenParser::symbol(std::string_view text)
{
    literal(text);
    whiteSpace();
}

std::string TokenParser::stringLiteral()
{
    std::string text;
    character(oneOf("\""), {"literal string"});
    while (const auto code = accept(mayStandInString, {"string character"})) {
        // An escape that stands for nothing yields no code; the loop appends nothing and goes on.
        if (const auto meant = *code == '\\' ? escape(*this) : code)
            text::appendUtf8(text, *meant);
    }
    character(oneOf("\""), {"end of string"});
    whiteSpace();
    return text;
}

Numeral TokenParser::integerLiteral()
{
    return labelled("integer", [&] {
        const std::optional<char32_t> sign = accept(oneOf("-+"), {});
        // White space may stand between the sign and the digits: "- 5" is -5.
        whiteSpace();
        Numeral numeral = naturalNumber(*this);
        numeral.negative = sign == U'-';
        whiteSpace();
        return numeral;
    });
}

double TokenParser::floatLiteral()
{
    double number = labelled("float", [&] { return digits(*this); }).toDouble();
    const bool hasFraction = acceptWord(".", {"fraction"});
    if (hasFraction)
        number += fractionValue(labelled("fraction", [&] { return digits(*this); }).digits);
    if (accept(oneOf("eE"), {"exponent"})) {
        const double power = powerOfTen(*this);
        number = number == 0 ? 0 : number * power; // 0e999 is 0, although its power is infinite
    } else if (!hasFraction) {
        // Digits alone are no float. This failure sends annotationNumber back to read them as an
        // integer.
        fail();
    }
    whiteSpace();
    return number;
}

double annotationNumber(TokenParser& in)
{
    double number = 0;
    // The float has to come first: an integer would take the 2 of "2.5" and leave ".5" unread.
    if (in.attempt([&] { number = in.floatLiteral(); }))
        return number;
    return in.integerLiteral().toDouble();
}

} // namespace velmira::annotation_language
