// Where everything stands on the page, and the labels in between.
#pragma once

#include "web/draw_map.h"
#include "web/image_inputs.h"
#include "web/path_inputs.h"
#include "web/style_inputs.h"

namespace velmira::web {

struct Inputs {
    PathInputs paths;
    ImageInputs image;
    StyleInputs style;
};

void layOutPage(Window& window, const Inputs& inputs, const RunContext& run);

} // namespace velmira::web
