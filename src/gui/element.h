// The elements of a page, with their attributes and events.
#pragma once

#include "gui/window.h"

namespace velmira::gui {

/// A handle on an element that lives in the browser. Setters give the element, to be chained.
class Element {
public:
    Element(Window& window, std::string_view tag);
    static Element body(Window& window);

    Window& window() const { return *window_; }

    Element set(std::string_view attribute, std::string_view value) const;
    Element setFlag(std::string_view attribute, bool value) const;
    Element setEnabled(bool enabled) const;
    Element setValue(std::string_view value) const;
    Element setText(std::string_view text) const;
    Element append(const std::vector<Element>& children) const;

    Event<Unit> on(std::string_view domEvent) const;

    // These three occur however the user changes a control. A change that the browser announces by
    // no event still occurs before the page's next event of any kind.

    Event<std::string> valueChange() const;
    Event<std::optional<int>> selectionChange() const;
    Event<bool> checkedChange() const;

    friend JavaScript toJavaScript(const Element& element);

private:
    Element(Window& window, int id) : window_(&window), id_(id) {}

    Element run(std::string_view pattern, const auto&... arguments) const;
    Event<std::string> changesOf(std::string_view property) const;

    Window* window_;
    int id_;
};

/// Something of an element that can be written, but not read.
template <class T>
struct Attribute {
    void (*set)(const Element& element, const T& value);

    Unit get(const Element& /*element*/) const { return {}; }
};

inline constexpr Attribute<std::string> valueAttribute{
    [](const Element& element, const std::string& value) { element.setValue(value); }};
inline constexpr Attribute<std::string> textAttribute{
    [](const Element& element, const std::string& text) { element.setText(text); }};

/// Queues a write of the behaviour's current value, and then writes each new one.
template <class T>
void bind(const Element& element, Attribute<T> attribute, const Behaviour<T>& behaviour)
{
    const auto write = [=](Unit = {}) { attribute.set(element, behaviour.current()); };
    element.window().network().later(write);
    element.window().network().on(behaviour.changes, write);
}

Element textLabel(Window& window, std::string_view text);

/// Divisions of the classes "table", "table-row" and "table-cell".
Element grid(Window& window, const std::vector<std::vector<Element>>& rows);

/// Links the sheet of that name in the static directory's "css" folder.
void addStyleSheet(Window& window, std::string_view name);

} // namespace velmira::gui
