/*
 * Tests the widgets without a browser. The fixture's crank hands prepared messages to the window,
 * such as an event with its value or the result of a question, and returns the statements sent to
 * the page. A test can so compare both the values held inside and what the page was told, at a
 * moment it chooses itself.
 */
#include "support/hand_cranked.h"
#include "web/draw_map.h"
#include "web/style_inputs.h"
#include "web/widgets/autocomplete.h"
#include "web/widgets/bounded_input.h"
#include "web/widgets/notifications.h"

#include <gmock/gmock.h>

namespace velmira::web {
namespace {

using support::Texts;

struct Widgets : testing::Test, support::HandCranked {
    gui::Network& network = window.network();
};

TEST_F(Widgets, CombinatorsDecideBetweenSimultaneousEvents)
{
    const auto [ticks, tick] = network.newEvent<Unit>();
    const auto adds = ticks.mapTo(Update<int>([](int n) { return n + 1; }));
    const auto doubles = ticks.mapTo(Update<int>([](int n) { return 2 * n; }));
    // Each value starts at 5 and sees one tick, on which both events fire. Concatenation applies
    // the last listed first, 2 * 5 + 1 = 11; an empty list leaves 5; preferring the first gives 6
    // and the second 10. In the last row the second event does not occur, so the first one's 0
    // counts.
    const std::array values{
        network.accumulate(5, concatenateEvents<int>({adds, doubles})),
        network.accumulate(5, concatenateEvents<int>({})),
        network.accumulate(5, unionPreferFirst(adds, doubles)),
        network.accumulate(5, unionPreferSecond(adds, doubles)),
        network.accumulate(5, unionPreferSecond(eventToConst(ticks.mapTo(0)), {}))};
    tick({});
    for (std::size_t i = 0; const int expected : {11, 5, 6, 10, 0})
        EXPECT_EQ(values.at(i++).current(), expected);
}

Texts shows(const std::string& text)
{
    return {"$(gui.elements[1]).val(\"" + text + "\")"};
}

TEST_F(Widgets, ABoundedInputFollowsTheTypingAndTidiesUpOnLeaving)
{
    const auto value = typedBoundedValue(0.2, boundedInput(window, 0.1, 0.5));
    EXPECT_THAT(crank(), testing::IsSupersetOf(
                             {shows("0.2").front(),
                              std::string(R"x($(gui.elements[2]).text(" (0.1 - 0.5)"))x")}));

    // The cases build on one another: abc and the empty text are not numbers, so the value from
    // the case before stays. 9 is cut to the upper bound, and -1e999, beyond the range of a
    // double, to the lower.
    const std::tuple<const char*, double, const char*> edits[] = {{" 0.30 ", 0.3, "0.3"},
                                                                  {"abc", 0.3, "0.3"},
                                                                  {"9", 0.5, "0.5"},
                                                                  {"", 0.5, "0.5"},
                                                                  {"-1e999", 0.1, "0.1"}};
    for (const auto& [typed, number, tidied] : edits) {
        // While the box has the focus the value changes but nothing is written into the box, so
        // the typing is not disturbed. Leaving it writes the tidied text.
        EXPECT_EQ(crank({"event 1 focus\n", std::string("event 1 value\n") + typed}), Texts{});
        EXPECT_EQ(value.current(), number);
        EXPECT_EQ(crank({"event 1 blur\n"}), shows(tidied));
    }
}

TEST_F(Widgets, ASettingShowsInAFocusedBoxOnlyIfItRefreshes)
{
    const BoundedInput<int> input = boundedInput(window, 0, 29);
    const auto [settings, set] = network.newEvent<int>();
    const auto value = boundedValue(0, eventToConst(settings), input);
    crank({"event 1 focus\n"});

    set(7);
    // 5.0 does not read as an int, so the setting 7 stands, and the focused box is not told of it.
    // After refreshOn, the setting 40 is written despite the focus, cut to 29.
    EXPECT_EQ(crank({"event 1 value\n5.0"}), Texts{});
    EXPECT_EQ(value.current(), 7);

    refreshOn(input, settings);
    set(40);
    EXPECT_EQ(crank(), shows("29"));
}

TEST_F(Widgets, SendTheirLibrariesStatements)
{
    const Element input = Element::body(window);
    alertifyLogWithKind(window, "a\"b", CustomLog("k"), -5);
    alertifyError(window, "e");
    autocompleteSource.set(makeAutocomplete(input), {});
    setAutocompleteSource.set(input, {{"l", "v"}});
    setAutocompleteMinLength.set(input, 0);
    EXPECT_EQ(
        crank(),
        (Texts{
            R"(alertify.log("a\"b", "k", -5);)", R"(alertify.error("e");)",
            "$(gui.elements[0]).autocomplete();",
            R"($(gui.elements[0]).autocomplete("option", "source", []);)",
            R"($(gui.elements[0]).autocomplete("option", "source", [{"label":"l","value":"v"}]);)",
            R"($(gui.elements[0]).autocomplete("option", "minLength", 0);)"}));
    // At precedence 11 a constructor with an argument is put in brackets and a bare one is not.
    EXPECT_EQ(text::showPrec(11, CustomLog("k")) + text::showPrec(11, ErrorLog),
              "(CustomLog \"k\")ErrorLog");
}

TEST_F(Widgets, ALoaderAddsItsStyleSheetsOnceItsScriptHasRun)
{
    using testing::HasSubstr;
    // No answer is waiting, so loading throws after asking for the script, and the style sheets
    // must not follow. The null result queued below stands for a script that has run.
    EXPECT_THROW(loadAlertify(window, "/js/"), std::runtime_error);
    EXPECT_THAT(crank(), testing::ElementsAre(
                             HasSubstr("xhrObj.open('GET', '/js/alertify.min.js', false);")));

    incoming = {"result\nnull"};
    loadAlertify(window, "");
    EXPECT_THAT(crank(), testing::Contains(HasSubstr("\"/static/css/alertify.default.css\"")));
}

TEST_F(Widgets, AClickDropsTheElementPicturesOnlyAfterAChangeOfStyle)
{
    const auto [clicks, click] = network.newEvent<Unit>();
    RenderingParameters parameters;
    const RenderingState state =
        drawing::updateElementCache({}, {}, drawing::updateTerrainCache({}, {}, {}));
    std::vector<std::size_t> cached;
    network.on(drawRequests(network, clicks, {[&] { return parameters; }}, {[&] { return state; }}),
               [&](const DrawRequest& request) {
                   // The state offered at each click holds one element picture. The first click
                   // has no earlier style to differ from and keeps it; 0.3 drops it, the second
                   // 0.3 keeps it, and the return to 0.2 drops it again. The terrain picture
                   // survives all four.
                   cached.push_back(request.state.elementPictureCache.size());
                   EXPECT_EQ(request.state.terrainPictureCache.size(), 1);
               });
    for (const double roadWidth : {0.2, 0.3, 0.3, 0.2}) {
        parameters.roadWidth = roadWidth;
        click({});
    }
    EXPECT_THAT(cached, testing::ElementsAre(1, 0, 1, 0));
}

TEST_F(Widgets, ADrawWhosePageHasGoneShowsAndLogsNothing)
{
    const Element button(window, "button");
    const RunContext run{button,
                         Element(window, "input"),
                         Element(window, "textarea"),
                         Element(window, "textarea"),
                         resultView(window),
                         logArea(window, button.on("click")),
                         [](const RenderingState&) { ADD_FAILURE() << "a state was kept"; }};
    network.on(button.on("click"), [&](Unit) {
        const RenderingParameters parameters{.basePath = support::examplePath("")};
        drawMapHandler(run, {parameters, {}});
    });
    crank();
    // The page is marked as gone before the click, so the handler starts with the stop already
    // requested. The three results answer its questions for the track, the annotations and the
    // flipbook; the run should then end without a failure shown, an error or a kept state.
    pageGoes.request_stop();
    const Texts sent =
        crank({"event 1 click\n", "result\nLAKESIDE.TRK", "result\nCar @1 1", "result\n"});
    EXPECT_THAT(sent, testing::Not(testing::Contains(testing::HasSubstr("failure.png"))));
    EXPECT_THAT(sent, testing::Not(testing::Contains(testing::HasSubstr("stop"))));
    EXPECT_EQ(errors, Texts{});
}

TEST(Presets, AreRoundedToEven)
{
    EXPECT_EQ(roundTo(3, presetParameters(3).bridgeHeight), 0.267);
    // 0.0025 lies halfway between 0.002 and 0.003, and the even last digit wins; rounding halves
    // up would give 0.003.
    EXPECT_EQ(roundTo(3, 0.0025), 0.002);
    EXPECT_EQ(support::errorOf([] { presetParameters({}); }), "Unknown preset.");
}

} // namespace
} // namespace velmira::web
