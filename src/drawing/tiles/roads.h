// The pictures of the straight elements on the ground.
#pragma once

#include "drawing/tiles/road_pieces.h"

namespace velmira::drawing {

Picture roadPicture(double roadWidth, ElementSurface surface);
Picture startFinishPicture(double roadWidth, ElementSurface surface);
Picture crossroadPicture(double roadWidth, ElementSurface surface);
Picture tunnelPicture(double roadWidth);
Picture slalomRoadPicture(double roadWidth, ElementSurface surface);

Picture pipePicture(double roadWidth);
Picture pipeObstaclePicture(double roadWidth);
Picture pipeTransitionPicture(const StyleParameters& style, ElementSurface surface);

Picture highwayPicture(double roadWidth, ElementSurface surface);
Picture highwayTransitionPicture(const StyleParameters& style, ElementSurface surface);

/// Runs along y, with the bank at +x.
Picture bankedRoadPicture(const StyleParameters& style, ElementSurface surface);
Picture bankedTransitionPicture(const StyleParameters& style, ElementSurface surface);

} // namespace velmira::drawing
