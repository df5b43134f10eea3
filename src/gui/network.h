// What makes events happen: it starts the steps, keeps the behaviours and runs the handlers.
#pragma once

#include "gui/event.h"

#include <deque>
#include <vector>

namespace velmira::gui {

template <class T>
struct Source {
    Event<T> event;
    std::function<void(T)> trigger;
};

/// Within a step, every behaviour takes its new value before any handler runs. A trigger within a
/// handler makes a step of its own, at once. A network belongs to one thread.
class Network {
public:
    using Action = std::function<void()>;

    Network() = default;
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    template <class T>
    Source<T> newEvent()
    {
        const Event<T> event;
        return {event, [this, event](T value) {
                    event.state_->step = ++lastStep_;
                    event.state_->occurrence = std::move(value);
                    propagate(lastStep_);
                }};
    }

    template <class T>
    Behaviour<T> accumulate(T initial, const Event<Update<T>>& updates)
    {
        const auto value = std::make_shared<T>(std::move(initial));
        latches_.push_back(observer(updates, [value](const Update<T>& f) { *value = f(*value); }));
        return {[value] { return *value; }, updates.mapTo(Unit{})};
    }

    template <class T>
    Behaviour<T> hold(T initial, const Event<T>& values)
    {
        const auto value = std::make_shared<T>(std::move(initial));
        latches_.push_back(observer(values, [value](const T& next) { *value = next; }));
        return {[value] { return *value; }, values.mapTo(Unit{})};
    }

    /// Takes effect at once, and for good.
    template <class T>
    void on(const Event<T>& event, auto handler)
    {
        handlers_.push_back(observer(event, std::move(handler)));
    }

    /// Queues an action for when the current step or set-up is over.
    void later(Action action) { later_.push_back(std::move(action)); }

    /// Runs an action, and then whatever has been queued, unless this is within another action.
    void perform(const Action& action);

private:
    /// Looks at a step and gives what is to be done about it, if anything.
    using Observer = std::function<Action(Step)>;

    template <class T>
    static Observer observer(const Event<T>& event, auto reaction)
    {
        return
            [event, shared = std::make_shared<decltype(reaction)>(std::move(reaction))](Step step) {
                const std::optional<T>& occurrence = event.in(step);
                return occurrence ? Action([shared, value = *occurrence] { (*shared)(value); })
                                  : Action();
            };
    }

    void propagate(Step step);

    Step lastStep_ = 0;
    bool isPerforming_ = false;
    std::vector<Observer> latches_;
    std::vector<Observer> handlers_;
    std::deque<Action> later_;
};

} // namespace velmira::gui
