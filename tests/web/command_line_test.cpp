/*
 * Pins down how the program's arguments become options and how a port's text becomes a number,
 * down to the wording of the errors. Parsing keeps the port as text and readPort judges it
 * separately, so the two are tested apart.
 */
#include "web/command_line.h"

#include "support/scratch.h"

#include <gtest/gtest.h>

namespace velmira::web {
namespace {

using support::errorOf;
using support::Texts;

const std::string optionLines =
    "  -p PORT  --port=PORT        port number (default 10000)\n"
    "  -d DIR   --initial-dir=DIR  directory initially selected (default ..)\n"
    "  -h       --help             prints this help text.\n";
const std::string usage = "Usage: velmira-web [OPTION]...\n" + optionLines;

TEST(Options, HaveManySpellingsAndTheLastWins)
{
    // Long names may be shortened, and a value may be attached to its option. In the last case -p
    // takes the next argument, -h, as its value, so help is not asked for.
    const std::tuple<Texts, std::string, std::string, bool> cases[] = {
        {{}, "10000", "..", false},
        {{"--port", "8080", "-p9090", "-d", "a", "--init=C:\\maps", "--"},
         "9090",
         "C:\\maps",
         false},
        {{"-hd.", "--p=x"}, "x", ".", true},
        {{"-p", "-h", "--initial-dir="}, "-h", "", false}};
    for (const auto& [arguments, port, directory, wantsHelp] : cases) {
        const Options options = parseOptions(arguments);
        EXPECT_EQ(std::tie(options.port, options.initialDirectory, options.wantsHelp),
                  std::tie(port, directory, wantsHelp));
    }
}

TEST(Options, ReportMisusesThenUnknownOnesThenTheUsage)
{
    // In -hé the h is accepted and é is then reported as one character, though it is two bytes in
    // UTF-8. The empty name in --=1 begins all three long names, hence the ambiguity.
    const std::pair<Texts, std::string> cases[] = {
        {{"file"}, ""},
        {{"-"}, ""},
        {{"--", "-p", "80"}, ""},
        {{"-hé", "--x=1", "--he=1", "-d"},
         "option `--he' doesn't allow an argument\noption `-d' requires an argument DIR\n"
         "unrecognized option `-é'\nunrecognized option `--x=1'\n"},
        {{"--po"}, "option `--po' requires an argument PORT\n"},
        {{"--=1"}, "option `--' is ambiguous; could be one of:\n" + optionLines}};
    for (const auto& [arguments, messages] : cases)
        EXPECT_EQ(errorOf([&] { parseOptions(arguments); }),
                  "user error (" + messages + usage + ')');
}

TEST(Port, IsOneWholeNumeralFrom1To65535AsTyped)
{
    for (auto [text, port] : {std::pair{" 80", 80},
                              {"80 \t", 80},
                              {"0x50", 80},
                              {"(( 0o120 ))", 80},
                              {"1", 1},
                              {"065535", 65535}})
        EXPECT_EQ(readPort(text), port) << text;
    for (const char* text : {"", " ", "8O", "+80", "1.5", "0x", "(80", "()"})
        EXPECT_EQ(errorOf([&] { readPort(text); }), "bad port number " + usage) << text;
    // 4294967376 and 0x100000050 are both 2^32 + 80, which would pass for port 80 if cut to 32
    // bits, and the last numeral exceeds 64 bits too. These are well-formed numbers, so the
    // message differs from the one above.
    for (const char* text :
         {"0", "-1", "65536", "4294967376", "0x100000050", "99999999999999999999"})
        EXPECT_EQ(errorOf([&] { readPort(text); }),
                  std::string("port ") + text + " is outside 1 to 65535")
            << text;
    EXPECT_EQ(errorOf([&] { readPort(" (-0o1) "); }), "port (-0o1) is outside 1 to 65535");
}

} // namespace
} // namespace velmira::web
