/*
 * Builds the controls for the form and extent of the image and pairs them with behaviours of their
 * values. The index chosen in the format list decides both the output type and the unit named in
 * the tile size caption.
 */
#include "web/image_inputs.h"

#include "web/widgets/bounded_input.h"

#include <stdexcept>

namespace velmira::web {
namespace {

using drawing::OutputType;

OutputType outputTypeOfIndex(std::optional<int> index)
{
    // An empty index differs from both numbers and so throws too. The numbers follow the order of
    // the list in imageInputs: 0 is PNG and 1 is SVG.
    if (index != 0 && index != 1)
        throw std::invalid_argument("Unknown output format.");
    return index == 0 ? OutputType::PNG : OutputType::SVG;
}

std::string tileSizeLabel(std::optional<int> index)
{
    return outputTypeOfIndex(index) == OutputType::PNG ? "Pixels per tile:" : "Points per tile:";
}

drawing::TileBounds orderedBounds(int a, int b)
{
    // The two ends may be typed in either order: 20 and 5 give 5 to 20.
    return {std::min(a, b), std::max(a, b)};
}

BoundsInputs boundsInputs(Window& window)
{
    // The default bounds serve as the limits of both inputs, and their ends as the values passed
    // along with each.
    constexpr drawing::TileBounds all;
    const auto input = [&] {
        const auto noCaption = [](int, int) { return ""; };
        return setBoxSize(2, setBoundsCaption(noCaption, boundedInput(window, all.low, all.high)));
    };
    // Each call makes a new element, as the two ends need one each.
    const BoundedInput<int> from = input();
    const BoundedInput<int> to = input();
    return {
        from.biElement, to.biElement,
        combined(orderedBounds, typedBoundedValue(all.low, from), typedBoundedValue(all.high, to))};
}

} // namespace

ImageInputs imageInputs(Window& window)
{
    const auto [format, outputFormatSelection] =
        selection(window, "output-format-select", {"PNG", "SVG"});
    const Element caption = textLabel(window, "");
    // Bound, so that the caption follows the selection from points to pixels and back.
    gui::bind(caption, gui::textAttribute, combined(tileSizeLabel, outputFormatSelection));
    const BoundedInput<double> tileSize = boundedInput(window, 8.0, 128.0);

    return {.format = {format, combined(outputTypeOfIndex, outputFormatSelection)},
            .tileSizeCaption = caption,
            .tileSize = {tileSize.biElement,
                         typedBoundedValue(drawing::defaultRenderingParameters.tileSize, tileSize)},
            .x = boundsInputs(window),
            .y = boundsInputs(window),
            .gridLinesChecked = checkBox(window, "grid-lines-chk"),
            .gridIndicesChecked = checkBox(window, "grid-indices-chk")};
}

} // namespace velmira::web
