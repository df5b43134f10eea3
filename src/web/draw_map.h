// What a click on "Draw map" does.
#pragma once

#include "web/log_area.h"
#include "web/result_view.h"

namespace velmira::web {

struct DrawRequest {
    RenderingParameters parameters; // without the definitions, which the run reads
    RenderingState state;
};

/// At each click, the current parameters and state. If the style has changed since the click
/// before, the state comes without the element pictures that were drawn in the old one.
Event<DrawRequest> drawRequests(gui::Network& network, const Event<Unit>& clicks,
                                const Behaviour<RenderingParameters>& parameters,
                                const Behaviour<RenderingState>& state);

/// What a run uses of its page.
struct RunContext {
    Element goButton;
    Element trackPath;
    Element annotationBox;
    Element flipbookBox;
    ResultView view;
    LogArea log;
    std::function<void(RenderingState)> keepState;
};

/// Whatever goes wrong, it ends with the outcome on the page and the button enabled.
void drawMapHandler(const RunContext& context, const DrawRequest& request);

} // namespace velmira::web
