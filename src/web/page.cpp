/*
 * Builds the page of a window and ties its parts into a loop. A click samples the inputs and the
 * rendering state, the handler runs the request, and the state it keeps is what the next click
 * samples. The elements are made first, then laid out, and the handler is attached after that.
 */
#include "web/page.h"

#include "web/page_layout.h"

namespace velmira::web {
namespace {

/// Without the output directory, which a run asks of the window.
Behaviour<RenderingParameters> renderingParametersBehaviour(const Inputs& inputs)
{
    // The trailing pack initializes the first members of RenderingParameters by position, so the
    // order of the arguments to combined must match their declaration. Swapping two of the same
    // type would still compile and mix up their values. The three named arguments are assigned by
    // name instead.
    const auto assemble = [](const std::string& basePath, drawing::OutputType format,
                             double tileSize, auto... styleGridAndBounds) {
        RenderingParameters parameters{styleGridAndBounds...};
        parameters.tileSize = tileSize;
        parameters.outputType = format;
        parameters.basePath = basePath;
        return parameters;
    };
    const auto& [paths, image, style] = inputs;
    return combined(assemble, paths.basePathText, image.format.value, image.tileSize.value,
                    style.roadWidth.value, style.bridgeHeight.value,
                    style.bridgeRelativeWidth.value, style.bankingRelativeHeight.value,
                    image.gridLinesChecked.value, image.gridIndicesChecked.value, image.x.bounds,
                    image.y.bounds);
}

/// A page whose window cannot make its folder yet says so at once. Each run tries again.
void showFolderFault(const RunContext& run)
{
    try {
        run.goButton.window().offeredFiles().makeFolder();
    } catch (const std::exception& error) {
        // Appended before the refresh, or the area would not show it.
        run.log.append(drawing::logFromText(error.what()));
        run.log.refresh({});
    }
}

} // namespace

void setup(const std::string& initialDirectory, Window& window)
{
    gui::Network& network = window.network();
    window.run(js("document.title = %1;", "Velmira - Mapdeck"));

    const Inputs inputs{pathInputs(window, initialDirectory), imageInputs(window),
                        styleInputs(window)};
    const Element goButton = button(window, "go-button", "Draw map");
    // The log and the draw requests share this event, so the click that starts a run also empties
    // the log.
    const Event<Unit> clicks = goButton.on("click");
    // Made ahead of the behaviour that holds it, because the run context needs its trigger.
    const auto renderingStateEvent = network.newEvent<RenderingState>();
    const RunContext run{.goButton = goButton,
                         .trackPath = inputs.paths.trackPath,
                         .annotationBox = definitionBox(window, "ann-input"),
                         .flipbookBox = definitionBox(window, "flipbook-input"),
                         .view = resultView(window),
                         .log = logArea(window, clicks),
                         .keepState = renderingStateEvent.trigger};
    layOutPage(window, inputs, run);

    // Starts from the initial state and changes when a run calls keepState.
    const auto renderingStateBehaviour =
        network.hold(drawing::initialRenderingState, renderingStateEvent.event);
    const Event<DrawRequest> drawMapEvent = drawRequests(
        network, clicks, renderingParametersBehaviour(inputs), renderingStateBehaviour);
    // The context is captured by value, since clicks arrive after setup has returned.
    network.on(drawMapEvent, [run](const DrawRequest& request) { drawMapHandler(run, request); });
    // Comes last, when the log area is already wired and in its place.
    showFolderFault(run);
}

} // namespace velmira::web
