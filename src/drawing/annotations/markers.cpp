/*
 * Draws each marker around or from the origin, puts its caption beside it, and only then turns and
 * moves the two together. Cars and segments carry a caption of their own, while a split makes one
 * from its index.
 */
#include "drawing/annotations/markers.h"

#include "drawing/annotations/caption.h"
#include "drawing/tiles/car_marker.h"

namespace velmira::drawing {
namespace {

constexpr double markerEnlargement = 2;
constexpr double lineWidth = 0.25;

/// The caption goes round with the marker, but keeps its own angle on the map.
Picture placedWithCaption(const Picture& marker, CaptAnnotation caption, Point position,
                          double degrees)
{
    // The later turn cancels this: a caption at 0 on a marker at 90 is drawn at -90 and ends at 0.
    // The side it sits on does turn, so one placed to the north ends up in the west.
    caption._captAnnAngle -= degrees;
    return beside(marker, directionVector(caption._captAnnAlignment), drawCaptAnnotation(caption))
        .rotated(degrees / 360)
        .translated(position);
}

} // namespace

Picture drawCarAnnotation(const CarAnnotation& car)
{
    // This leaves out the caption too.
    if (car._carAnnSize == 0)
        return {};
    // Opacity and scale are applied before the caption is added, so they do not affect it. The
    // default size of 0.5 gives a factor of 1.
    const Picture marker = carMarkerShape(car._carAnnColour)
                               .withOpacity(car._carAnnOpacity)
                               .scaled(markerEnlargement * car._carAnnSize);
    return placedWithCaption(marker, car._carAnnCaption, car._carAnnPosition, car._carAnnAngle);
}

Picture drawSegAnnotation(const SegAnnotation& segment)
{
    // The line starts at the origin, so the turn pivots on the segment's position.
    return placedWithCaption(line({}, {segment._segAnnLength, 0}, segment._segAnnColour, lineWidth),
                             segment._segAnnCaption, segment._segAnnPosition, segment._segAnnAngle);
}

Picture drawSplitAnnotation(const SplitAnnotation& split)
{
    const CaptAnnotation index{._captAnnColour = split._splAnnColour,
                               ._captAnnBgOpacity = split._splAnnCaptBgOpacity,
                               ._captAnnAlignment = split._splAnnCaptAlignment,
                               ._captAnnSize = 0.75,
                               ._captAnnText = std::to_string(split._splAnnIndex)};
    // The direction is already in this vector, hence the angle of 0 below. Length 3 to the north
    // gives (0, 3).
    const Vector course = split._splAnnLength * directionVector(split._splAnnDirection);
    const auto [x, y] = split._splAnnPosition;
    return placedWithCaption(line({}, course, split._splAnnColour, lineWidth), index,
                             {static_cast<double>(x), static_cast<double>(y)}, 0);
}

} // namespace velmira::drawing
