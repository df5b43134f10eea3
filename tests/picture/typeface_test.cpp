/*
 * Holds measureText to the exact figures that cairo gives for the same text, in both weights, on a
 * first and a repeated call, and from several threads at once. Each sample carries the text to
 * measure and the form in which cairo is asked about it.
 */
#include "picture/typeface.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace velmira::picture {
namespace {

using namespace std::string_literals;

/// Cairo's own measure of the whole text, on the kind of context that measureText describes.
TextMetrics measuredByCairo(const std::string& text, FontWeight weight)
{
    // Nothing is drawn, so a surface without pixels is enough to make a context for measuring.
    cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_A1, 0, 0);
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface),
                                                                     &cairo_destroy);
    // The context holds a reference of its own, so the surface lives until the context is
    // destroyed.
    cairo_surface_destroy(surface);
    cairo_select_font_face(context.get(), "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           weight == FontWeight::Bold ? CAIRO_FONT_WEIGHT_BOLD
                                                      : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_font_extents_t font{};
    cairo_text_extents_t ink{};
    cairo_font_extents(context.get(), &font);
    cairo_text_extents(context.get(), text.c_str(), &ink);
    // Cairo records a failure in the context instead of returning it. Without this check, a
    // refused text would pass as one with measures of zero.
    EXPECT_EQ(cairo_status(context.get()), CAIRO_STATUS_SUCCESS) << text;
    return {font.height, ink.height, ink.x_advance};
}

// The two differ only for the sample with a NUL and a noncharacter. c_str would end at the NUL, so
// cairo is given U+FFFD in both places.
struct Measured {
    std::string text;
    std::string asCairoSees;
};

/// Glyphs with and without ink, above the baseline alone and across it, of two bytes to four, a
/// character that cairo would refuse, and a text longer than those that cairo measures another way.
const std::vector<Measured> texts{
    {"", ""},
    {"  ", "  "},
    {" .", " ."},
    {"\u00b0 '", "\u00b0 '"},
    {"1:23.45", "1:23.45"},
    {"Hello, world", "Hello, world"},
    {"gy\u00b0", "gy\u00b0"},
    {"\u25a0", "\u25a0"},
    {"Pipe \u03a9\u03bc\u03ad\u03b3\u03b1", "Pipe \u03a9\u03bc\u03ad\u03b3\u03b1"},
    {"\u65e5\u672c \u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627",
     "\u65e5\u672c \u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627"},
    {"\U0001F3C1 e\u0301 \U0001D400\u200b\u00ad", "\U0001F3C1 e\u0301 \U0001D400\u200b\u00ad"},
    {"a\0b\uFDD0"s, "a\uFFFDb\uFFFD"},
    {"A caption of more than sixteen letters, 0123456789 fi fl",
     "A caption of more than sixteen letters, 0123456789 fi fl"},
};

void expectAsCairo(const TextMetrics& measured, const TextMetrics& expected, std::string_view text)
{
    // The numbers must be equal to the last bit, not merely near.
    EXPECT_EQ(measured.fontHeight, expected.fontHeight) << text;
    EXPECT_EQ(measured.inkHeight, expected.inkHeight) << text;
    EXPECT_EQ(measured.advance, expected.advance) << text;
}

TEST(MeasureText, GivesExactlyCairosMeasureOfTheWholeText)
{
    for (const FontWeight weight : {FontWeight::Normal, FontWeight::Bold})
        for (int time = 0; time < 2; ++time) // the second from what is kept
            for (const auto& [text, asCairoSees] : texts)
                expectAsCairo(measureText(text, weight), measuredByCairo(asCairoSees, weight),
                              text);
}

TEST(MeasureText, GivesTheSameInThreadsAtOnce)
{
    // All is measured before any thread starts, so the threads only read it.
    std::vector<TextMetrics> expected;
    for (const auto& [text, asCairoSees] : texts)
        expected.push_back(measuredByCairo(asCairoSees, FontWeight::Bold));
    // Declared after expected and therefore destroyed first: the threads are joined while the
    // values they read still exist.
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < 4; ++thread)
        threads.emplace_back([&] {
            for (int time = 0; time < 50; ++time)
                for (std::size_t i = 0; i < texts.size(); ++i)
                    expectAsCairo(measureText(texts[i].text, FontWeight::Bold), expected[i],
                                  texts[i].text);
        });
}

} // namespace
} // namespace velmira::picture
