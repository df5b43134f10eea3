/*
 * Turns the rows of a lap into points, places cars on them and draws the cars over the lap's line.
 * A row's position in the file is its frame, so finding the point of a frame is plain indexing.
 * Cars without a point are dropped before any are placed, and drawing then takes the still cars as
 * they stand.
 */
#include "drawing/traces/trace_annotation.h"

#include "platform/stop.h"

#include <fmt/core.h>

#include <stdexcept>

namespace velmira::drawing {
namespace {

/// The points of a lap, whose frames are their indices.
using Lap = std::span<const TracePoint>;

TracePoint tracePointFromRow(std::int32_t frame, const TraceRow& row)
{
    // The middle coordinate is the height; the map uses the first and the third.
    const auto [x, height, z] = row.position;
    return {frame, {x, z}, height, row.angles[0], row.angles[1], row.angles[2]};
}

bool hasFrame(Lap points, std::int64_t frame)
{
    // The signed size keeps a negative frame from being converted to a huge unsigned one.
    return frame >= 0 && frame < std::ssize(points);
}

const TracePoint& pointOfFrame(Lap points, std::int32_t frame)
{
    if (!hasFrame(points, frame))
        throw std::logic_error("Frameless overlay.");
    return points[static_cast<std::size_t>(frame)];
}

std::vector<StillCar> selectStillOverlays(Lap points, std::vector<StillCar> cars)
{
    std::erase_if(cars, [&](const StillCar& still) { return !hasFrame(points, still.frame); });
    // Cars on the same frame keep the order in which they were written, which decides which of
    // them lies on top.
    std::ranges::stable_sort(cars, {}, &StillCar::frame);
    return cars;
}

std::vector<StillCar> animatedCarSamples(Lap points, const AnimatedCar& animated)
{
    std::vector<StillCar> samples;
    // A start before the lap counts from 0: with start -5 and step 10 the samples are 0, 10, 20
    // and so on. A step of 0 or less gives none. Counting in 64 bits keeps the last addition from
    // overflowing when the step is very large.
    for (std::int64_t frame = std::max(0, animated.startFrame);
         animated.frameStep > 0 && hasFrame(points, frame); frame += animated.frameStep)
        samples.push_back({static_cast<std::int32_t>(frame), animated.car});
    return samples;
}

Picture lapLinePicture(const TraceAnnotation& trace)
{
    if (!trace._traceAnnLineVisible || trace._traceAnnPoints.empty())
        return {};
    std::vector<Point> positions(trace._traceAnnPoints.size());
    std::ranges::transform(trace._traceAnnPoints, positions.begin(), &TracePoint::_tracePointPosXZ);
    return stroked(polyline(positions), trace._traceAnnColour, 0.05);
}

} // namespace

TraceAnnotation makeTraceAnnotation(bool sampleAnimatedCar, std::span<const TraceRow> rows,
                                    TraceAnnotation written)
{
    std::vector<TracePoint> tracePointsByFrame;
    tracePointsByFrame.reserve(rows.size());
    for (std::int32_t frame = 0; const TraceRow& row : rows)
        tracePointsByFrame.push_back(tracePointFromRow(frame++, row));

    // These are references into the annotation, so changes to the cars below are changes to the
    // result.
    auto& [cars, animatedCar] = written._traceAnnOverlays;
    cars = selectStillOverlays(tracePointsByFrame, std::move(cars));
    if (sampleAnimatedCar)
        std::ranges::move(animatedCarSamples(tracePointsByFrame, animatedCar),
                          std::back_inserter(cars));
    // Sampled copies get placed along with the written cars. The animated car itself stays
    // unplaced, with its caption's placeholder, because the flipbook places it afresh at each
    // move.
    for (auto& [frame, car] : cars)
        car = placeCarOnTracePoint(pointOfFrame(tracePointsByFrame, frame), std::move(car));

    return traceAnnPoints(std::move(tracePointsByFrame), std::move(written));
}

CarAnnotation placeCarOnTracePoint(const TracePoint& point, CarAnnotation car)
{
    car._carAnnPosition = point._tracePointPosXZ;
    car._carAnnAngle = point._tracePointRotXZ;
    // The size is multiplied in place, so a car must be placed only once: a second time would
    // scale it again.
    car._carAnnSize *= traceSizeScale(point);

    std::string& text = car._carAnnCaption._captAnnText;
    if (text == "{{FRAMENUMBER}}")
        text = std::to_string(point._tracePointFrame);
    else if (text == "{{GAMETIME}}")
        text = gameTimeText(point._tracePointFrame);
    return car;
}

double traceSizeScale(const TracePoint& point)
{
    // Height 0 leaves the size alone, height 4 doubles it and height -2 halves it.
    return 1 + point._tracePointPosY / 4;
}

std::string gameTimeText(std::int32_t frame)
{
    const std::int32_t seconds = frame / framesPerSecond;
    // The remainder is taken first, so the product stays small. Frame 1234 is 61 seconds and 14
    // frames, which make 70 hundredths, giving "1:01.70"; frame 47 gives "02.35" without minutes.
    const std::int32_t hundredths = frame % framesPerSecond * 100 / framesPerSecond;
    const std::string minutes = seconds >= 60 ? fmt::format("{}:", seconds / 60) : "";
    return fmt::format("{}{:02}.{:02}", minutes, seconds % 60, hundredths);
}

Picture drawTraceAnnotation(const TraceAnnotation& trace, const std::stop_token& stop)
{
    return over(drawTraceOverlays(trace._traceAnnOverlays, stop), lapLinePicture(trace));
}

Picture drawTraceOverlays(const TraceOverlays& overlays, const std::stop_token& stop)
{
    std::vector<Picture> cars;
    cars.reserve(overlays._traceOverlayCars.size());
    for (const StillCar& still : overlays._traceOverlayCars) {
        platform::throwIfStopped(stop);
        cars.push_back(drawCarAnnotation(still.car));
    }
    // The first car lies on top, so earlier frames cover later ones and sampled cars lie beneath
    // the written ones.
    return overlay(std::move(cars));
}

TraceAnnotation applyAnnColourDeep(Colour colour, TraceAnnotation trace)
{
    auto& [stillCars, animated] = trace._traceAnnOverlays;
    for (StillCar& still : stillCars)
        still.car = applyAnnColourDeepCar(colour, std::move(still.car));
    animated.car = applyAnnColourDeepCar(colour, std::move(animated.car));
    return applyAnnColour(colour, std::move(trace));
}

} // namespace velmira::drawing
