/*
 * Runs each step in two passes, collecting the actions and then performing them, and empties the
 * queue when the outermost action is over.
 */
#include "gui/network.h"

namespace velmira::gui {

void Network::perform(const Action& action)
{
    if (std::exchange(isPerforming_, true))
        return action();

    // Resets the flag even after an exception, or every later call would count as nested and leave
    // the queue alone.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } const reset{isPerforming_};

    action();
    while (!later_.empty()) {
        const Action next = std::move(later_.front());
        later_.pop_front();
        next();
    }
}

void Network::propagate(Step step)
{
    // Everything is looked at before anything changes, so all samples see the old values.
    std::vector<Action> actions;
    for (const std::vector<Observer>* observers : {&latches_, &handlers_}) {
        for (const Observer& observe : *observers) {
            if (Action action = observe(step))
                actions.push_back(std::move(action));
        }
    }
    perform([&] {
        for (const Action& action : actions)
            action();
    });
}

} // namespace velmira::gui
