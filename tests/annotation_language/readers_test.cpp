/*
 * Runs whole texts through the two readers and checks either the count of definitions or the exact
 * log. The fixture gives each test a scratch directory with a valid file named lap, and its
 * methods fold both outcomes into one string. Expected errors are built by report, so the tests
 * pin down position and wording alike.
 */
#include "annotation_language/readers.h"

#include "support/scratch.h"

#include <fmt/core.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace velmira::annotation_language {
namespace {

struct Readers : testing::Test {
    support::Scratch scratch;
    // Takes its path from scratch, so scratch has to be declared before it: members are set up in
    // that order.
    drawing::RenderingParameters parameters{.basePath = scratch.path()};

    Readers() { scratch.write("lap", "0 0 0 0 0 0\r\n"); }

    /// The number of definitions, or else the log.
    std::string outcome(auto reader, const std::string& text) const
    {
        drawing::RenderLog log;
        const std::size_t count = reader(text, parameters, log, {}).size();
        // A reader that logs an error must give no definitions at all, even if some parsed before
        // it.
        EXPECT_TRUE(log.empty() || count == 0);
        return log.empty() ? std::to_string(count) : log;
    }

    std::string annotations(const std::string& text) const
    {
        return outcome(readAnnotationDefinitions, text);
    }
    std::string animation(const std::string& text) const
    {
        return outcome(readAnimationDefinitions, text);
    }
};

std::string report(int line, int column, std::string_view lines,
                   std::string_view box = "annotations")
{
    return fmt::format("Error in defining the {} (line {}, column {}):\n{}\r\n", box, line, column,
                       lines);
}

TEST_F(Readers, NeedNoSeparatorsBetweenAnnotations)
{
    EXPECT_EQ(annotations(" \n\u00A0"), "0");
    // The 2 runs straight into the next Car, and a semicolon may end the text.
    EXPECT_EQ(annotations("Car @1 2Car @3 4 ;  "), "2");
    EXPECT_EQ(annotations("\nSplit 1 @0 0 ^N *1 Seg @0 0 *1 ^0;Trace :\"lap\""), "3");
    EXPECT_EQ(annotations(support::repeated("Car @1 2\n", 20000)), "20000");
}

TEST_F(Readers, ReportTheFurthestErrorWithAllThatWasExpectedThere)
{
    struct Case {
        const char* text;
        int column;
        const char* lines;
    };
    // clang-format off
    const Case cases[] = {
        {"\tx", 9, R"(unexpected 'x'
expecting end of input, "Car", "Seg", "Split" or "Trace")"},
        {"Car @1 2;;", 10, R"(unexpected ';'
expecting end of input, "Car", "Seg", "Split" or "Trace")"},
        {"Car", 4, R"(unexpected end of input
expecting "@", "#", "$", "^", "*" or literal string
Could not parse all permutations)"},
        {"Segment", 4, R"(unexpected "m"
expecting "@", "#", "^", "*" or literal string
Could not parse all permutations)"},
        {"Car @1 2 x", 10, R"(unexpected 'x'
expecting "@", "#", "$", "^", "*", literal string, "Car", "Seg", "Split", "Trace", ";" or end of input)"},
        {R"(Car "éé" @1 -0.5)", 15, R"(unexpected '.'
expecting digit, "@", "#", "$", "^", "*", literal string, "Car", "Seg", "Split", "Trace", ";" or end of input)"},
        {"Car @1 é", 8, R"(unexpected "\233"
expecting float or integer)"},
        {"Car @- x", 8, R"(unexpected "x"
expecting digit)"},
        {"Car @0x", 8, R"(unexpected end of input
expecting hexadecimal digit)"},
        {"Car @1 2 @3 4 ", 15, "unexpected duplicate occurrence. Expected only one occurrence."},
        {"Car *1 *2 @1 2", 11, "unexpected duplicate optional occurrence. Expected at most one occurrence."},
        {"Car #", 6, R"(unexpected end of input
expecting hexadecimal digit or letter or digit)"},
        {"Car #12345", 11, R"(unexpected end of input
expecting letter or digit or space
Unknown colour name "12345")"},
        {"Car #Red @", 10, R"(unexpected "@"
expecting space
Unknown colour name "Red")"},
        {"Car \"a\n", 7, R"(unexpected "\n"
expecting string character or end of string)"},
        {R"(Car "a\q")", 8, R"(unexpected "q"
expecting space, "&" or escape code)"},
        {R"(Car "\x110000")", 14, R"(unexpected "\""
expecting hexadecimal digit
Character code beyond U+10FFFF)"},
        {R"(Car @1 2 "a" {^10 %)", 19, R"(unexpected "%"
expecting "'", "*", "^", "#", "$" or "}")"},
        {R"(Car "a" {^10 ^20 } @1 2)", 18, "unexpected duplicate optional occurrence. Expected at most one occurrence."},
        {"Split x", 7, R"(unexpected "x"
expecting integer)"},
        {"Split 1 ^X", 10, R"(unexpected "X"
expecting "E", "N", "W" or "S")"},
        {"Trace +{Car }", 13, R"(unexpected "}"
expecting "@", "#", "$", "*" or literal string
Could not parse all permutations)"},
        {"Trace ~0 1 {Car @2}", 17, R"(unexpected duplicate occurrence. Expected only one occurrence.
expecting "#", "$", "*", literal string or "}")"},
    };
    // clang-format on
    for (const auto& [text, column, lines] : cases)
        EXPECT_EQ(annotations(text), report(1, column, lines)) << text;
    EXPECT_EQ(annotations("Car @1 2\r\nSplit"),
              report(2, 6, "unexpected end of input\nexpecting integer"));
}

TEST_F(Readers, SayWhyATraceFileCannotBeUsed)
{
    scratch.write("faulty", "1 2 x");
    // Opening a pipe for reading normally waits until something opens it for writing, so a reader
    // that did so without a check would hang here.
    ASSERT_EQ(mkfifo((scratch / "a pipe").c_str(), 0600), 0);
    // Grows the empty file to 64 GiB without writing data, far over the limit of 64 MiB.
    ASSERT_EQ(truncate(scratch.write("a huge", "").c_str(), 1LL << 36), 0);
    // The NUL escape puts a zero byte after lap; a path cut off there would find the fixture's
    // valid file. /proc/self/mem counts as a regular file, so it gets past that check and fails on
    // reading. In the faulty case, / joins the path before + adds the opening quote.
    const std::pair<std::string, std::string> cases[] = {
        {"missing", "Trace data file does not exist."},
        {".", "Trace data file does not exist."},
        {"lap\\NUL", "Trace data file does not exist."},
        {"faulty",
         '"' + scratch / "faulty\" (line 1, column 5):\nunexpected \"x\"\nexpecting an integer"},
        {"a pipe", scratch / "a pipe: cannot open: not a regular file"},
        {"/dev/zero", "/dev/zero: cannot open: not a regular file"},
        {"/proc/self/mem", "/proc/self/mem: cannot read: Input/output error"},
        {"a huge", scratch / "a huge: too large for a lap trace (over 64 MiB)"}};
    for (const auto& [name, message] : cases) {
        EXPECT_EQ(annotations("Trace :\"" + name + "\"\n"),
                  report(2, 1,
                         "unexpected end of input\nexpecting \":\", \"#\", \"!\", \"+\" or \"~\"\n"
                             + message));
    }
}

TEST_F(Readers, EndTheFlipbookTextSilentlyAtAnythingButAT)
{
    const std::string trace = "Trace :\"lap\" ";
    EXPECT_EQ(animation(trace + trace), "2");
    // Even a leading space ends the text, before the first trace.
    EXPECT_EQ(animation(' ' + trace), "0");
    EXPECT_EQ(animation(trace + "; " + trace), "1");
    // Tr begins like a trace and so is an error, placed at its first letter: the trace before it
    // fills columns 1 to 13.
    EXPECT_EQ(animation(trace + "Tr"),
              report(1, 14, "unexpected end of input\nexpecting \"Trace\"", "animation"));
    EXPECT_EQ(animation("Track"),
              report(1, 1, "unexpected \"k\"\nexpecting \"Trace\"", "animation"));
}

} // namespace
} // namespace velmira::annotation_language
