// Drawing, moving, turning, resizing and recolouring, for every kind of annotation that allows it.
#pragma once

#include "drawing/annotations/caption.h"
#include "drawing/annotations/markers.h"
#include "drawing/annotations/rendered_annotation.h"

#include <stop_token>

namespace velmira::drawing {

/// What a kind has: a function that draws it, and the setters of whichever of these fields exist.
template <class Annotation>
struct Kind {};

// No size is listed although the record has one, so scaleAnnotation does not accept a caption by
// itself.
template <>
struct Kind<CaptAnnotation> {
    static constexpr auto draw = drawCaptAnnotation;
    static constexpr auto position = captAnnPosition;
    static constexpr auto angle = captAnnAngle;
    static constexpr auto colour = captAnnColour;
    static constexpr auto protection = captAnnColourIsProtected;
};

// The only kind here with a size, and so the only one that can be scaled.
template <>
struct Kind<CarAnnotation> {
    static constexpr auto draw = drawCarAnnotation;
    static constexpr auto position = carAnnPosition;
    static constexpr auto angle = carAnnAngle;
    static constexpr auto size = carAnnSize;
    static constexpr auto colour = carAnnColour;
    static constexpr auto protection = carAnnColourIsProtected;
    static constexpr auto caption = carAnnCaption;
};

// The length is not offered as a size, so a segment cannot be scaled; its own setter changes the
// length.
template <>
struct Kind<SegAnnotation> {
    static constexpr auto draw = drawSegAnnotation;
    static constexpr auto position = segAnnPosition;
    static constexpr auto angle = segAnnAngle;
    static constexpr auto colour = segAnnColour;
    static constexpr auto protection = segAnnColourIsProtected;
    static constexpr auto caption = segAnnCaption;
};

// A split can only be drawn through these operations. Its position is a pair of integers and its
// course a compass direction, and both are changed through the record's setters.
template <>
struct Kind<SplitAnnotation> {
    static constexpr auto draw = drawSplitAnnotation;
};

// The general Kind is empty, so a type without a specialisation fails here. The concepts below ask
// for one more name each: adding that member to a Kind is what turns its operations on.
template <class A>
concept IsAnnotation = requires { Kind<A>::draw; };
template <class A>
concept LocatableAnnotation = IsAnnotation<A> && requires { Kind<A>::position; };
template <class A>
concept OrientableAnnotation = IsAnnotation<A> && requires { Kind<A>::angle; };
template <class A>
concept ResizableAnnotation = IsAnnotation<A> && requires { Kind<A>::size; };
template <class A>
concept ColourAnnotation = IsAnnotation<A> && requires { Kind<A>::colour; };

/// Kinds that can take long to draw take the token, and ask it as they do.
template <IsAnnotation A>
Picture renderAnnotation(const A& annotation, const std::stop_token& stop)
{
    // Decided at compile time from the signature of draw. The four functions listed above take the
    // annotation alone, so for them the token goes unused.
    if constexpr (std::invocable<decltype(Kind<A>::draw), const A&, const std::stop_token&>)
        return Kind<A>::draw(annotation, stop);
    else
        return Kind<A>::draw(annotation);
}

template <IsAnnotation A>
RenderedAnnotation toAnnotation(const A& annotation, const std::stop_token& stop)
{
    return {renderAnnotation(annotation, stop)};
}

template <LocatableAnnotation A>
Point annPosition(const A& annotation)
{
    // The member pointer is taken from the setter, so reading and writing cannot name different
    // fields. The dot binds tighter than the pointer access, so no parentheses are needed.
    return annotation.*Kind<A>::position.field;
}

// The annotation comes in by value: the caller's object stays as it was unless it is moved in, and
// the changed copy is returned. The other setters here work the same way.
template <LocatableAnnotation A>
A setAnnPosition(Point position, A annotation)
{
    return Kind<A>::position(position, std::move(annotation));
}

template <LocatableAnnotation A>
A translateAnnotation(Vector offset, const A& annotation)
{
    // An offset of (0, 3) takes (1, 2) to (1, 5).
    return setAnnPosition(annPosition(annotation) + offset, annotation);
}

template <OrientableAnnotation A>
double annAngle(const A& annotation)
{
    return annotation.*Kind<A>::angle.field;
}

template <OrientableAnnotation A>
A setAnnAngle(double degrees, A annotation)
{
    return Kind<A>::angle(degrees, std::move(annotation));
}

template <OrientableAnnotation A>
A rotateAnnotation(double degrees, const A& annotation)
{
    // The sum is not brought back below 360: turning 350 by 20 stores 370.
    return setAnnAngle(annAngle(annotation) + degrees, annotation);
}

template <ResizableAnnotation A>
double annSize(const A& annotation)
{
    return annotation.*Kind<A>::size.field;
}

template <ResizableAnnotation A>
A setAnnSize(double size, A annotation)
{
    return Kind<A>::size(size, std::move(annotation));
}

template <ResizableAnnotation A>
A scaleAnnotation(double factor, const A& annotation)
{
    // Only the annotation's own size changes; a car's caption keeps its size. A factor of 0 stores
    // size 0, which draws nothing.
    return setAnnSize(annSize(annotation) * factor, annotation);
}

template <ColourAnnotation A>
Colour annColour(const A& annotation)
{
    return annotation.*Kind<A>::colour.field;
}

template <ColourAnnotation A>
A setAnnColour(Colour colour, A annotation)
{
    // This neither looks at the protection nor sets it, so a colour set this way still gives way
    // to applyAnnColour.
    return Kind<A>::colour(colour, std::move(annotation));
}

template <ColourAnnotation A>
bool annColourIsProtected(const A& annotation)
{
    // A kind that has a colour but no protection flag counts as unprotected.
    if constexpr (requires { Kind<A>::protection; })
        return annotation.*Kind<A>::protection.field;
    else
        return false;
}

template <ColourAnnotation A>
A protectAnnColour(A annotation)
{
    // Without a flag the annotation comes back unchanged, and a later colour can still replace its
    // own.
    if constexpr (requires { Kind<A>::protection; })
        annotation.*Kind<A>::protection.field = true;
    return annotation;
}

/// Sets the colour and protects it, whether or not the old one was protected.
template <ColourAnnotation A>
A imposeAnnColour(Colour colour, A annotation)
{
    return protectAnnColour(setAnnColour(colour, std::move(annotation)));
}

/// Imposes the colour unless the old one is protected.
template <ColourAnnotation A>
A applyAnnColour(Colour colour, A annotation)
{
    // The first colour applied wins, because imposing it also protects it: red and then blue
    // leaves red. Colours must therefore be applied from the inside outwards.
    if (annColourIsProtected(annotation))
        return annotation;
    return imposeAnnColour(colour, std::move(annotation));
}

/// Applies the colour to the annotation and to its caption, each under its own protection.
template <ColourAnnotation A>
A applyAnnColourDeep(Colour colour, A annotation)
{
    if constexpr (requires { Kind<A>::caption; }) {
        // A reference into the local copy, so the caller's caption is untouched.
        CaptAnnotation& caption = annotation.*Kind<A>::caption.field;
        // The caption is moved out and assigned back. Even a protected one returns with all its
        // fields, so nothing is lost by the move.
        caption = applyAnnColour(colour, std::move(caption));
    }
    // The annotation's own flag is asked separately, so a protected marker can still have its
    // caption recoloured, and the reverse.
    return applyAnnColour(colour, std::move(annotation));
}

// Names one instantiation, so that it can be passed on as an ordinary function.
inline constexpr auto applyAnnColourDeepCar = applyAnnColourDeep<CarAnnotation>;

} // namespace velmira::drawing
