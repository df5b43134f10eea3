// The four style values, and the presets that the "Set" button writes into them.
#pragma once

#include "web/vocabulary.h"
#include "web/widgets/controls.h"

namespace velmira::web {

struct StyleInputs {
    Element presets;
    Element setButton;
    Control<double> roadWidth;
    Control<double> bridgeHeight;
    Control<double> bridgeRelativeWidth;
    Control<double> bankingRelativeHeight;
};

StyleInputs styleInputs(Window& window);

/// Throws for an index that the page does not offer.
RenderingParameters presetParameters(std::optional<int> index);

/// To so many decimals; a tie goes to the even digit.
double roundTo(int decimals, double number);

} // namespace velmira::web
