// Why a text could not be read: a place, what was found there and what might have stood there.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmira::parsing {

/// Something that might have stood at a place. Its text must outlive the error.
struct Expected {
    std::string_view text;
    bool isLiteral = false; // shown between double quotes
};

struct ParseError {
    std::size_t offset = 0;           // in bytes
    std::optional<std::size_t> found; // the offset of the character that did not fit
    std::vector<std::string> rejected;
    std::vector<Expected> expected;
    std::vector<std::string> messages;

    bool isEmpty() const;
    void clear();
};

/// The error that lies further into the text; at one place, the items of both.
ParseError merged(ParseError first, ParseError second);

/// The report for the user, about the text that was parsed.
std::string errorText(const ParseError& error, std::string_view text, std::string_view sourceName);

} // namespace velmira::parsing
