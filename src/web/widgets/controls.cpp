/*
 * Builds the plain page controls and pairs the check box and the selection with a behaviour that
 * follows the browser's change events. Those behaviours start from a constant, so the state set on
 * the element has to agree with it. inputTextReader bypasses them and asks the browser directly.
 */
#include "web/widgets/controls.h"

namespace velmira::web {
namespace {

using gui::Element;
using gui::Window;

Element named(const Element& element, std::string_view id)
{
    return element.set("name", id).set("id", id);
}

} // namespace

Element textInput(Window& window, std::string_view id)
{
    return named(Element(window, "input").set("type", "text"), id);
}

Element definitionBox(Window& window, std::string_view id)
{
    return named(Element(window, "textarea"), id).set("cols", "25").set("rows", "5");
}

Element button(Window& window, std::string_view cssClass, std::string_view caption)
{
    return Element(window, "button").set("class", cssClass).append({textLabel(window, caption)});
}

Control<bool> checkBox(Window& window, std::string_view id)
{
    const Element box = named(Element(window, "input").set("type", "checkbox"), id);
    // The flag and the initial true of hold state the same thing twice; changing one alone would
    // leave the value wrong until the first click.
    box.setFlag("checked", true);
    return {box, window.network().hold(true, box.checkedChange())};
}

Control<std::optional<int>> selection(Window& window, std::string_view id,
                                      std::initializer_list<std::string_view> options)
{
    const Element select = named(Element(window, "select"), id);
    for (bool isFirst = true; const std::string_view text : options) {
        const Element option(window, "option");
        // Marks the first option alone, to match the index 0 that the value starts with.
        if (std::exchange(isFirst, false))
            option.setFlag("selected", true);
        select.append({option.append({textLabel(window, text)})});
    }
    return {select, window.network().hold(std::optional(0), select.selectionChange())};
}

std::string inputTextReader(const Element& control)
{
    return control.window().call(gui::js("%1.toString()", gui::js("$(%1).val()", control)));
}

} // namespace velmira::web
