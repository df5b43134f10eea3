// The plain controls of the page. Each has its id for its name as well.
#pragma once

#include "gui/element.h"

namespace velmira::web {

template <class T>
struct Control {
    gui::Element element;
    gui::Behaviour<T> value;
};

gui::Element textInput(gui::Window& window, std::string_view id);
gui::Element definitionBox(gui::Window& window, std::string_view id);
gui::Element button(gui::Window& window, std::string_view cssClass, std::string_view caption);

/// Starts checked.
Control<bool> checkBox(gui::Window& window, std::string_view id);

/// Starts at the first option.
Control<std::optional<int>> selection(gui::Window& window, std::string_view id,
                                      std::initializer_list<std::string_view> options);

/// Asks the browser what a control holds at this moment.
std::string inputTextReader(const gui::Element& control);

} // namespace velmira::web
