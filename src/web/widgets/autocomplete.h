// Text inputs with a drop-down of completions, drawn by jQuery UI.
#pragma once

#include "gui/element.h"

namespace velmira::web {

/// Comes before any of the attributes. Gives the element.
gui::Element makeAutocomplete(const gui::Element& input);

struct Completion {
    std::string label; // what the drop-down shows
    std::string value; // what it puts into the input
};

extern const gui::Attribute<std::vector<std::string>> autocompleteSource;
extern const gui::Attribute<std::vector<Completion>> setAutocompleteSource;
extern const gui::Attribute<int> setAutocompleteDelay;
extern const gui::Attribute<int> setAutocompleteMinLength;

gui::Event<gui::Unit> autocompleteChange(const gui::Element& input);
gui::Event<gui::Unit> autocompleteSelect(const gui::Element& input);

/// For a page that does not load jQuery UI itself.
void loadAutocomplete(gui::Window& window, const std::string& scriptPrefix);

} // namespace velmira::web
