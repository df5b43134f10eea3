// A recorded lap on the map: its line, and cars placed along it. There are 20 frames to the second.
#pragma once

#include "drawing/annotations/operations.h"
#include "drawing/traces/trace_file.h"

#include <span>
#include <stop_token>

namespace velmira::drawing {

inline constexpr int framesPerSecond = 20;
inline constexpr Colour defaultTraceColour{255, 255, 0};

struct TracePoint {
    std::int32_t _tracePointFrame = 0;
    Point _tracePointPosXZ;
    double _tracePointPosY = 0;  // the height
    double _tracePointRotXZ = 0; // the heading
    double _tracePointRotYZ = 0;
    double _tracePointRotXY = 0;
};

struct StillCar {
    std::int32_t frame = 0;
    CarAnnotation car;

    bool operator==(const StillCar&) const = default;
};

struct AnimatedCar {
    std::int32_t startFrame = 0;
    std::int32_t frameStep = 0; // 0 for no animated car
    CarAnnotation car;          // as written, not placed

    bool operator==(const AnimatedCar&) const = default;
};

struct TraceOverlays {
    std::vector<StillCar> _traceOverlayCars;
    AnimatedCar _traceAnimatedCar;
};

struct TraceAnnotation {
    std::vector<TracePoint> _traceAnnPoints; // the index is the frame
    TraceOverlays _traceAnnOverlays;
    Colour _traceAnnColour = defaultTraceColour;
    bool _traceAnnLineVisible = true;
};

inline const TraceOverlays defaultTraceOverlays{};
inline const TraceAnnotation defaultTraceAnnotation{};

inline constexpr Setter traceOverlayCars{&TraceOverlays::_traceOverlayCars};
inline constexpr Setter traceAnimatedCar{&TraceOverlays::_traceAnimatedCar};
inline constexpr Setter traceAnnPoints{&TraceAnnotation::_traceAnnPoints};
inline constexpr Setter traceAnnOverlays{&TraceAnnotation::_traceAnnOverlays};
inline constexpr Setter traceAnnColour{&TraceAnnotation::_traceAnnColour};
inline constexpr Setter traceAnnLineVisible{&TraceAnnotation::_traceAnnLineVisible};

/// Completes a trace as it was written with the rows of its file. Its still cars are placed on the
/// lap, or left out if the lap has no such frame. If the animated car is to be sampled, a still
/// copy of it is added at each of its steps.
TraceAnnotation makeTraceAnnotation(bool sampleAnimatedCar, std::span<const TraceRow> rows,
                                    TraceAnnotation written);

/// Also fills in a caption that is exactly {{FRAMENUMBER}} or {{GAMETIME}}.
CarAnnotation placeCarOnTracePoint(const TracePoint& point, CarAnnotation car);

/// Cars look larger the higher they are.
double traceSizeScale(const TracePoint& point);
std::string gameTimeText(std::int32_t frame);

/// A lap may have millions of cars, so drawing them asks the token at every car.
Picture drawTraceAnnotation(const TraceAnnotation& trace, const std::stop_token& stop);
Picture drawTraceOverlays(const TraceOverlays& overlays, const std::stop_token& stop);

template <>
struct Kind<TraceAnnotation> {
    static constexpr auto draw = drawTraceAnnotation;
    static constexpr auto colour = traceAnnColour;
};

template <>
struct Kind<TraceOverlays> {
    static constexpr auto draw = drawTraceOverlays;
};

/// Colours the line, and applies the colour to every car and its caption.
TraceAnnotation applyAnnColourDeep(Colour colour, TraceAnnotation trace);

} // namespace velmira::drawing
