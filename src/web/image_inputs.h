// What the image shows and in what form: its format, its scale, its bounds and its grid.
#pragma once

#include "web/vocabulary.h"
#include "web/widgets/controls.h"

namespace velmira::web {

struct BoundsInputs {
    Element from;
    Element to;
    Behaviour<drawing::TileBounds> bounds;
};

struct ImageInputs {
    Control<drawing::OutputType> format;
    Element tileSizeCaption;
    Control<double> tileSize;
    BoundsInputs x;
    BoundsInputs y;
    Control<bool> gridLinesChecked;
    Control<bool> gridIndicesChecked;
};

ImageInputs imageInputs(Window& window);

} // namespace velmira::web
