/*
 * Combines parse errors and words them for the user. While parsing goes on, merged keeps whichever
 * error reached further. At the end, errorText turns its byte offset into a line and column,
 * followed by a line each for what was unexpected, what was expected and any messages. Lists with
 * nothing in them leave no line.
 */
#include "parsing/parse_error.h"

#include "text/escapes.h"
#include "text/unicode.h"

#include <fmt/core.h>

#include <algorithm>

namespace velmira::parsing {
namespace {

template <class T>
void append(std::vector<T>& items, const std::vector<T>& more)
{
    items.insert(items.end(), more.begin(), more.end());
}

std::string positionText(std::string_view textBefore)
{
    constexpr std::size_t tabWidth = 8;
    // On the first line rfind gives npos, and adding 1 wraps it to 0, the start of the text.
    const std::string_view lastLine = textBefore.substr(textBefore.rfind('\n') + 1);
    std::size_t column = 0;
    // Counts characters rather than bytes, and takes a tab to the next multiple of 8. After "ab"
    // the column is 2, so a tab adds 6 and makes it 8, reported as column 9.
    for (const char32_t code : text::decodeUtf8(lastLine))
        column += code == '\t' ? tabWidth - column % tabWidth : 1;
    return fmt::format("(line {}, column {})", 1 + std::ranges::count(textBefore, '\n'),
                       1 + column);
}

/// A line such as "expecting a, b or c", or nothing if there are no items.
std::string listLine(std::string_view lead, const std::vector<std::string>& items)
{
    std::vector<std::string_view> distinct;
    for (const std::string& item : items) {
        // Several parsers may expect the same thing at one place, so repeats are dropped; the
        // first mention sets the order.
        if (!item.empty() && std::ranges::count(distinct, item) == 0)
            distinct.push_back(item);
    }
    std::string line;
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        // The lead comes with the first item only. Two items read "a or b", three "a, b or c".
        line += i == 0 ? fmt::format("\n{}", lead) : i + 1 < distinct.size() ? ", " : " or ";
        line += distinct[i];
    }
    return line;
}

std::string foundText(std::string_view rest)
{
    return rest.empty() ? "end of input" : text::stringLiteralText(text::firstCharacters(rest, 1));
}

} // namespace

bool ParseError::isEmpty() const
{
    return !found && rejected.empty() && expected.empty() && messages.empty();
}

void ParseError::clear()
{
    found.reset();
    rejected.clear();
    expected.clear();
    messages.clear();
}

ParseError merged(ParseError first, ParseError second)
{
    // The offset of an empty error means nothing, so emptiness is tested before the offsets are
    // compared.
    if (first.isEmpty() || (!second.isEmpty() && second.offset > first.offset))
        return second;
    if (second.offset == first.offset) {
        first.found = first.found ? first.found : second.found;
        append(first.rejected, second.rejected);
        append(first.expected, second.expected);
        append(first.messages, second.messages);
    }
    return first;
}

std::string errorText(const ParseError& error, std::string_view text, std::string_view sourceName)
{
    std::string report = sourceName.empty() ? "" : fmt::format("\"{}\" ", sourceName);
    report += positionText(text.substr(0, error.offset)) + ':';
    if (error.isEmpty())
        return report + "unknown parse error";

    std::vector<std::string> unexpected = error.rejected;
    // The character found is shown only if no item was rejected by name.
    if (unexpected.empty() && error.found)
        unexpected = {foundText(text.substr(*error.found))};
    std::vector<std::string> expected;
    expected.reserve(error.expected.size());
    for (const auto [item, isLiteral] : error.expected)
        expected.push_back(isLiteral ? text::stringLiteralText(item) : std::string(item));

    return report + listLine("unexpected ", unexpected) + listLine("expecting ", expected)
           + listLine("", error.messages);
}

} // namespace velmira::parsing
