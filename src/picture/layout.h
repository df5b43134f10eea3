// Measuring pictures, and placing them by their extents.
//
// An extent is that of the geometry, exactly, in any direction. Line widths do not count.
#pragma once

#include "picture/picture.h"

#include <optional>
#include <stop_token>

namespace velmira::picture {

/// The largest product of the direction with a point of the picture; nothing for the empty picture.
std::optional<double> reachOf(const Picture& picture, Vector direction);

/// Asks the token as it walks the picture, which may be large.
Box extentOf(const Picture& picture, const std::stop_token& stop);

/// An extent without ink, centred on the origin.
Picture spacer(double width, double height);

/// The first picture, over the second one moved along the unit vector until it just clears it.
Picture beside(const Picture& staying, Vector direction, const Picture& moving);

/// The picture moved along the unit vector until its side in that direction lies on the origin.
Picture aligned(const Picture& picture, Vector side);

Picture centredAlongX(const Picture& picture);
Picture centred(const Picture& picture);

} // namespace velmira::picture
