#include "picture/typeface.h"

#include "platform/stop.h"
#include "text/unicode.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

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

/// What one glyph of a text at size 10 adds to cairo's measure of the text, as cairo keeps it.
struct GlyphMeasure {
    double stepX = 0; // to where the text's next glyph goes
    double stepY = 0;
    bool hasInk = false;
    double top = 0; // of the ink, from where the glyph goes, y downwards
    double inkHeight = 0;
    double advance = 0; // the text's, from where the glyph goes, if it ends with this glyph
};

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

    double fontHeight() const
    {
        cairo_font_extents_t font{};
        cairo_font_extents(get(), &font);
        check(cairo_status(get()));
        return font.height;
    }

    /// The glyphs that the character is in a text, each measured as cairo measures a text.
    std::vector<GlyphMeasure> glyphsOf(const std::string& character) const
    {
        cairo_scaled_font_t* const font = cairo_get_scaled_font(get());
        // Twice, since cairo gives no step to the glyphs of a text of one character.
        const std::string twice = character + character;
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        check(cairo_scaled_font_text_to_glyphs(font, 0, 0, twice.c_str(),
                                               static_cast<int>(twice.size()), &glyphs, &count,
                                               nullptr, nullptr, nullptr));
        const std::unique_ptr<cairo_glyph_t, decltype(&cairo_glyph_free)> owner(glyphs,
                                                                                &cairo_glyph_free);
        std::vector<GlyphMeasure> result;
        for (int i = 0; i < count / 2; ++i) {
            cairo_glyph_t glyph{glyphs[i].index, 0, 0};
            cairo_text_extents_t atOrigin{};
            cairo_scaled_font_glyph_extents(font, &glyph, 1, &atOrigin);
            // Cairo keeps a glyph's ink as its corner and size, but gives the ink of a text as the
            // difference of its sides, which is that size itself only with the corner at 0.
            glyph.x = -atOrigin.x_bearing;
            glyph.y = -atOrigin.y_bearing;
            cairo_text_extents_t inkAtOrigin{};
            cairo_scaled_font_glyph_extents(font, &glyph, 1, &inkAtOrigin);
            result.push_back({.stepX = glyphs[i + 1].x - glyphs[i].x,
                              .stepY = glyphs[i + 1].y - glyphs[i].y,
                              .hasInk = inkAtOrigin.width != 0,
                              .top = atOrigin.y_bearing,
                              .inkHeight = inkAtOrigin.height,
                              .advance = atOrigin.x_advance});
        }
        check(cairo_scaled_font_status(font));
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

/// What a weight's font at size 10 has said of each character. The answers are the same in every
/// thread, so they are kept once for the whole process: a text takes the font, which one thread at
/// a time may use, only for a character new to the process. (Kept for each thread instead, they
/// would go as the thread ends, which on Windows may come after the allocator has let go of that
/// thread's memory.)
class FontMeasures {
public:
    explicit FontMeasures(FontWeight weight)
        : weight_(weight),
          height_(Scratch(weight, 0).fontHeight())
    {}

    TextMetrics measure(std::string_view text)
    {
        {
            const std::shared_lock lock(mutex_);
            if (const auto known = measured(text))
                return *known;
        }
        // Should another fill the store meanwhile and empty it, this asks again.
        for (;;) {
            Characters learnt = newCharactersOf(text);
            const std::unique_lock lock(mutex_);
            // So that no text, however varied, makes the program hold much.
            constexpr std::size_t mostCharacters = 10'000;
            if (characters_.size() + learnt.size() > mostCharacters)
                characters_.clear();
            characters_.merge(learnt);
            if (const auto known = measured(text))
                return *known;
        }
    }

private:
    using Characters = std::unordered_map<char32_t, std::vector<GlyphMeasure>>;

    /// As cairo measures a text: each glyph goes where the steps of those before it end, the ink
    /// is the band around that of each glyph that has any, and the advance is the last glyph's,
    /// from where that goes. None while a character is new.
    std::optional<TextMetrics> measured(std::string_view text) const
    {
        double x = 0;
        double y = 0;
        std::optional<std::pair<double, double>> ink; // from its top to its bottom
        double advance = 0;
        while (!text.empty()) {
            const auto [code, length] = text::firstCharacter(text);
            text.remove_prefix(length);
            const auto known = characters_.find(askable(code));
            if (known == characters_.end())
                return std::nullopt;
            for (const GlyphMeasure& glyph : known->second) {
                if (glyph.hasInk) {
                    const double top = glyph.top + y;
                    const double bottom = top + glyph.inkHeight;
                    ink = ink ? std::pair{std::min(ink->first, top), std::max(ink->second, bottom)}
                              : std::pair{top, bottom};
                }
                advance = x + glyph.advance;
                x += glyph.stepX;
                y += glyph.stepY;
            }
        }
        return TextMetrics{height_, ink ? ink->second - ink->first : 0, advance};
    }

    /// What the font says of the characters that the store does not hold.
    Characters newCharactersOf(std::string_view text)
    {
        Characters learnt;
        for (char32_t code : text::decodeUtf8(text)) {
            code = askable(code);
            const bool isKnown = [&] {
                const std::shared_lock lock(mutex_);
                return characters_.contains(code);
            }();
            if (!isKnown && !learnt.contains(code))
                learnt[code] = Scratch(weight_, 0).glyphsOf(text::encodeUtf8({&code, 1}));
        }
        return learnt;
    }

    FontWeight weight_;
    double height_;
    std::shared_mutex mutex_;
    Characters characters_;
};

FontMeasures& measuresOf(FontWeight weight)
{
    static std::array measures{FontMeasures(FontWeight::Normal), FontMeasures(FontWeight::Bold)};
    return measures.at(static_cast<std::size_t>(weight));
}

} // namespace

TextMetrics measureText(std::string_view text, FontWeight weight)
{
    return measuresOf(weight).measure(text);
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
