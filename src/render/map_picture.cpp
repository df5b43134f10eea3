#include "render/map_picture.h"

#include "drawing/map/grid.h"
#include "drawing/map/track_map.h"

namespace velmira::render {
namespace {

using namespace drawing;

Box boundsRectangle(const RenderingParameters& parameters)
{
    const auto [left, bottom] = lowerTileBounds<double>(parameters);
    const auto [right, top] = upperTileBounds<double>(parameters);
    return {{left, bottom}, {right + 1, top + 1}};
}

} // namespace

Picture composeMapPicture(std::span<const Tile> tiles, const RenderingParameters& parameters,
                          RenderingState& state)
{
    const Box bounds = boundsRectangle(parameters);
    const Picture grid = parameters.drawGridLines ? gridOverlay() : Picture();
    const Picture map = over(grid, drawTrackMap(tiles, parameters, state));

    std::vector<Picture> layers;
    for (const RenderedAnnotation& annotation : parameters.annotations)
        layers.push_back(annotation.renderedPicture);
    layers.push_back(gridIndexLabels(parameters).translated(bounds.low));
    layers.push_back(map.clipped(bounds).fittedToPixels().withExtent(bounds));
    return overlay(std::move(layers));
}

double outputWidth(const RenderingParameters& parameters)
{
    const int labelColumns = parameters.drawGridIndices ? 2 : 0;
    return (parameters.xTileBounds.count() + labelColumns) * parameters.tileSize;
}

} // namespace velmira::render
