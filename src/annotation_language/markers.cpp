/*
 * Reads the Car, Seg and Split definitions into annotation records. Each parser takes its keyword
 * and then leaves the fields to inAnyOrder, whose results come in the order of its arguments, so
 * the names bound to them must keep that order. Car and Seg use the shared fields, while Split has
 * whole-number and compass variants of its own under the same markers.
 */
#include "annotation_language/markers.h"

#include "annotation_language/fields.h"
#include "parsing/any_order.h"

namespace velmira::annotation_language {
namespace {

using namespace drawing;
using parsing::optional;
using parsing::required;

std::int32_t wholeNumber(TokenParser& in)
{
    // "2.5" gives 2 here and leaves ".5" unread.
    return in.integerLiteral().wrapped();
}

GridPoint gridPointField(TokenParser& in)
{
    in.symbol("@");
    return {wholeNumber(in), wholeNumber(in)};
}

CardinalDirection courseField(TokenParser& in)
{
    // The marker that takes degrees in Car and Seg takes a letter in Split, as in "^E".
    return directionField(in, "^");
}

std::int32_t wholeLengthField(TokenParser& in)
{
    in.symbol("*");
    return wholeNumber(in);
}

} // namespace

CarAnnotation carAnnotationParser(TokenParser& in)
{
    in.symbol("Car");
    // Only the position is required: "Car @0 0" is complete, with opacity 1 and angle 0.
    auto [position, colour, opacity, angle, size, caption] =
        inAnyOrder(in, required(positionField), optional(colourField), optional(opacityField, 1),
                   optional(angleField, 0), optional(sizeField, defaultCarAnnotation._carAnnSize),
                   optional(captionParser, defaultCaptAnnotation));
    // The caption has to be in the record before the colour is applied, because the colour is
    // passed on to it.
    return withGivenColour(colour, CarAnnotation{._carAnnOpacity = opacity,
                                                 ._carAnnPosition = position,
                                                 ._carAnnAngle = angle,
                                                 ._carAnnSize = size,
                                                 ._carAnnCaption = std::move(caption)});
}

SegAnnotation segAnnotationParser(TokenParser& in)
{
    in.symbol("Seg");
    // Unlike a car, a segment has no default for its angle or length, and leaving one out is an
    // error.
    auto [position, colour, angle, length, caption] =
        inAnyOrder(in, required(positionField), optional(colourField), required(angleField),
                   required(sizeField), optional(captionParser, defaultCaptAnnotation));
    return withGivenColour(colour, SegAnnotation{._segAnnPosition = position,
                                                 ._segAnnAngle = angle,
                                                 ._segAnnLength = length,
                                                 ._segAnnCaption = std::move(caption)});
}

SplitAnnotation splitAnnotationParser(TokenParser& in)
{
    in.symbol("Split");
    // The index has no marker to know it by, so its place directly after the keyword is fixed.
    const std::int32_t index = wholeNumber(in);
    const auto [position, colour, opacity, direction, length, alignment] =
        inAnyOrder(in, required(gridPointField), optional(colourField, defaultAnnotationColour),
                   optional(opacityField, 0), required(courseField), required(wholeLengthField),
                   optional(alignmentField));
    // Without an alignment the split takes its direction for one: "^E" alone gives E for both. The
    // values are matched to the fields of SplitAnnotation by position, so their order matters
    // here.
    return {colour, position, direction, length, index, opacity, alignment.value_or(direction)};
}

} // namespace velmira::annotation_language
