// The settings of one render, and the style presets. Lengths are in tiles.
#pragma once

#include "drawing/annotations/rendered_annotation.h"
#include "drawing/traces/flipbook.h"
#include "platform/directories.h"

#include <string>
#include <utility>
#include <vector>

namespace velmira::drawing {

/// Only PNG and SVG are produced.
enum class OutputType { PNG, PS, PDF, SVG, RenderOnly };

/// The first and the last index of the tiles that are shown.
struct TileBounds {
    int low = 0;
    int high = 29;

    int count() const { return high - low + 1; }
    bool operator==(const TileBounds&) const = default;
};

struct RenderingParameters {
    double roadWidth = 0.2;
    double bridgeHeight = 0;
    double bridgeRelativeWidth = 2;     // in road widths
    double bankingRelativeHeight = 0.5; // in road widths
    bool drawGridLines = true;
    bool drawGridIndices = true;
    TileBounds xTileBounds;
    TileBounds yTileBounds;
    std::vector<RenderedAnnotation> annotations;
    std::vector<SomeFlipbook> flipbookDefinitions; // any at all make the render a flipbook
    double tileSize = 32;                          // in pixels or points
    OutputType outputType = OutputType::PNG;
    platform::Folder outputDirectory;
    std::string basePath = "."; // of the relative paths that the user types
};

inline const RenderingParameters defaultRenderingParameters{};
inline const RenderingParameters widerTrackParameters{0.25, 0, 2, 0.5};
inline const RenderingParameters slopingRampsParameters{0.2, 0.25, 1.5, 0.5};
inline const RenderingParameters traditionalParameters{1.0 / 3, 4.0 / 15, 1.4, 0.4};

/// All that the pictures of the elements depend on.
struct StyleParameters {
    double roadWidth = 0;
    double bridgeHeight = 0;
    double bridgeRelativeWidth = 0;
    double bankingRelativeHeight = 0;

    bool operator==(const StyleParameters&) const = default;
};

inline StyleParameters styleParameters(const RenderingParameters& parameters)
{
    return {parameters.roadWidth, parameters.bridgeHeight, parameters.bridgeRelativeWidth,
            parameters.bankingRelativeHeight};
}

template <class Number>
std::pair<Number, Number> lowerTileBounds(const RenderingParameters& parameters)
{
    return {parameters.xTileBounds.low, parameters.yTileBounds.low};
}

template <class Number>
std::pair<Number, Number> upperTileBounds(const RenderingParameters& parameters)
{
    return {parameters.xTileBounds.high, parameters.yTileBounds.high};
}

template <class Number>
std::pair<Number, Number> tileBoundsExtent(const RenderingParameters& parameters)
{
    return {parameters.xTileBounds.count(), parameters.yTileBounds.count()};
}

} // namespace velmira::drawing
