// Events, which occur with a value now and then, and behaviours, which have a value at all times.
//
// Each stimulus from outside makes one step. Events that occur in the same step are simultaneous.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace velmira::gui {

using Step = std::uint64_t;

/// The value of an event that has nothing to tell but that it occurred.
using Unit = std::monostate;

template <class T>
using Update = std::function<T(T)>;

/// A shared handle; by default the event that never occurs.
template <class T>
class Event {
public:
    using Value = T;
    using Rule = std::function<std::optional<T>(Step)>;

    Event() = default;
    explicit Event(Rule rule) { state_->rule = std::move(rule); }

    /// The occurrence in a step. It is worked out once, however many ask.
    const std::optional<T>& in(Step step) const
    {
        if (std::exchange(state_->step, step) != step)
            state_->occurrence = state_->rule ? state_->rule(step) : std::nullopt;
        return state_->occurrence;
    }

    /// The function may have effects, but must trigger nothing.
    auto map(auto function) const
    {
        using Result = std::decay_t<decltype(function(std::declval<const T&>()))>;
        return Event<Result>(
            [*this, function = std::move(function)](Step step) -> std::optional<Result> {
                if (const std::optional<T>& occurrence = in(step))
                    return std::optional<Result>(std::in_place, function(*occurrence));
                return std::nullopt;
            });
    }

    template <class Constant>
    Event<Constant> mapTo(const Constant& value) const
    {
        return map([value](const T&) { return value; });
    }

private:
    friend class Network;

    struct State {
        Rule rule;
        Step step = 0;
        std::optional<T> occurrence;
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

template <class T>
Event<T> keepPresent(const Event<std::optional<T>>& event)
{
    return Event<T>([event](Step step) { return event.in(step).value_or(std::nullopt); });
}

/// Occurs when either does; when both do, with combine(first value, second value).
template <class T>
Event<T> unionWith(auto combine, const Event<T>& first, const Event<T>& second)
{
    return Event<T>([=](Step step) -> std::optional<T> {
        const std::optional<T>& a = first.in(step);
        const std::optional<T>& b = second.in(step);
        if (a && b)
            return combine(*a, *b);
        return a ? a : b;
    });
}

template <class T>
struct Behaviour {
    std::function<T()> current;
    Event<Unit> changes; // at every update, even to an equal value

    /// Carries the value from before the changes of the same step.
    template <class Any>
    Event<T> sampledAt(const Event<Any>& event) const
    {
        return event.map([read = current](const Any&) { return read(); });
    }
};

/// The behaviour whose value is the function of the others' values.
template <class... T>
auto combined(auto function, const Behaviour<T>&... parts)
{
    const Event<Unit> changes([=](Step step) {
        return (parts.changes.in(step) || ...) ? std::optional(Unit{}) : std::nullopt;
    });
    return Behaviour<decltype(function(parts.current()...))>{
        [function = std::move(function), parts...] { return function(parts.current()...); },
        changes};
}

} // namespace velmira::gui
