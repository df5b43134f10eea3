// Text laid out letter by letter, ready to be placed and painted.
#pragma once

#include "picture/outline.h"
#include "picture/style.h"
#include "platform/stop.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <stop_token>
#include <utility>
#include <vector>

namespace velmira::picture {

/// A letter's outline and spacing, with an em of 1 and y upwards, lowered to its baseline.
struct Glyph {
    FontWeight weight = FontWeight::Normal;
    char32_t code = 0;
    Outline outline;
    double bearing = 0;
    double advance = 0;

    /// Glyphs of the same name are alike, whichever typeface made them.
    std::pair<FontWeight, char32_t> name() const { return {weight, code}; }
};

/// One line of text laid out letter by letter, in ems with y upwards. The span from the first
/// bearing to the advance, and the band from the descent to the ascent, are both centred on the
/// origin. Long texts are walked a letter at a time, asking the token between letters.
struct TextLine {
    struct Letter {
        std::uint32_t glyph = 0; // among the line's glyphs
        double pen = 0;          // from the start of the line
    };

    /// Those of the letters, each once, in the order in which they first come. The typeface owns
    /// them, and must outlive the line.
    std::vector<const Glyph*> glyphs;
    std::vector<Letter> letters; // those with ink
    double centre = 0;           // from the start of the line

    const Outline& outlineOf(const Letter& letter) const { return glyphs[letter.glyph]->outline; }

    /// Where a point of a letter's glyph lies on the line.
    Point at(const Letter& letter, Point point) const
    {
        Point onLine = point + Vector{letter.pen, 0};
        onLine.x -= centre;
        return onLine;
    }

    /// The outlines of a hundred letters at a time, each point placed by the function, so that
    /// what takes them can be stopped between them.
    void forEachOutline(const auto& place, const std::stop_token& stop, const auto& take) const
    {
        constexpr std::size_t lettersAtOnce = 100;
        for (std::size_t first = 0; first < letters.size(); first += lettersAtOnce) {
            Outline part;
            for (const Letter& letter : std::span(letters).subspan(first).first(
                     std::min(lettersAtOnce, letters.size() - first))) {
                platform::throwIfStopped(stop);
                const Outline& outline = outlineOf(letter);
                part.verbs.insert(part.verbs.end(), outline.verbs.begin(), outline.verbs.end());
                for (const Point point : outline.points)
                    part.points.push_back(place(at(letter, point)));
            }
            take(part);
        }
    }

    /// The box around all the outlines, without making them.
    Box bounds(const auto& place, const std::stop_token& stop) const
    {
        Box box;
        for (const Letter& letter : letters) {
            platform::throwIfStopped(stop);
            for (const Point point : outlineOf(letter).points) {
                const Point placed = place(at(letter, point));
                if (!std::isfinite(placed.x) || !std::isfinite(placed.y))
                    return {};
                box = united(box, {placed, placed});
            }
        }
        return box;
    }
};

} // namespace velmira::picture
