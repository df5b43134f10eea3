#include "web/page.h"

#include "web/page_layout.h"

namespace velmira::web {
namespace {

Behaviour<RenderingParameters> renderingParametersBehaviour(const Inputs& inputs,
                                                            const std::string& outputDirectory)
{
    const auto assemble = [outputDirectory](const std::string& basePath, drawing::OutputType format,
                                            double tileSize, auto... styleGridAndBounds) {
        RenderingParameters parameters{styleGridAndBounds...};
        parameters.tileSize = tileSize;
        parameters.outputType = format;
        parameters.outputDirectory = outputDirectory;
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

} // namespace

void setup(const std::string& initialDirectory, const std::string& runDirectory, Window& window)
{
    gui::Network& network = window.network();
    window.run(js("document.title = %1;", "Velmira - Mapdeck"));
    // The folder goes when the page does, with the handler that holds the last reference to it.
    const auto files = std::make_shared<OfferedFiles>(runDirectory);

    const Inputs inputs{pathInputs(window, initialDirectory), imageInputs(window),
                        styleInputs(window)};
    const Element goButton = button(window, "go-button", "Draw map");
    const Event<Unit> clicks = goButton.on("click");
    const auto renderingStateEvent = network.newEvent<RenderingState>();
    const RunContext run{.goButton = goButton,
                         .trackPath = inputs.paths.trackPath,
                         .annotationBox = definitionBox(window, "ann-input"),
                         .flipbookBox = definitionBox(window, "flipbook-input"),
                         .view = resultView(window, files),
                         .log = logArea(window, clicks),
                         .keepState = renderingStateEvent.trigger};
    layOutPage(window, inputs, run);

    const auto renderingStateBehaviour =
        network.hold(drawing::initialRenderingState, renderingStateEvent.event);
    const Event<DrawRequest> drawMapEvent =
        drawRequests(network, clicks, renderingParametersBehaviour(inputs, files->folder()),
                     renderingStateBehaviour);
    network.on(drawMapEvent, [run](const DrawRequest& request) { drawMapHandler(run, request); });
}

} // namespace velmira::web
