// The elements that several kinds of definition share: a marker, then a value. No range is checked.
#pragma once

#include "annotation_language/lexer.h"
#include "drawing/annotations/operations.h"

namespace velmira::annotation_language {

/// "*" number
double sizeField(TokenParser& in);

/// "^" degrees
double angleField(TokenParser& in);

/// "$" percent; gives the fraction
double opacityField(TokenParser& in);

/// "@" x y
picture::Point positionField(TokenParser& in);

/// "#" and six hexadecimal digits or a name
picture::Colour colourField(TokenParser& in);

/// The marker, and one of E, N, W and S
drawing::CardinalDirection directionField(TokenParser& in, std::string_view marker);

/// "'" direction
drawing::CardinalDirection alignmentField(TokenParser& in);

/// A string, and perhaps options between braces
drawing::CaptAnnotation captionParser(TokenParser& in);

/// A colour that the user gave is protected, and passed on to whatever the annotation carries.
template <drawing::ColourAnnotation A>
A withGivenColour(std::optional<picture::Colour> colour, A annotation)
{
    if (!colour)
        return annotation;
    return applyAnnColourDeep(*colour, std::move(annotation));
}

} // namespace velmira::annotation_language
