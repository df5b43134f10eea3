// A box for a number, with a caption that shows its bounds.
//
// Its value follows the typing and always lies within the bounds. The box is left alone while it
// has the focus; otherwise it shows the value.
#pragma once

#include "gui/element.h"
#include "text/text_form.h"
#include "web/event_combinators.h"

namespace velmira::web {

template <class T>
struct BoundedInput {
    gui::Element biInputBox;
    gui::Element biCaption;
    gui::Element biElement; // holds the two above; this is what a page places
    T biLowerBound;
    T biUpperBound;
    gui::Event<T> biTypedValues; // not clamped
    gui::Event<gui::Unit> biRefresh;
    std::function<void(gui::Unit)> biTriggerRefresh;
};

/// The box stays empty until the input is given a value.
template <class T>
BoundedInput<T> boundedInput(gui::Window& window, T lowerBound, T upperBound)
{
    const gui::Element box = gui::Element(window, "input")
                                 .set("type", "text")
                                 .set("size", "5")
                                 .set("class", "bounded-input-value");
    const gui::Element caption =
        textLabel(window, " (" + text::show(lowerBound) + " - " + text::show(upperBound) + ')')
            .set("class", "bounded-input-caption");
    const gui::Element both =
        gui::Element(window, "span").set("class", "bounded-input").append({box, caption});
    const gui::Event<T> typed = keepPresent(box.valueChange().map(text::readNumber<T>));
    const auto [refresh, triggerRefresh] = window.network().newEvent<gui::Unit>();
    return {box, caption, both, lowerBound, upperBound, typed, refresh, triggerRefresh};
}

template <class T>
BoundedInput<T> setBoundsCaption(std::invocable<T, T> auto format, BoundedInput<T> input)
{
    input.biCaption.setText(std::string(" ") + format(input.biLowerBound, input.biUpperBound));
    return input;
}

template <class T>
BoundedInput<T> setBoxSize(int size, BoundedInput<T> input)
{
    input.biInputBox.set("size", std::to_string(size));
    return input;
}

/// Makes the box show its value at each occurrence, even while it has the focus. Gives the event.
template <class T, class Any>
gui::Event<Any> refreshOn(const BoundedInput<T>& input, gui::Event<Any> event)
{
    input.biElement.window().network().on(event.mapTo(gui::Unit{}), input.biTriggerRefresh);
    return event;
}

/// Not-a-number ends as the lower bound.
template <class T>
T clampToBounds(const BoundedInput<T>& input, T value)
{
    const T raised = input.biLowerBound <= value ? value : input.biLowerBound;
    return input.biUpperBound <= raised ? input.biUpperBound : raised;
}

/// Keeps an attribute at the behaviour's value for as long as the condition holds.
template <class T>
gui::Element sinkWhen(const gui::Behaviour<bool>& condition, gui::Attribute<T> attribute,
                      const gui::Behaviour<T>& value, const gui::Element& element)
{
    gui::Network& network = element.window().network();
    const auto write = [=](gui::Unit = {}) {
        if (condition.current())
            attribute.set(element, value.current());
    };
    network.later([=, &network] {
        write();
        network.on(unionPreferFirst(condition.changes, value.changes), write);
    });
    return element;
}

/// Makes the box show a value that is kept elsewhere, and gives that value clamped.
template <class T>
gui::Behaviour<T> bindBoundedValue(const BoundedInput<T>& input, const gui::Behaviour<T>& stored)
{
    const gui::Element& box = input.biInputBox;
    gui::Network& network = box.window().network();
    const auto clamped = combined([input](T value) { return clampToBounds(input, value); }, stored);
    const auto shown = combined(text::show<T>, clamped);

    const gui::Event<bool> focus = box.on("focus").mapTo(true);
    const gui::Event<bool> blur = box.on("blur").mapTo(false);
    const auto hasFocus = network.hold(false, unionWith(std::logical_and(), focus, blur));
    sinkWhen(combined(std::logical_not(), hasFocus), gui::valueAttribute, shown, box);
    network.on(shown.sampledAt(input.biRefresh),
               [box](const std::string& text) { box.setValue(text); });
    return clamped;
}

/// The clamped value. If the setter and the typing come together, the setter wins.
template <class T>
gui::Behaviour<T> boundedValue(T initial, const gui::Event<gui::Update<T>>& setter,
                               const BoundedInput<T>& input)
{
    const auto updates = unionPreferFirst(setter, eventToConst(input.biTypedValues));
    return bindBoundedValue(input, input.biElement.window().network().accumulate(initial, updates));
}

template <class T>
gui::Behaviour<T> typedBoundedValue(T initial, const BoundedInput<T>& input)
{
    return boundedValue(initial, {}, input);
}

} // namespace velmira::web
