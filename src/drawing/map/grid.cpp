/*
 * Draws the grid once for the whole program and builds the index labels anew for each set of
 * bounds.
 */
#include "drawing/map/grid.h"

namespace velmira::drawing {

const Picture& gridOverlay()
{
    // Built on the first call and shared afterwards; the language makes this initialisation happen
    // once even with several threads.
    static const Picture grid = [] {
        constexpr double side = track::gridSize;
        std::vector<Picture> lines;
        // The bound is included because 30 tiles have 31 edges each way.
        for (std::size_t index = 0; index <= track::gridSize; ++index) {
            const auto edge = static_cast<double>(index);
            lines.push_back(shape(polyline({{0, edge}, {side, edge}})));
            lines.push_back(shape(polyline({{edge, 0}, {edge, side}})));
        }
        return overlay(std::move(lines));
    }();
    return grid;
}

Picture indexLabel(int index)
{
    // The fixed extent gives every label the same room, however many digits it has.
    return picture::centredText(std::to_string(index)).scaled(0.5).withExtent(centredBox(1, 1));
}

Picture gridIndexLabels(const RenderingParameters& parameters)
{
    if (!parameters.drawGridIndices)
        return {};

    std::vector<Picture> labels;
    const auto labelBothSides = [&](TileBounds bounds, Vector along, Vector across,
                                    double breadth) {
        for (int step = 0; step < bounds.count(); ++step) {
            // With a lower bound of 5, the first label reads 5 and is centred at 0.5.
            const Picture label = indexLabel(bounds.low + step).translated((step + 0.5) * along);
            labels.push_back(label.translated(-0.5 * across));
            // Half a tile outside the far edge: a breadth of 10 gives 10.5.
            labels.push_back(label.translated((breadth + 0.5) * across));
        }
    };
    const auto [width, height] = tileBoundsExtent<double>(parameters);
    // Row numbers run northwards at the left and right, column numbers eastwards at the bottom and
    // top.
    labelBothSides(parameters.yTileBounds, picture::north, picture::east, width);
    labelBothSides(parameters.xTileBounds, picture::east, picture::north, height);
    return overlay(std::move(labels));
}

} // namespace velmira::drawing
