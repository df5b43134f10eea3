/*
 * Drives the jQuery UI autocomplete widget by running small scripts in the browser.
 * makeAutocomplete creates the widget on an input; the attributes then go through setOption, which
 * calls the widget's option method and so needs the widget to exist. The two events carry no
 * value, just the fact that something happened.
 */
#include "web/widgets/autocomplete.h"

#include "web/widgets/script_loader.h"

namespace velmira::web {
namespace {

using gui::Element;
using gui::js;

void setOption(const Element& input, std::string_view option, const auto& value)
{
    input.window().run(js(R"($(%1).autocomplete("option", %2, %3);)", input, option, value));
}

// Passes objects instead of plain strings, since the widget takes either: a completion of A and b
// becomes {"label":"A","value":"b"}.
void setLabelledSource(const Element& input, const std::vector<Completion>& completions)
{
    std::vector<gui::JavaScript> objects;
    objects.reserve(completions.size());
    for (const auto& [label, value] : completions)
        objects.push_back(js(R"({"label":%1,"value":%2})", label, value));
    setOption(input, "source", gui::arrayOf(objects));
}

} // namespace

Element makeAutocomplete(const Element& input)
{
    input.window().run(js("$(%1).autocomplete();", input));
    return input;
}

const gui::Attribute<std::vector<std::string>> autocompleteSource{
    [](const Element& input, const auto& texts) { setOption(input, "source", texts); }};
const gui::Attribute<std::vector<Completion>> setAutocompleteSource{setLabelledSource};
const gui::Attribute<int> setAutocompleteDelay{
    [](const Element& input, const int& delay) { setOption(input, "delay", delay); }};
const gui::Attribute<int> setAutocompleteMinLength{
    [](const Element& input, const int& length) { setOption(input, "minLength", length); }};

gui::Event<gui::Unit> autocompleteChange(const Element& input)
{
    return input.on("autocompletechange");
}

gui::Event<gui::Unit> autocompleteSelect(const Element& input)
{
    return input.on("autocompleteselect");
}

// The prefix goes before the script's path alone; the style sheet's path is handed over as it
// stands.
void loadAutocomplete(gui::Window& window, const std::string& scriptPrefix)
{
    loadScript(window, scriptPrefix + "jquery-ui-autocomplete/jquery-ui-1.10.4.custom.min.js");
    addStyleSheet(window, "jquery-ui-autocomplete/ui-lightness/jquery-ui-1.10.4.custom.min.css");
}

} // namespace velmira::web
