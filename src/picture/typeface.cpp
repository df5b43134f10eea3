#include "picture/typeface.h"

#include "platform/stop.h"
#include "text/unicode.h"

#include <cairo.h>

#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace velmira::picture {
namespace {

/// Cairo would refuse the whole text for one of these.
char32_t askable(char32_t code)
{
    const bool isNoncharacter = (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE;
    return code == 0 || isNoncharacter ? text::replacementCharacter : code;
}

/// Cairo's fonts on Windows measure and outline on one device context for the whole process, which
/// two threads at once would leave with each other's font selected. So every use of a font, from
/// selecting it to destroying the context that holds it, is one thread's at a time.
std::mutex& fontMutex()
{
    static std::mutex mutex;
    return mutex;
}

/// A context that draws nowhere, with the face selected; the font is this thread's meanwhile.
class Scratch {
public:
    Scratch(FontWeight weight, int side)
    {
        cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_A1, side, side);
        context_.reset(cairo_create(surface));
        cairo_surface_destroy(surface);
        cairo_select_font_face(get(), "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                               weight == FontWeight::Bold ? CAIRO_FONT_WEIGHT_BOLD
                                                          : CAIRO_FONT_WEIGHT_NORMAL);
    }

    cairo_t* get() const { return context_.get(); }

    void useUnhintedSize(double size) const
    {
        cairo_font_options_t* const options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(get(), options);
        cairo_font_options_destroy(options);
        cairo_set_font_size(get(), size);
    }

    std::pair<cairo_font_extents_t, cairo_text_extents_t> extents(const std::string& text) const
    {
        std::pair<cairo_font_extents_t, cairo_text_extents_t> result{};
        cairo_font_extents(get(), &result.first);
        cairo_text_extents(get(), text.c_str(), &result.second);
        check(cairo_status(get()));
        return result;
    }

    Outline outline(const std::string& text, const Transform& transform) const
    {
        cairo_text_path(get(), text.c_str());
        const std::unique_ptr<cairo_path_t, decltype(&cairo_path_destroy)> path(
            cairo_copy_path(get()), &cairo_path_destroy);
        check(path->status);

        Outline result;
        for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
            const auto point = [&](int k) {
                return transform({path->data[i + k].point.x, path->data[i + k].point.y});
            };
            using enum Outline::Verb;
            switch (path->data[i].header.type) {
            case CAIRO_PATH_MOVE_TO: result.add(Move, {point(1)}); break;
            case CAIRO_PATH_LINE_TO: result.add(Line, {point(1)}); break;
            case CAIRO_PATH_CURVE_TO: result.add(Curve, {point(1), point(2), point(3)}); break;
            case CAIRO_PATH_CLOSE_PATH: result.add(Close, {}); break;
            }
        }
        // Cairo ends on a move to where the next text would go, which is no ink.
        while (!result.verbs.empty() && result.verbs.back() == Outline::Verb::Move) {
            result.verbs.pop_back();
            result.points.pop_back();
        }
        return result;
    }

private:
    static void check(cairo_status_t status)
    {
        if (status != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(std::string("The font cannot be used: ")
                                     + cairo_status_to_string(status));
    }

    std::scoped_lock<std::mutex> fontLock_{fontMutex()}; // first, so that it is released last
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context_{nullptr, &cairo_destroy};
};

} // namespace

TextMetrics measureText(std::string_view text, FontWeight weight)
{
    std::u32string characters = text::decodeUtf8(text);
    std::ranges::transform(characters, characters.begin(), askable);
    const auto [font, ink] = Scratch(weight, 0).extents(text::encodeUtf8(characters));
    return {font.height, ink.height, ink.x_advance};
}

TextLine Typeface::centredLine(std::string_view text, FontWeight weight,
                               const std::stop_token& stop)
{
    TextLine line;
    // The glyph of each character so far, and its number among the line's if it has ink.
    std::map<char32_t, std::pair<const Glyph*, std::uint32_t>> met;
    std::optional<double> firstBearing;
    double pen = 0;
    for (const char32_t code : text::decodeUtf8(text)) {
        platform::throwIfStopped(stop);
        const auto [place, isNew] = met.try_emplace(askable(code));
        auto& [next, number] = place->second;
        if (isNew) {
            next = &glyph(weight, place->first);
            number = static_cast<std::uint32_t>(line.glyphs.size());
            if (!next->outline.points.empty())
                line.glyphs.push_back(next);
        }
        if (!next->outline.points.empty()) {
            firstBearing = firstBearing.value_or(pen + next->bearing);
            line.letters.push_back({number, pen});
        }
        pen += next->advance;
    }
    line.centre = (firstBearing.value_or(0) + pen) / 2;
    return line;
}

const Glyph& Typeface::glyph(FontWeight weight, char32_t code)
{
    if (const auto known = glyphs_.find({weight, code}); known != glyphs_.end())
        return known->second;

    constexpr double size = 512;      // at which cairo's fixed-point coordinates lose nothing
    const Scratch scratch(weight, 1); // a surface without pixels would give no outlines
    scratch.useUnhintedSize(size);
    const std::string character = text::encodeUtf8({&code, 1});
    const auto [font, ink] = scratch.extents(character);
    const Transform toEm =
        scaling(1 / size, -1 / size) * translation({0, (font.ascent - font.descent) / 2});
    return glyphs_[{weight, code}] = {weight, code, scratch.outline(character, toEm),
                                      ink.x_bearing / size, ink.x_advance / size};
}

} // namespace velmira::picture
