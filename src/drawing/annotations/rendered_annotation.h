// An annotation of which only the picture remains.
#pragma once

#include "picture/picture.h"

namespace velmira::drawing {

struct RenderedAnnotation {
    picture::Picture renderedPicture; // in the map's coordinates
};

} // namespace velmira::drawing
