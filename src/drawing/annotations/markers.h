// The pictures of cars, segments and splits, each with its caption beside it.
#pragma once

#include "drawing/annotations/records.h"

namespace velmira::drawing {

/// Size 0 gives the empty picture.
Picture drawCarAnnotation(const CarAnnotation& car);
Picture drawSegAnnotation(const SegAnnotation& segment);
Picture drawSplitAnnotation(const SplitAnnotation& split);

} // namespace velmira::drawing
