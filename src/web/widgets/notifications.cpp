/*
 * Sends messages to alertify as one-line scripts, and gives log kinds a text form.
 */
#include "web/widgets/notifications.h"

#include "gui/element.h"
#include "text/text_form.h"
#include "web/widgets/script_loader.h"

namespace velmira::web {

using gui::js;

// Tells kinds apart by name alone. The three fixed kinds give just their name, while a custom one
// adds its kind text and goes through asArgument with the precedence.
std::string textForm(const LogKind& kind, int precedence)
{
    std::string name(kind.name);
    // An empty custom kind is built here just for its name, so that the name is not spelled out
    // again.
    if (name != CustomLog({}).name)
        return name;
    return text::asArgument(name + ' ' + text::show(kind.kindText), precedence);
}

void alertifyLogWithKind(gui::Window& window, std::string_view message, const LogKind& kind,
                         int milliseconds)
{
    window.run(js("alertify.log(%1, %2, %3);", message, kind.kindText, milliseconds));
}

void alertifySuccess(gui::Window& window, std::string_view message)
{
    window.run(js("alertify.success(%1);", message));
}

void alertifyLog(gui::Window& window, std::string_view message)
{
    window.run(js("alertify.log(%1);", message));
}

void alertifyError(gui::Window& window, std::string_view message)
{
    window.run(js("alertify.error(%1);", message));
}

void loadAlertify(gui::Window& window, const std::string& scriptPrefix)
{
    loadScript(window, scriptPrefix + "alertify.min.js");
    addStyleSheet(window, "alertify.core.css");
    addStyleSheet(window, "alertify.default.css");
}

} // namespace velmira::web
