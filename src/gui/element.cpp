/*
 * Turns operations on page elements into JavaScript for the window to run, and reports from the
 * page into typed events. An element here is only a pointer to its window and a number under which
 * the page keeps the real one. Copies therefore name the same element, and the window must outlive
 * them all.
 */
#include "gui/element.h"

#include "text/numbers.h"

namespace velmira::gui {

Element::Element(Window& window, std::string_view tag) : Element(window, window.createElement(tag))
{}

Element Element::body(Window& window)
{
    // Number 0 is the body's; no element is created for it.
    return {window, 0};
}

JavaScript toJavaScript(const Element& element)
{
    return js("gui.elements[%1]", element.id_);
}

Element Element::run(std::string_view pattern, const auto&... arguments) const
{
    // The element itself fills %1, so a pattern's other arguments count from %2.
    window_->run(js(pattern, *this, arguments...));
    return *this;
}

Element Element::set(std::string_view attribute, std::string_view value) const
{
    return run("$(%1).attr(%2,%3)", attribute, value);
}

Element Element::setFlag(std::string_view attribute, bool value) const
{
    return set(attribute, value ? "1" : "0");
}

Element Element::setEnabled(bool enabled) const
{
    // This sets the property, because in HTML a disabled attribute disables a control whatever its
    // value.
    return run(enabled ? "%1.disabled = false" : "%1.disabled = true");
}

Element Element::setValue(std::string_view value) const
{
    return run("$(%1).val(%2)", value);
}

Element Element::setText(std::string_view text) const
{
    // jQuery inserts this as text, so markup in it is shown and not parsed.
    return run("$(%1).text(%2)", text);
}

Element Element::append(const std::vector<Element>& children) const
{
    std::vector<JavaScript> expressions;
    expressions.reserve(children.size());
    for (const Element& child : children)
        expressions.push_back(toJavaScript(child));
    // One statement adds all children in their order. A child that already sits elsewhere on the
    // page is moved, not copied.
    return run("$(%1).append(%2)", arrayOf(expressions));
}

Event<Unit> Element::on(std::string_view domEvent) const
{
    return window_->reports(id_, domEvent, js("gui.listen(%1, %2)", id_, domEvent)).mapTo(Unit{});
}

Event<std::string> Element::changesOf(std::string_view property) const
{
    return window_->reports(id_, property, js("gui.watch(%1, %2)", id_, property));
}

Event<std::string> Element::valueChange() const
{
    return changesOf("value");
}

Event<std::optional<int>> Element::selectionChange() const
{
    return changesOf("selectedIndex").map([](const std::string& index) {
        const std::optional<int> number = text::readNumber<int>(index);
        // An empty optional compares less than any number, so unreadable text and the browser's -1
        // for no selection both give nothing, while "0" gives the first entry.
        return number >= 0 ? number : std::nullopt;
    });
}

Event<bool> Element::checkedChange() const
{
    return changesOf("checked").map([](const std::string& checked) { return checked == "true"; });
}

Element textLabel(Window& window, std::string_view text)
{
    return Element(window, "span").setText(text);
}

// The table is not on the page until the caller appends it. Rows may differ in length, as each
// gets just the cells of its own entries.
Element grid(Window& window, const std::vector<std::vector<Element>>& rows)
{
    const auto division = [&](std::string_view role) {
        return Element(window, "div").set("class", role);
    };
    const Element table = division("table");
    for (const std::vector<Element>& entries : rows) {
        const Element row = division("table-row");
        for (const Element& entry : entries)
            row.append({division("table-cell").append({entry})});
        table.append({row});
    }
    return table;
}

void addStyleSheet(Window& window, std::string_view name)
{
    const Element link = Element(window, "link")
                             .set("rel", "stylesheet")
                             .set("href", std::string("/static/css/").append(name));
    // The link goes into the document's head, which has no element handle here, so the statement
    // is written out.
    window.run(js("$(document.head).append(%1)", link));
}

} // namespace velmira::gui
