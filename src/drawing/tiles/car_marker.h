// A car seen from above, for the ghosts and the annotations.
#pragma once

#include "drawing/vocabulary.h"

namespace velmira::drawing {

/// 0.5 long and 0.3 wide, centred on the origin and pointing towards +x.
Picture carMarkerShape(Colour colour);

} // namespace velmira::drawing
