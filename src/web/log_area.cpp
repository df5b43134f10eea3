/*
 * Gathers the log of a run in a behaviour and copies it to the text area only on refresh. Clicks
 * and appended texts both become updates of that one log, so its value depends on their order
 * alone.
 */
#include "web/log_area.h"

#include "web/event_combinators.h"
#include "web/version.h"

#include <fmt/core.h>

namespace velmira::web {
namespace {

Update<RenderLog> appendLogText(const RenderLog& text)
{
    // The text is captured by value because the update is applied later. Appending "a" and then
    // "b" to an empty log gives "a\r\nb\r\n".
    return [text](const RenderLog& log) { return log + text + "\r\n"; };
}

Event<Update<RenderLog>> logUpdates(const Event<Unit>& clicks, const Event<RenderLog>& texts,
                                    const Event<std::string>& messages)
{
    const auto appends = concatenateEvents<RenderLog>(
        {texts.map(appendLogText), messages.map(drawing::logFromText).map(appendLogText)});
    // If a click and an append occur together, the click wins and the append is dropped.
    return unionPreferFirst(eventToConst(clicks.mapTo(RenderLog())), appends);
}

} // namespace

LogArea logArea(Window& window, const Event<Unit>& clicks)
{
    gui::Network& network = window.network();
    const auto logTextEvent = network.newEvent<RenderLog>();
    const auto logRefreshEvent = network.newEvent<Unit>();
    const Event<std::string> logMessageEvent; // nothing sends messages but the runs
    const Behaviour<RenderLog> logBehaviour =
        network.accumulate(RenderLog(), logUpdates(clicks, logTextEvent.event, logMessageEvent));

    // The version goes straight into the area and not into the log, so the first refresh replaces
    // it.
    const Element area = Element(window, "textarea")
                             .set("id", "log-text")
                             .set("cols", "72")
                             .set("rows", "6")
                             .setValue(fmt::format("Program version: {}\r\n", versionText));
    const auto showLog = [area](const RenderLog& log) { area.setValue(drawing::seqToList(log)); };
    // Sampling at the refresh is what keeps appends and clicks from showing at once.
    network.on(logBehaviour.sampledAt(logRefreshEvent.event), showLog);
    return {area, logTextEvent.trigger, logRefreshEvent.trigger};
}

} // namespace velmira::web
