/*
 * Steps through a text while keeping the error to report if reading stops here. Taking characters
 * goes through advance, which drops that error; what does not fit is added to it through
 * errorHere. The count of consumptions, rather than the offset, tells optionally whether a failure
 * may be forgiven.
 */
#include "parsing/input.h"

#include "text/escapes.h"

#include <algorithm>

namespace velmira::parsing {

Input::Input(std::string_view text, std::string sourceName)
    : text_(text),
      sourceName_(std::move(sourceName))
{}

bool Input::acceptWord(std::string_view word, Expected expected)
{
    if (failed_ || !rest().starts_with(word)) {
        note(expected);
        return false;
    }
    advance(word.size());
    return true;
}

bool Input::acceptEnd()
{
    if (rest().empty())
        return !failed_;
    if (ParseError* const error = errorHere()) {
        error->rejected.push_back(text::characterLiteralText(text::firstCharacter(rest()).code));
        error->expected.push_back({"end of input"});
    }
    return false;
}

void Input::literal(std::string_view text)
{
    if (failed_)
        return;
    const auto matched =
        static_cast<std::size_t>(std::ranges::mismatch(text, rest()).in1 - text.begin());
    if (matched == text.size())
        return advance(matched);
    // Advancing by nothing still counts as consuming, so optionally does not forgive a partial
    // match. For "true" against "trap", two characters match: the error stays at the "t", and the
    // character found is the "a".
    if (matched > 0)
        advance(0);
    note({text, true}, matched);
    failed_ = true;
}

void Input::fail(std::string message)
{
    // The error is fetched before the input is marked as failed, since errorHere gives null
    // afterwards.
    if (ParseError* const error = errorHere(); error != nullptr && !message.empty())
        error->messages.push_back(std::move(message));
    failed_ = true;
}

void Input::reject(std::string item)
{
    if (ParseError* const error = errorHere())
        error->rejected.push_back(std::move(item));
    failed_ = true;
}

void Input::advance(std::size_t length)
{
    offset_ += length;
    ++consumptions_;
    error_.clear();
}

void Input::note(Expected expected, std::size_t foundAhead)
{
    if (ParseError* const error = errorHere()) {
        error->found = error->found.value_or(offset_ + foundAhead);
        error->expected.push_back(expected);
    }
}

ParseError* Input::errorHere()
{
    if (failed_)
        return nullptr;
    // Clearing leaves the old offset behind, so an empty error is moved to the current place
    // before use.
    if (error_.isEmpty())
        error_.offset = offset_;
    return error_.offset == offset_ ? &error_ : nullptr;
}

text::Numeral digits(Input& in, unsigned base)
{
    // An Expected only views its text, so the labels are literals, which outlive any error.
    const char* const label = base == 8    ? "octal digit"
                              : base == 16 ? "hexadecimal digit"
                                           : "digit";
    return {in.run(digitOfBase(base), {label}), base};
}

} // namespace velmira::parsing
