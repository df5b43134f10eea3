// Ways of uniting events, by what happens when they occur together.
#pragma once

#include "gui/event.h"

#include <vector>

namespace velmira::web {

/// Each value becomes the update that replaces any value by it.
template <class T>
gui::Event<gui::Update<T>> eventToConst(const gui::Event<T>& values)
{
    return values.map(
        [](const T& value) { return gui::Update<T>([value](const T&) { return value; }); });
}

/// The second update is applied first.
template <class T>
gui::Event<gui::Update<T>> unionCompose(const gui::Event<gui::Update<T>>& first,
                                        const gui::Event<gui::Update<T>>& second)
{
    const auto compose = [](const gui::Update<T>& f, const gui::Update<T>& g) {
        return gui::Update<T>([f, g](T value) { return f(g(std::move(value))); });
    };
    return unionWith(compose, first, second);
}

/// The last update is applied first.
template <class T>
gui::Event<gui::Update<T>> concatenateEvents(const std::vector<gui::Event<gui::Update<T>>>& events)
{
    gui::Event<gui::Update<T>> all;
    for (const auto& event : events)
        all = unionCompose(all, event);
    return all;
}

template <class T>
gui::Event<T> unionPreferFirst(const gui::Event<T>& first, const gui::Event<T>& second)
{
    return unionWith([](const T& value, const T&) { return value; }, first, second);
}

template <class T>
gui::Event<T> unionPreferSecond(const gui::Event<T>& first, const gui::Event<T>& second)
{
    return unionWith([](const T&, const T& value) { return value; }, first, second);
}

} // namespace velmira::web
