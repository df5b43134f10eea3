// The pictures of the scenery and the ghosts, which depend on no setting.
#pragma once

#include "drawing/vocabulary.h"

namespace velmira::drawing {

/// The empty picture for a type that is neither scenery nor a ghost.
Picture sceneryPicture(ElementType type);

} // namespace velmira::drawing
