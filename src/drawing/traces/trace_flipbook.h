// A lap trace as a flipbook: its animated car moves over its line and its still cars.
#pragma once

#include "drawing/traces/flipbook.h"
#include "drawing/traces/trace_annotation.h"

namespace velmira::drawing {

/// Whether the car moves at a frame. The step must not be 0; its sign does not matter.
bool flipbookFrameSelect(std::int32_t frame, std::int32_t start, std::int32_t step);

/// One frame for each point, showing the car where it last moved to; no frames for a step of 0.
FrameList selectTraceFrames(std::span<const TracePoint> points, const AnimatedCar& animated);

FrameList flipbookFrames(const TraceAnnotation& trace);
Picture flipbookBackdrop(const TraceAnnotation& trace, const std::stop_token& stop);

inline constexpr auto toFlipbookTraceAnnotation = toFlipbook<TraceAnnotation>;

} // namespace velmira::drawing
