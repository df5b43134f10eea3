/*
 * Builds the preset chooser and the four bounded style boxes. A click on the button samples the
 * chosen index, presetParameters turns it into a whole parameter set, and each box picks its own
 * field out of that one event.
 */
#include "web/style_inputs.h"

#include "web/widgets/bounded_input.h"

#include <cmath>
#include <stdexcept>

namespace velmira::web {
namespace {

using StyleField = double RenderingParameters::*;

// Squares the base while halving the exponent. For 10 and 3, power goes 1, 10, 1000 while base
// goes 10, 100.
double powDoubleInteger(double base, int exponent)
{
    if (exponent < 0)
        throw std::domain_error("Negative exponent");
    double power = 1;
    for (; exponent > 0; exponent /= 2, base *= base)
        power *= exponent % 2 == 1 ? base : 1;
    return power;
}

Control<double> applyPresetOnSet(const Event<RenderingParameters>& presetSetEvent, StyleField field,
                                 const BoundedInput<double>& input)
{
    const auto valueOf = [field](const RenderingParameters& preset) {
        return roundTo(3, preset.*field);
    };
    // Without the refresh, a box that has the focus would keep its old text after a preset.
    const auto setter = refreshOn(input, eventToConst(presetSetEvent.map(valueOf)));
    return {input.biElement,
            boundedValue(valueOf(drawing::defaultRenderingParameters), setter, input)};
}

} // namespace

StyleInputs styleInputs(Window& window)
{
    // The options stand in the order of the cases in presetParameters, which knows them by index
    // alone.
    const auto [presets, presetSelection] = selection(
        window, "style-preset-select", {"Default", "Wider track", "Sloping ramps", "Traditional"});
    const Element setButton = button(window, "button", "Set");
    const auto presetSetEvent =
        presetSelection.sampledAt(setButton.on("click")).map(presetParameters);

    const auto input = [&](StyleField field, double lowerBound, double upperBound) {
        return applyPresetOnSet(presetSetEvent, field,
                                boundedInput(window, lowerBound, upperBound));
    };
    return {presets,
            setButton,
            input(&RenderingParameters::roadWidth, 0.1, 0.5),
            input(&RenderingParameters::bridgeHeight, 0.0, 0.5),
            input(&RenderingParameters::bridgeRelativeWidth, 1.0, 3.0),
            input(&RenderingParameters::bankingRelativeHeight, 0.25, 1.0)};
}

RenderingParameters presetParameters(std::optional<int> index)
{
    // No selection becomes -1, which has no case and so throws like an index past 3.
    switch (index.value_or(-1)) {
    case 0: return drawing::defaultRenderingParameters;
    case 1: return drawing::widerTrackParameters;
    case 2: return drawing::slopingRampsParameters;
    case 3: return drawing::traditionalParameters;
    default: throw std::invalid_argument("Unknown preset.");
    }
}

double roundTo(int decimals, double number)
{
    // For 3 decimals the scale is 1000, so 0.0625 becomes 62.5, then 62, and comes back as 0.062.
    const double scale = powDoubleInteger(10, decimals);
    return std::nearbyint(number * scale) / scale;
}

} // namespace velmira::web
