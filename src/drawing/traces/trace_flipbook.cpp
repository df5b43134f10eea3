/*
 * Makes the frames in which an animated car jumps along its lap. The frames at which it moves are
 * gathered when the list is made; asking for a frame then looks up the latest move and redraws the
 * car only if that move is not the one shown last.
 */
#include "drawing/traces/trace_flipbook.h"

namespace velmira::drawing {
namespace {

class MovingCar {
public:
    MovingCar(std::span<const TracePoint> points, const AnimatedCar& animated) : car_(animated.car)
    {
        for (std::size_t index = 0; index < points.size(); ++index) {
            const TracePoint& point = points[index];
            // Scanning in order leaves the moves sorted by index, which the binary search relies
            // on.
            if (flipbookFrameSelect(point._tracePointFrame, animated.startFrame,
                                    animated.frameStep))
                moves_.push_back({index, point});
        }
    }

    Picture operator()(std::size_t index)
    {
        // With moves at 10 and 20, index 15 finds 20 and steps back to 10. Index 5 comes before
        // the first move and shows no car.
        const auto next = std::ranges::upper_bound(moves_, index, {}, &Move::index);
        if (next == moves_.begin())
            return {};
        const Move& last = *std::prev(next);
        if (std::exchange(shownIndex_, last.index) != last.index)
            shown_ = drawCarAnnotation(placeCarOnTracePoint(last.point, car_));
        return shown_;
    }

private:
    struct Move {
        std::size_t index;
        // A copy, since the frames may be asked for after the span of points is gone.
        TracePoint point;
    };

    CarAnnotation car_;
    std::vector<Move> moves_;
    // Empty until the first drawing, so it differs from any index.
    std::optional<std::size_t> shownIndex_;
    Picture shown_;
};

} // namespace

bool flipbookFrameSelect(std::int32_t frame, std::int32_t start, std::int32_t step)
{
    // In 64 bits, as a far negative start could overflow the difference.
    return frame >= start && (std::int64_t{frame} - start) % step == 0;
}

FrameList selectTraceFrames(std::span<const TracePoint> points, const AnimatedCar& animated)
{
    if (animated.frameStep == 0)
        return {};
    return {points.size(), MovingCar(points, animated)};
}

FrameList flipbookFrames(const TraceAnnotation& trace)
{
    return selectTraceFrames(trace._traceAnnPoints, trace._traceAnnOverlays._traceAnimatedCar);
}

Picture flipbookBackdrop(const TraceAnnotation& trace, const std::stop_token& stop)
{
    return drawTraceAnnotation(trace, stop);
}

} // namespace velmira::drawing
