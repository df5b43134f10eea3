/*
 * Plays events through the network and messages through a window, then compares what handlers
 * noted down. A window test attaches a handler to the control, gives crank a list of messages in
 * place of a page, and checks seen and errors afterwards.
 */
#include "platform/stop.h"
#include "support/hand_cranked.h"

#include <gtest/gtest.h>

namespace velmira::gui {
namespace {

using support::Texts;

TEST(Network, SamplesOldValuesButRunsHandlersOnNewOnes)
{
    Network network;
    const auto [numbers, fire] = network.newEvent<int>();
    const auto [echo, fireEcho] = network.newEvent<Unit>();
    int mappings = 0;
    const Event<int> counted = numbers.map([&](int n) { return ++mappings, n; });

    std::vector<int> seen;
    const auto see = [&](int n) { seen.push_back(n); };
    network.on(counted, [&](int) {
        network.later([&] { see(-1); });
        fireEcho({});
    });
    // doubled starts at 2, from the held 1. fire(5) samples it for numbers before the hold
    // changes, which gives 2, yet the echo fired by the first handler finds the hold at 5 and is
    // handled at once, so 10 comes first. What later was given runs last.
    const Behaviour<int> doubled = combined([](int n) { return 2 * n; }, network.hold(1, counted));
    network.on(doubled.sampledAt(numbers), see);
    network.on(doubled.sampledAt(echo), see);

    fire(5);
    EXPECT_EQ(seen, (std::vector{10, 2, -1}));
    EXPECT_EQ(mappings, 1);
}

TEST(JavaScript, NoTextBecomesCodeOrAPlaceholder)
{
    // The %2 inside the first text must stay as it is, and so must %4, which has no argument.
    EXPECT_EQ(js("f(%1, %2, %3) % %4", "%2\"\\\n\u2028\xFF", -3, Texts{"a", "%1"}).code,
              R"(f("%2\"\\\n\u2028\ufffd", -3, ["a","%1"]) % %4)");
}

struct Windows : testing::Test, support::HandCranked {
    Element control{window, "input"};
    Texts seen;
};

TEST_F(Windows, KeepEventsThatArriveDuringACallForAfterwards)
{
    // The call for "ask" must pass over "second" to reach its result, and "second" is handled only
    // once that handler has returned.
    window.network().on(control.valueChange(), [&](const std::string& text) {
        seen.push_back(text == "ask" ? window.call(js("1 + 1")) : text);
    });
    crank(
        {"event 1 value\nask", "event 1 value\nsecond\nline", "result\n2", "event 1 value\nthird"});
    EXPECT_EQ(seen, (Texts{"2", "second\nline", "third"}));
}

TEST_F(Windows, OutliveFaultyMessagesAndFailingHandlers)
{
    window.network().on(control.on("click"), [&](Unit) { seen.push_back(window.call(js("x"))); });
    // The first four messages ask nothing of the handler and raise no error. The click that ends
    // without a line break still counts and gets "fine"; the last one finds no message left to
    // answer it.
    crank({"", "nonsense", "event 99 click\n", "result\nunasked", "event 1 click\n", "error\nno x",
           "event 1 click", "result\nfine", "event 1 click\n"});
    EXPECT_EQ(seen, Texts{"fine"});
    EXPECT_EQ(errors, (Texts{"The page could not answer: no x", "The page does not answer."}));
}

TEST_F(Windows, EndTheirHandlingSilentlyOnceWorkStopsBecauseThePageHasGone)
{
    window.network().on(control.valueChange(), [&](const std::string& text) {
        seen.push_back(text);
        platform::throwIfStopped(window.pageGone());
    });
    crank({"event 1 value\nfirst"});
    pageGoes.request_stop();
    // The handler notes "second" before it throws; "third" no longer reaches it.
    crank({"event 1 value\nsecond", "event 1 value\nthird"});
    EXPECT_EQ(seen, (Texts{"first", "second"}));
    EXPECT_EQ(errors, Texts{});
}

TEST_F(Windows, ReportNoSelectionAsAbsent)
{
    const auto selection = window.network().hold(std::optional(0), control.selectionChange());
    for (const auto& [text, index] : {std::pair{"2", std::optional(2)}, {"-1", {}}, {"x", {}}}) {
        crank({std::string("event 1 selectedIndex\n") + text});
        EXPECT_EQ(selection.current(), index);
    }
}

} // namespace
} // namespace velmira::gui
