/*
 * Takes a click from the values on the page to a published map or a failure message. drawRequests
 * joins the parameters with the state that the last run left, and drawMapHandler runs the request
 * while the button is disabled. Inside, drawAndPublish does the work and outcomeOf turns its
 * exceptions into text, so that both kinds of end go through finishDrawMapRun. That hands the
 * state on for the next click and brings the log up to date.
 */
#include "web/draw_map.h"

#include "annotation_language/readers.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "render/render_run.h"
#include "text/unicode.h"
#include "track/track_file.h"
#include "web/completions.h"
#include "web/widgets/controls.h"
#include "web/widgets/notifications.h"

#include <stdexcept>

namespace velmira::web {
namespace {

/// The state to keep, and the text for the log area.
using RunEnd = std::pair<RenderingState, RenderLog>;
using Outcome = std::expected<RunEnd, std::string>;

std::string upperExtension(std::string_view path)
{
    return text::toUpper(platform::extension(path));
}

// Returns the first fault found, or nothing if the path can be drawn. The size comes last, so that
// only a regular file is asked for it, and it is checked for .TRK alone.
std::optional<std::string> faultOfInput(const std::string& path)
{
    if (!platform::isFile(path))
        return "File does not exist.";
    if (!hasTrackExtension(path))
        return "Bad file extension (should be .TRK or .RPL, in upper or lower case).";
    if (!platform::isRegularFile(path))
        return platform::notRegularFileError(path).what();
    if (upperExtension(path) == ".TRK" && track::fileSizeIfReadable(path) != track::trackFileSize)
        return "Bad file size (.TRK files must have 1802 bytes).";
    return std::nullopt;
}

// Both functions must keep the same signature, since auto* deduces a single type from the two
// returns. The throw is not reached after faultOfInput has passed the path, as that accepts the
// same two extensions.
auto* rendererFor(const std::string& path)
{
    if (upperExtension(path) == ".RPL")
        return render::renderFromReplayFile;
    if (upperExtension(path) == ".TRK")
        return render::renderFromTrackFile;
    throw std::invalid_argument("Unrecognized input extension.");
}

void announceFlipbook(Window& window)
{
    alertifyLogWithKind(window,
                        "Flipbook rendering usually takes a few minutes. Please stand by...",
                        StandardLog, 10000);
    // The render that follows is long, so the message must leave for the page before it starts.
    window.flush();
}

// The request is taken by value: parameters are filled in and the state is moved out at the end,
// while the caller's request stays whole for the case of failure.
Outcome drawAndPublish(const RunContext& context, DrawRequest request)
{
    using namespace annotation_language;
    auto& [parameters, state] = request;
    const std::string path =
        platform::joinPath(parameters.basePath, inputTextReader(context.trackPath));
    if (const std::optional<std::string> fault = faultOfInput(path))
        return std::unexpected(*fault);

    Window& window = context.goButton.window();
    const std::stop_token pageGone = window.pageGone();
    RenderLog runLog;
    // Both readers add to the same log, annotations first, and the second is given parameters that
    // already hold the annotations.
    parameters.annotations = readAnnotationDefinitions(inputTextReader(context.annotationBox),
                                                       parameters, runLog, pageGone);
    parameters.flipbookDefinitions = readAnimationDefinitions(inputTextReader(context.flipbookBox),
                                                              parameters, runLog, pageGone);
    if (!parameters.flipbookDefinitions.empty())
        announceFlipbook(window);

    // Must be set before the render and the publishing, which writes the copies of the track into
    // this folder.
    parameters.outputDirectory = window.offeredFiles().makeFolder();
    const render::RenderOutcome info = rendererFor(path)(path, parameters, state, runLog, pageGone);
    if (!info)
        return std::unexpected(info.error());
    // Publishing is part of the run: if it throws, outcomeOf reports a failure although the map
    // has been drawn.
    publishRenderResults(context.view, *info, parameters);
    return RunEnd{std::move(state), std::move(runLog)};
}

Outcome outcomeOf(const RunContext& context, const DrawRequest& request)
{
    try {
        // std::bad_alloc is itself a std::exception, so its handler has to stand first for this
        // message to be used.
        return drawAndPublish(context, request);
    } catch (const std::bad_alloc&) {
        return std::unexpected("There is not enough memory to draw this.");
    } catch (const std::exception& error) {
        return std::unexpected(error.what());
    }
}

void finishDrawMapRun(const RunContext& context, const RunEnd& end)
{
    context.goButton.setEnabled(true);
    context.keepState(end.first);
    // The append has to precede the refresh, which shows the log as it is at that moment.
    context.log.append(end.second);
    context.log.refresh({});
}

} // namespace

Event<DrawRequest> drawRequests(gui::Network& network, const Event<Unit>& clicks,
                                const Behaviour<RenderingParameters>& parameters,
                                const Behaviour<RenderingState>& state)
{
    const Event<RenderingParameters> clicked = parameters.sampledAt(clicks);
    // Holds the style of the click before, beginning with the default one. The comparison below
    // counts on it still having the old value while a click is handled; otherwise no change would
    // ever be seen. If the style changes between the first and second click, the second clears the
    // pictures and a third in the same style keeps them.
    const auto lastStyleValues = network.hold(styleParameters(drawing::defaultRenderingParameters),
                                              clicked.map(drawing::styleParameters));
    return clicked.map([=](const RenderingParameters& current) {
        const bool isSameStyle = styleParameters(current) == lastStyleValues.current();
        return DrawRequest{current, isSameStyle ? state.current()
                                                : clearElementPictureCache(state.current())};
    });
}

void drawMapHandler(const RunContext& context, const DrawRequest& request)
{
    // Ended, the draw hands back what it has freed, after the page has heard of its outcome: after
    // the largest draws that takes up to 0.2 s. Stopped, it does so once its memory is freed.
    const platform::WorkUnderWay draw;
    context.goButton.setEnabled(false);
    const Outcome outcome = outcomeOf(context, request);
    if (!outcome)
        showRunFailure(context.view);
    // A failed run logs its error text alone and gives back the state that it was given, so that
    // the next click can still use it.
    finishDrawMapRun(context, outcome ? *outcome : RunEnd{request.state, outcome.error()});
    context.goButton.window().flush();
}

} // namespace velmira::web
