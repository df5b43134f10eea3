/*
 * Turns the words of the command line into options, and the text of a port into a number. A
 * scanner walks the words once, storing options as it meets them and collecting complaints, and
 * throws them together with the usage text at the end. The option table drives both the matching
 * and the help lines. The port is kept as typed during scanning; readPort checks it separately.
 */
#include "web/command_line.h"

#include "text/numbers.h"
#include "text/unicode.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace velmira::web {
namespace {

enum class CmdOption { Port, InitDir, Help };

struct OptionDescription {
    CmdOption option;
    std::string_view letter;
    std::string_view name;
    std::string_view argumentName; // empty if it takes no argument
    std::string_view help;
};

// The first entry whose name starts with the typed text wins. The names begin with different
// letters, so one letter is enough; a new name sharing a beginning would need the ambiguity check
// in scanLong extended.
constexpr auto optionTable = std::to_array<OptionDescription>({
    {CmdOption::Port, "p", "port", "PORT", "port number (default 10000)"},
    {CmdOption::InitDir, "d", "initial-dir", "DIR", "directory initially selected (default ..)"},
    {CmdOption::Help, "h", "help", "", "prints this help text."},
});

constexpr std::string_view usageHeader = "Usage: velmira-web [OPTION]...";

std::string optionLines()
{
    std::string lines;
    for (const auto& [option, letter, name, argument, help] : optionTable) {
        // The widths fit the longest entries: "-p PORT" takes 7 columns and "--initial-dir=DIR"
        // takes 17.
        lines +=
            fmt::format("  {:7}  {:17}  {}\n", fmt::format("-{} {}", letter, argument),
                        fmt::format("--{}{}{}", name, argument.empty() ? "" : "=", argument), help);
    }
    return lines;
}

class Scanner {
public:
    explicit Scanner(std::span<const std::string> words) : words_(words) {}

    Options scan()
    {
        bool hasOtherWords = false;
        while (!words_.empty()) {
            const std::string_view word = nextWord();
            // Ends the options and is itself consumed. Any words after it stay in words_, which
            // makes the check below refuse them; a final "--" does no harm.
            if (word == "--")
                break;
            if (word.starts_with("--"))
                scanLong(word);
            else if (word.starts_with('-') && word.size() > 1)
                scanLetters(word.substr(1));
            else
                hasOtherWords = true;
        }
        // Reached only after the whole scan, so one error reports every complaint, misuses before
        // unrecognised options. Even a request for help is refused if another word is wrong.
        if (hasOtherWords || !words_.empty() || !misuses_.empty() || !unrecognised_.empty())
            throw std::runtime_error("user error (" + misuses_ + unrecognised_ + usageText() + ')');
        return options_;
    }

private:
    std::string_view nextWord()
    {
        const std::string_view word = words_.front();
        words_ = words_.subspan(1);
        return word;
    }

    void scanLong(std::string_view word)
    {
        const std::size_t equals = word.find('=');
        // Without an equals sign the position is npos and this takes the whole word. For "--po=80"
        // it takes "--po", which matches port, and "80" becomes the argument.
        const std::string_view typed = word.substr(0, equals);
        const auto* const match = std::ranges::find_if(optionTable, [&](const auto& description) {
            return description.name.starts_with(typed.substr(2));
        });

        // A bare "--" never arrives here, since scan stops at it; this is for words such as
        // "--=80".
        if (typed == "--") // no two names begin alike, so only the empty one is ambiguous
            misuses_ += "option `--' is ambiguous; could be one of:\n" + optionLines();
        else if (match == optionTable.end())
            unrecognised_ += fmt::format("unrecognized option `{}'\n", word);
        else if (equals == std::string_view::npos)
            applyWithNextWord(*match, typed);
        else if (match->argumentName.empty())
            misuses_ += fmt::format("option `{}' doesn't allow an argument\n", typed);
        else
            apply(match->option, word.substr(equals + 1));
    }

    // Letters may be run together: "-hp80" asks for help and then sets the port to "80", as
    // everything after a letter that needs an argument belongs to it. In "-hp 80" nothing is left
    // after the p, so the next word is used.
    void scanLetters(std::string_view letters)
    {
        while (!letters.empty()) {
            const std::string_view letter = text::firstCharacters(letters, 1);
            // Removes as many bytes as the character has, which may be more than one.
            letters.remove_prefix(letter.size());
            const auto* const match =
                std::ranges::find(optionTable, letter, &OptionDescription::letter);
            if (match == optionTable.end())
                unrecognised_ += fmt::format("unrecognized option `-{}'\n", letter);
            else if (match->argumentName.empty() || letters.empty())
                applyWithNextWord(*match, fmt::format("-{}", letter));
            else
                return apply(match->option, letters);
        }
    }

    /// Takes the next word only if the option needs an argument.
    void applyWithNextWord(const OptionDescription& description, std::string_view typed)
    {
        // The next word is taken whatever it looks like, so "-p -h" sets the port to "-h" and does
        // not ask for help.
        if (description.argumentName.empty())
            apply(description.option, {});
        else if (!words_.empty())
            apply(description.option, nextWord());
        else
            misuses_ += fmt::format("option `{}' requires an argument {}\n", typed,
                                    description.argumentName);
    }

    void apply(CmdOption option, std::string_view argument)
    {
        // Plain assignment means that an option given twice keeps its last value.
        switch (option) {
        case CmdOption::Port: options_.port = argument; break;
        case CmdOption::InitDir: options_.initialDirectory = argument; break;
        case CmdOption::Help: options_.wantsHelp = true; break;
        }
    }

    // Shrinks both in scan and when an option takes its argument from the next word, so that word
    // is not scanned again.
    std::span<const std::string> words_; // those not yet scanned
    Options options_;
    std::string misuses_;
    std::string unrecognised_;
};

} // namespace

Options parseOptions(std::span<const std::string> arguments)
{
    return Scanner(arguments).scan();
}

// Accepts surrounding blanks and parentheses, a minus sign and a hexadecimal or octal prefix: "
// (0x1F90) " is 8080. Without a prefix the base is 10, even with leading zeros.
std::int32_t readPort(std::string_view text)
{
    const std::string_view typed = text::trimmed(text);
    std::string_view rest = typed;
    // A single character cannot match both tests, so there are at least two to remove. "()" ends
    // up empty and is rejected below.
    while (rest.starts_with('(') && rest.ends_with(')'))
        rest = text::trimmed(rest.substr(1, rest.size() - 2));

    const bool negative = rest.starts_with('-');
    rest.remove_prefix(negative ? 1 : 0);
    const std::string prefix = text::toUpper(rest.substr(0, 2));
    const unsigned base = prefix == "0X" ? 16 : prefix == "0O" ? 8 : 10;
    rest.remove_prefix(base == 10 ? 0 : 2);

    const auto isDigit = [&](unsigned char digit) { return text::digitValue(digit) < base; };
    // The test for empty text also catches a prefix or a sign with nothing after it, which all_of
    // alone would accept.
    if (rest.empty() || !std::ranges::all_of(rest, isDigit))
        throw std::runtime_error("bad port number " + usageText());
    // Judged before it is cut to 32 bits, so that no port wraps round to one that works.
    const text::Numeral numeral{rest, base, negative};
    if (const double port = numeral.toDouble(); port < 1 || port > 65535)
        throw std::runtime_error(fmt::format("port {} is outside 1 to 65535", typed));
    // The range check has passed, so the value fits in 32 bits.
    return numeral.wrapped();
}

std::string usageText()
{
    return fmt::format("{}\n{}", usageHeader, optionLines());
}

} // namespace velmira::web
