/*
 * Checks how text is decoded, cut, read as numbers and written as literals, by comparing small
 * inputs with exact results. Most cases sit at an edge: broken UTF-8, numbers too large for their
 * type, and escapes that the next character could change.
 */
#include "text/escapes.h"
#include "text/numbers.h"
#include "text/unicode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmira::text {
namespace {

using namespace std::literals;

TEST(Unicode, BytesThatAreNotUtf8BecomeOneReplacementEach)
{
    EXPECT_EQ(decodeUtf8("a\xC3\xA9\xF0\x9F\x8F\x81"), U"aé🏁");
    EXPECT_EQ(validUtf8("a\xFF-\xC3"), "a�-�");
    EXPECT_EQ(validUtf8("\xC0\xAF"), "��") << "an overlong slash";
    // The first is half of a surrogate pair, the second lies just past the last code point,
    // 10FFFF. Neither has a UTF-8 form.
    EXPECT_EQ(encodeUtf8(std::u32string{0xD800, 0x110000}), "��");
}

TEST(Unicode, CuttingAndCaseGoByCharacters)
{
    // Four characters are seven bytes here, so counting bytes would cut too early.
    EXPECT_EQ(firstCharacters("éàüxyz", 4), "éàüx");
    EXPECT_EQ(firstCharacters("ab", 6), "ab");
    EXPECT_EQ(withoutLastCharacter("mapsé"), "maps");
    EXPECT_EQ(toUpper("é.trk"), "É.TRK");
    EXPECT_EQ(fromLatin1("caf\xE9"), "café");
    EXPECT_EQ(trimmed("\u00A0\t a b\u3000\n"), "a b");
}

TEST(Numbers, RealsAreShortestAndSwitchToExponents)
{
    // Plain and exponent forms meet between these cases: 0.1 is plain but 0.05 is not, and
    // 1234567.5 is plain but 1e7 is not.
    const std::pair<double, const char*> cases[] = {
        {0, "0.0"},          {0.1, "0.1"},   {128, "128.0"}, {1234567.5, "1234567.5"},
        {0.05, "5.0e-2"},    {1e7, "1.0e7"}, {-0.5, "-0.5"}, {0.0123, "1.23e-2"},
        {1e-300, "1.0e-300"}};
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(realText(number), text);
        EXPECT_EQ(readNumber<double>(text), number);
    }
}

TEST(Numbers, TypedTextMustBeExactlyOneNumber)
{
    for (const char* text : {"", " ", "abc", "3.", ".5", "1 2", "+1", "1e", "-", "--1", "nan"})
        EXPECT_EQ(readNumber<double>(text), std::nullopt) << text;
    for (const char* text : {"5.0", "1e3", "", "4x"})
        EXPECT_EQ(readNumber<std::int32_t>(text), std::nullopt) << text;

    EXPECT_EQ(readNumber<double>(" 3 "), 3.0);
    EXPECT_EQ(readNumber<double>("1E+2"), 100.0);
    EXPECT_EQ(readNumber<double>("-1e999"), -INFINITY);
    EXPECT_EQ(readNumber<double>("1e-999"), 0.0);
    EXPECT_EQ(readNumber<std::int32_t>(" -3"), -3);
    // Typed text stops at the limit of its type. The same digits as a Numeral, 2^32 + 1, wrap to 1
    // in the next test.
    EXPECT_EQ(readNumber<std::int32_t>("4294967297"), INT32_MAX);
}

TEST(Numbers, NumeralsWrapTo32BitsButNotAsDoubles)
{
    EXPECT_EQ(Numeral{"4294967297"}.wrapped(), 1);
    EXPECT_EQ((Numeral{"80000000", 16, true}.wrapped()), INT32_MIN);
    EXPECT_EQ(Numeral{"4294967297"}.toDouble(), 4294967297.0);
    EXPECT_EQ(Numeral{std::string(400, '9')}.toDouble(), INFINITY);
    EXPECT_FALSE(std::signbit(Numeral{"0", 10, true}.toDouble()));
}

TEST(Escapes, AnEscapeNeverRunsIntoTheNextCharacter)
{
    // The suffix sv keeps the text that starts with a zero byte from ending there. È is character
    // 200: followed by 1 it would read as 2001 without the \& between. Likewise \SO before H would
    // read as \SOH, while \SOI is no escape and needs nothing.
    const std::pair<std::string_view, const char*> cases[] = {
        {"a\"\\'", R"("a\"\\'")"}, {"\0\1\a\r\x1B\x7F"sv, R"("\NUL\SOH\a\r\ESC\DEL")"},
        {"È1", R"("\200\&1")"},    {"ÈÉ", R"("\200\201")"},
        {"\016H", R"("\SO\&H")"},  {"\016I", R"("\SOI")"}};
    for (const auto& [text, literal] : cases)
        EXPECT_EQ(stringLiteralText(text), literal);
    EXPECT_EQ(characterLiteralText('\''), R"('\'')");
    EXPECT_EQ(characterLiteralText('"'), R"('"')");
}

} // namespace
} // namespace velmira::text
