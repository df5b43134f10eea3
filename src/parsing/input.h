// A text being read, with what has been tried in vain at the current place.
//
// A parser is a function that takes the input and gives a value. To fail is to mark the input as
// failed: from then on every operation does nothing, so a parser reads straight down its grammar,
// and its value is ignored. Consuming anything discards the error carried so far.
#pragma once

#include "parsing/parse_error.h"
#include "text/numbers.h"
#include "text/unicode.h"

#include <expected>
#include <tuple>
#include <utility>

namespace velmira::parsing {

class Input {
public:
    /// The text must outlive the input.
    explicit Input(std::string_view text, std::string sourceName = {});

    bool failed() const { return failed_; }
    std::string_view rest() const { return text_.substr(offset_); }

    /// The value, or the report of the failure.
    template <class T>
    std::expected<T, std::string> result(T value) const
    {
        if (failed_)
            return std::unexpected(errorText(error_, text_, sourceName_));
        return value;
    }

    // These never fail. What they do not find, they note as expected.

    std::optional<char32_t> accept(auto fits, Expected expected)
    {
        const auto [code, length] = text::firstCharacter(rest());
        if (failed_ || length == 0 || !fits(code)) {
            note(expected);
            return std::nullopt;
        }
        advance(length);
        return code;
    }

    std::string_view acceptRun(auto fits, Expected expected)
    {
        const std::size_t start = offset_;
        while (accept(fits, expected)) {
        }
        return text_.substr(start, offset_ - start);
    }

    /// Takes the whole word or nothing.
    bool acceptWord(std::string_view word, Expected expected);
    bool acceptEnd();

    // These fail if what they ask for is not there.

    char32_t character(auto fits, Expected expected)
    {
        const std::optional<char32_t> code = accept(fits, expected);
        failed_ = !code;
        return code.value_or(0);
    }

    std::string_view run(auto fits, Expected expected)
    {
        const std::string_view characters = acceptRun(fits, expected);
        failed_ = characters.empty();
        return characters;
    }

    /// A literal that matches in part fails at its start, but counts as having consumed.
    void literal(std::string_view text);

    /// Fails with the error carried so far, and the message if there is one.
    void fail(std::string message = {});

    /// Fails with an item that is reported as unexpected.
    void reject(std::string item);

    /// Runs a step and tells whether it succeeded. A failure that consumed nothing is forgiven.
    bool optionally(auto step)
    {
        if (failed_)
            return false;
        const std::size_t before = consumptions_;
        step();
        const bool succeeded = !failed_;
        failed_ = failed_ && consumptions_ != before;
        return succeeded;
    }

    /// Runs a step as one unit and tells whether it succeeded. After any failure the input is back
    /// where it was, and carries the step's error.
    bool attempt(auto step)
    {
        if (failed_)
            return false;
        const auto [offset, consumptions] = std::pair(offset_, consumptions_);
        ParseError carried = std::exchange(error_, {});
        step();
        const bool succeeded = !std::exchange(failed_, false);
        if (!succeeded)
            std::tie(offset_, consumptions_) = std::pair(offset, consumptions);
        if (consumptions_ == consumptions)
            error_ = merged(std::move(carried), std::move(error_));
        return succeeded;
    }

    /// Runs a step. If it consumes nothing, the label stands for all that it expected.
    auto labelled(std::string_view label, auto step)
    {
        if (failed_)
            return step();
        const auto [consumptions, earlier] = std::pair(consumptions_, error_.expected.size());
        auto value = step();
        if (consumptions_ == consumptions && error_.offset == offset_) {
            error_.expected.resize(earlier);
            error_.expected.push_back({label});
        }
        return value;
    }

private:
    void advance(std::size_t length);
    void note(Expected expected, std::size_t foundAhead = 0);

    /// The error to add to; null if the input has failed or the error lies further on.
    ParseError* errorHere();

    std::string_view text_;
    std::string sourceName_;
    std::size_t offset_ = 0;
    std::size_t consumptions_ = 0;
    bool failed_ = false;
    ParseError error_;
};

constexpr auto oneOf(std::string_view characters)
{
    return
        [=](char32_t code) { return code < 0x80 && characters.contains(static_cast<char>(code)); };
}

constexpr auto digitOfBase(unsigned base)
{
    return [=](char32_t code) { return text::digitValue(code) < base; };
}

/// One or more digits of base 8, 10 or 16.
text::Numeral digits(Input& in, unsigned base = 10);

} // namespace velmira::parsing
