// The names of the picture layer and the track model that all drawing code speaks in.
#pragma once

#include "picture/layout.h"
#include "track/model.h"

namespace velmira::drawing {

using picture::Box;
using picture::Colour;
using picture::Picture;
using picture::Point;
using picture::Vector;

using picture::boxPath;
using picture::centredBox;
using picture::circle;
using picture::polygon;
using picture::polyline;

using track::Chirality;
using track::ElementSurface;
using track::ElementType;
using track::Orientation;
using track::Tile;

/// A filled rectangle without an outline.
inline Picture block(const Box& box, Colour colour)
{
    return filled(boxPath(box), colour);
}

/// A filled shape with the thin default outline.
inline Picture outlined(picture::Path path, Colour fill, Colour line = picture::black)
{
    return shape(std::move(path)).styled({.fill = picture::Fill{fill}, .lineColour = line});
}

inline Picture line(Point from, Point to, Colour colour, double width)
{
    return stroked(polyline({from, to}), colour, width);
}

} // namespace velmira::drawing
