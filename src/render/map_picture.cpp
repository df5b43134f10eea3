/*
 * Stacks the layers of a map into one picture and gives the width for its output; both start from
 * the tile bounds in the parameters, which stay in tile units until outputWidth scales them.
 */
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
    // The upper bounds name the last tile, not its far edge: tiles 0 to 29 give a box from 0 to
    // 30.
    return {{left, bottom}, {right + 1, top + 1}};
}

} // namespace

Picture composeMapPicture(std::span<const Tile> tiles, const RenderingParameters& parameters,
                          RenderingState& state)
{
    const Box bounds = boundsRectangle(parameters);
    const Picture grid = parameters.drawGridLines ? gridOverlay() : Picture();
    const Picture map = over(grid, drawTrackMap(tiles, parameters, state));

    std::vector<Picture> annotations(parameters.annotations.size());
    std::ranges::transform(parameters.annotations, annotations.begin(),
                           &RenderedAnnotation::renderedPicture);
    return over(overlay(std::move(annotations)), gridIndexLabels(parameters).translated(bounds.low),
                map.clipped(bounds).fittedToPixels().withExtent(bounds));
}

double outputWidth(const RenderingParameters& parameters)
{
    // Index labels add two tile widths: 30 columns of size 20 give (30 + 2) * 20 = 640.
    const int labelColumns = parameters.drawGridIndices ? 2 : 0;
    return (parameters.xTileBounds.count() + labelColumns) * parameters.tileSize;
}

} // namespace velmira::render
