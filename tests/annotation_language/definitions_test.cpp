/*
 * Checks the parsers of single fields and whole definitions, from numbers and strings up to
 * traces. The texts go through parsed, which checks what is left unread besides returning the
 * value, so a parser that stops too early or too late fails even with the right value. Times are
 * checked through frameAt, in frames of a twentieth of a second.
 */
#include "annotation_language/fields.h"
#include "annotation_language/markers.h"
#include "annotation_language/trace.h"
#include "support/scratch.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <cmath>

namespace velmira::annotation_language {
namespace {

using namespace drawing;
using namespace std::literals;
using enum CardinalDirection;
using support::repeated;

constexpr Colour red{255, 0, 0};
constexpr Colour green{0, 128, 0};
constexpr Colour blue{0, 0, 255};

/// What the parser makes of the text, which it must read up to the given rest.
auto parsed(auto parser, const std::string& text, std::string_view rest = "")
{
    TokenParser in = annotationTokenParser(text);
    const auto value = std::invoke(parser, in);
    EXPECT_TRUE(!in.failed() && in.rest() == rest) << text.substr(0, 80) << " leaves " << in.rest();
    return value;
}

// A point counts only with digits after it, so 1.x gives 1, and a fraction cannot follow a sign,
// so -2.5 gives -2 and leaves .5 unread. A leading zero does not mean octal: 017 is 17.
TEST(Numbers, AreFloatsOrElseIntegers)
{
    // clang-format off
    const std::tuple<std::string, double, const char*> cases[] = {
        {"12abc", 12, "abc"},   {"00.5 ", 0.5, ""},  {"1e3", 1000, ""},  {"1.5E-2", 0.015, ""},
        {"0x1F", 31, ""},       {"0O17", 15, ""},    {"017", 17, ""},    {"0b1", 0, "b1"},
        {"+ 3", 3, ""},         {"- 3", -3, ""},     {"-2.5", -2, ".5"}, {"1.x", 1, ".x"},
        {"1e+", 1, "e+"},       {"1.5e", 1, ".5e"},  {"0e999", 0, ""},   {"1e-999", 0, ""},
        {"1e999999999999", INFINITY, ""},
        {repeated("9", 20000), INFINITY, ""},
        {repeated("0", 20000) + "1." + repeated("0", 20000), 1, ""},
    };
    // clang-format on
    for (const auto& [text, number, rest] : cases)
        EXPECT_EQ(parsed(annotationNumber, text, rest), number) << text.substr(0, 80);
}

TEST(Strings, ResolveTheirEscapes)
{
    // The codes 65, x41 and o101 are all A, and the empty escape \& keeps the 1 after them from
    // joining the number. It also parts SO from H, which would else read as SOH. The s suffix
    // keeps the NUL that starts one expected text.
    const std::pair<const char*, std::string> cases[] = {
        {R"("é\t\\\"\'")", "é\t\\\"'"},
        {R"("\65\x41\o101\&1")", "AAA1"},
        {R"("\SOH\SO\&H\DEL\^A")", "\1\16H\177\1"},
        {"\"a\\ \n \\b\"", "ab"},
        {R"("\NUL\xD800\x10FFFF")", "\0�\U0010FFFF"s},
        {"\"\xFF\"", "�"}};
    for (const auto& [literal, text] : cases)
        EXPECT_EQ(parsed(&TokenParser::stringLiteral, literal), text);
}

TEST(Colours, AreSixDigitsOrElseAWholeName)
{
    EXPECT_EQ(parsed(colourField, "#Ff8000 "), (Colour{255, 128, 0}));
    EXPECT_EQ(parsed(colourField, "#deadbeef", "ef"), (Colour{222, 173, 190}));
    // The first four letters of cadetblue are hexadecimal digits too, but t is not, so it is read
    // as a name.
    EXPECT_EQ(parsed(colourField, "# cadetblue\n"), (Colour{95, 158, 160}));
    EXPECT_EQ(parsed(colourField, "#blue violet", "violet"), blue);
    EXPECT_EQ(parsed(colourField, "#darkslategrey"), parsed(colourField, "#2f4f4f"));
}

TEST(Definitions, TakeTheirElementsInAnyOrderAndFillInDefaults)
{
    EXPECT_EQ(parsed(carAnnotationParser, "Car@0 0"), defaultCarAnnotation);
    EXPECT_EQ(
        parsed(carAnnotationParser, R"(Car "a"{$50 'N^45*0.5 #blue}^90*1.5@2.5 7$50#red)"),
        (CarAnnotation{red, 0.5, true, {2.5, 7}, 90, 1.5, {{}, blue, true, 0.5, N, 45, 0.5, "a"}}));
    EXPECT_EQ(parsed(segAnnotationParser, R"(Seg *2.5 "b"{} #red ^45 @-1 +2)"),
              (SegAnnotation{red, true, {-1, 2}, 45, 2.5, {{}, red, true, 0, E, 0, 0.4, "b"}}));
    // 4294967297 is 2^32 + 1 and wraps to 1. With no ' given, the last field takes the direction
    // after ^, here S.
    EXPECT_EQ(parsed(splitAnnotationParser, "Split4294967297*-2^S@3-4"),
              (SplitAnnotation{defaultAnnotationColour, {3, -4}, S, -2, 1, 0, S}));
    EXPECT_EQ(parsed(splitAnnotationParser, "Split 2 'W $12.5 #red *3 ^E @0 0"),
              (SplitAnnotation{red, {0, 0}, E, 3, 2, 0.125, W}));
}

std::int32_t frameAt(const std::string& time)
{
    return parsed([](TokenParser& in) { return overlayCarParser(in, {}); }, "Car @" + time).frame;
}

TEST(Times, OnTheGridOfTheLongestLapFallOnTheirOwnFrame)
{
    // Frame 23 is written as 1.15, for 23 / 20 is 1 and 3 * 5 is 15. Most such hundredths have no
    // exact binary form, so plain truncation could land one frame short.
    for (int frame = 0; frame <= 65535; ++frame)
        ASSERT_EQ(frameAt(fmt::format("{}.{:02}", frame / 20, frame % 20 * 5)), frame);
}

TEST(Times, AreTruncatedAndSaturate)
{
    // 0.07 seconds is 1.4 frames and gives 1; times out of range stop at the limits of the 32-bit
    // integer.
    for (auto [time, frame] : {std::pair{"0.049", 0},
                               {"0.07", 1},
                               {"-1", -20},
                               {"1e999", INT32_MAX},
                               {"-9999999999", INT32_MIN}})
        EXPECT_EQ(frameAt(time), frame) << time;
}

TEST(Traces, PassTheirColourOnToWhatHasNone)
{
    const auto parser = [](TokenParser& in) {
        return traceAnnotationParser(in, support::examplePath(""), false, {});
    };
    // The colour comes after two of the cars and still reaches them. The car at @1 is expected
    // first, although the text names the one at @2 before it.
    const TraceAnnotation trace = parsed(
        parser, R"(Trace +{Car @2 "a"{#blue}} ~1 0.3{Car} ! #red +{Car #green @1} :"lap.dat")");
    const auto colours = [](const CarAnnotation& car) {
        return std::pair(car._carAnnColour, car._carAnnCaption._captAnnColour);
    };
    const auto& [stills, animated] = trace._traceAnnOverlays;

    EXPECT_EQ(trace._traceAnnColour, red);
    EXPECT_FALSE(trace._traceAnnLineVisible);
    // 1 and 0.3 seconds make 20 and 6 frames.
    EXPECT_EQ(animated, (AnimatedCar{20, 6, applyAnnColourDeep(red, defaultCarAnnotation)}));
    ASSERT_EQ(stills.size(), 2);
    EXPECT_EQ(colours(stills[0].car), std::pair(green, green));
    EXPECT_EQ(colours(stills[1].car), std::pair(red, blue));
}

} // namespace
} // namespace velmira::annotation_language
