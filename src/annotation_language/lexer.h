// The tokens of the annotation language. Each one skips the white space after it.
#pragma once

#include "parsing/input.h"

#include <span>

namespace velmira::annotation_language {

/// What kinds of token the language could have. It has no comments, and its grammar uses neither
/// identifiers nor operators: keywords and markers are all plain symbols.
struct LanguageDef {
    using CharacterClass = bool (*)(char32_t);

    std::string_view commentStart;
    std::string_view commentEnd;
    std::string_view commentLine;
    bool nestedComments = false;
    CharacterClass identifierStart = nullptr;
    CharacterClass identifierLetter = nullptr;
    CharacterClass operatorStart = nullptr;
    CharacterClass operatorLetter = operatorStart;
    std::span<const std::string_view> reservedNames;
    std::span<const std::string_view> reservedOperators;
    bool caseSensitive = true;
};

inline constexpr LanguageDef annotationLanguageDef{
    .identifierStart = [](char32_t code) { return text::isLetter(code) || code == '_'; },
    .identifierLetter = [](char32_t code) { return text::isLetterOrDigit(code) || code == '_'; },
    .operatorStart = [](char32_t code) { return parsing::oneOf(R"(:!#$%&*+./<=>?@\^|-~)")(code); },
};

class TokenParser : public parsing::Input {
public:
    explicit TokenParser(std::string_view text) : Input(text) {}

    void whiteSpace();

    /// Needs no boundary after it: "Cars" begins with the symbol "Car".
    void symbol(std::string_view text);
    void semicolon() { symbol(";"); }

    std::string stringLiteral();

    /// Decimal, 0x or 0o, with an optional sign.
    text::Numeral integerLiteral();

    /// With a fraction or an exponent, and without a sign.
    double floatLiteral();

    auto braces(auto parser)
    {
        symbol("{");
        auto value = parser(*this);
        symbol("}");
        return value;
    }
};

inline TokenParser annotationTokenParser(std::string_view text)
{
    return TokenParser(text);
}

/// A float or else an integer. So "-2.5" is the number -2, followed by something else.
double annotationNumber(TokenParser& in);

} // namespace velmira::annotation_language
