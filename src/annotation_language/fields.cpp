/*
 * Reads the marked fields that several definitions share, and the captions. A field takes its
 * marker symbol first and its value after it, which lets the definitions list their fields in any
 * order. A failure is recorded in the TokenParser and not thrown, so a function still gives some
 * value after one, and its caller has to go by failed() or by the outcome of a trial.
 */
#include "annotation_language/fields.h"

#include "parsing/any_order.h"
#include "text/escapes.h"

namespace velmira::annotation_language {
namespace {

using drawing::CaptAnnotation;
using drawing::CardinalDirection;
using parsing::optional;
using picture::Colour;

Colour hexadecimalColour(TokenParser& in)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 6; ++i) {
        const char32_t digit = in.character(parsing::digitOfBase(16), {"hexadecimal digit"});
        // Each digit moves the earlier ones up by four bits, so the first ends highest: "1f" comes
        // to 1 << 4 | 15 = 31 after two rounds.
        value = value << 4 | text::digitValue(digit);
    }
    // The digits were read as bare characters, so the white space that a token skips after itself
    // is skipped here.
    in.acceptRun(text::isSpace, {"space"});
    return picture::hexColour(value);
}

Colour colourName(TokenParser& in)
{
    const std::string_view word = in.run(text::isLetterOrDigit, {"letter or digit"});
    in.acceptRun(text::isSpace, {"space"});
    const std::optional<Colour> colour = picture::namedColour(word);
    // If no word could be read, that error stands alone and no unknown name is reported on top of
    // it.
    if (!colour && !in.failed())
        in.fail("Unknown colour name " + text::stringLiteralText(word));
    return colour.value_or(Colour{});
}

CaptAnnotation captionOptions(TokenParser& in)
{
    const CaptAnnotation& defaults = drawing::defaultCaptAnnotation;
    // The names follow the order of the arguments, not that of the text. Colour alone has no
    // default, so that withGivenColour can tell a given colour from none.
    const auto [alignment, size, angle, colour, opacity] = inAnyOrder(
        in, optional(alignmentField, defaults._captAnnAlignment),
        optional(sizeField, defaults._captAnnSize), optional(angleField, defaults._captAnnAngle),
        optional(colourField), optional(opacityField, defaults._captAnnBgOpacity));
    return withGivenColour(colour, CaptAnnotation{._captAnnBgOpacity = opacity,
                                                  ._captAnnAlignment = alignment,
                                                  ._captAnnAngle = angle,
                                                  ._captAnnSize = size});
}

} // namespace

double sizeField(TokenParser& in)
{
    in.symbol("*");
    return annotationNumber(in);
}

double angleField(TokenParser& in)
{
    in.symbol("^");
    return annotationNumber(in);
}

double opacityField(TokenParser& in)
{
    in.symbol("$");
    // "$50" gives 0.5, and "$150" gives 1.5.
    return annotationNumber(in) / 100;
}

picture::Point positionField(TokenParser& in)
{
    in.symbol("@");
    // A list in braces is evaluated from left to right, so x is read before y. Arguments in
    // parentheses would leave that order open.
    return {annotationNumber(in), annotationNumber(in)};
}

Colour colourField(TokenParser& in)
{
    in.symbol("#");
    Colour colour;
    // The digits are only a trial, since a name may begin with some: "beige" passes b and e, fails
    // at i, and is then read again from its b as a name.
    return in.attempt([&] { colour = hexadecimalColour(in); }) ? colour : colourName(in);
}

CardinalDirection directionField(TokenParser& in, std::string_view marker)
{
    in.symbol(marker);
    for (const std::string_view letter : {"E", "N", "W", "S"}) {
        if (in.optionally([&] { in.symbol(letter); }))
            return drawing::readPrecCardinalDirection(letter);
    }
    in.fail();
    return {};
}

CardinalDirection alignmentField(TokenParser& in)
{
    return directionField(in, "'");
}

CaptAnnotation captionParser(TokenParser& in)
{
    std::string text = in.stringLiteral();
    // A faulty block is left unread. Nothing else can begin with its brace, so the definition fails
    // there, and the block's own error is reported as the one that lies furthest on.
    CaptAnnotation caption;
    // The assignment runs even when the block fails, so the defaults have to be put back. A string
    // without a block takes this way too.
    if (!in.attempt([&] { caption = in.braces(captionOptions); }))
        caption = drawing::defaultCaptAnnotation;
    return drawing::captAnnText(std::move(text), std::move(caption));
}

} // namespace velmira::annotation_language
