#include "picture/svg_document.h"

#include "platform/files.h"
#include "platform/stop.h"

#include <fmt/core.h>

#include <array>
#include <charconv>
#include <cmath>
#include <map>

namespace velmira::picture {
namespace {

/// Past this, the buffer goes to the file.
constexpr std::size_t bufferSize = std::size_t{1} << 16;

// Our ids begin so: as a letter, a hyphen, a letter and a number, they are of no form that an
// editor gives. Editors name the elements that a document leaves unnamed, such as "g12" for a
// group; were one of our ids the same, a reference to our element would land on theirs.
constexpr std::string_view idPrefix = "v-";

/// Each character that a number may end with.
bool endsNumber(char character)
{
    return (character >= '0' && character <= '9') || character == '.';
}

std::string colourText(Colour colour)
{
    const auto [red, green, blue] = colour;
    if (red % 17 == 0 && green % 17 == 0 && blue % 17 == 0)
        return fmt::format("#{:x}{:x}{:x}", red / 17, green / 17, blue / 17);
    return fmt::format("#{:02x}{:02x}{:02x}", red, green, blue);
}

/// The number to so many decimals, without the zeros that end its fraction.
std::string_view fixed(std::span<char> digits, double value, int decimals)
{
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                            std::chars_format::fixed, decimals);
    std::string_view text(digits.data(), end);
    if (text.contains('.')) {
        text.remove_suffix(text.size() - 1 - text.find_last_not_of('0'));
        if (text.ends_with('.'))
            text.remove_suffix(1);
    }
    return text == "-0" ? "0" : text;
}

/// The document, which the file takes from the start.
class SvgDocument final : public Canvas {
public:
    SvgDocument(platform::OutputFile& file, double width, double height,
                const std::stop_token& stop);

    /// Writes the end of the document and all that is still buffered.
    void finish();

    void shape(const Outline& outline, const std::optional<Fill>& fill,
               const std::optional<Stroke>& stroke) override;
    void text(const TextLine& line, const Transform& toCanvas, const Box& bounds,
              const Fill& fill) override;
    void clipped(const Outline& clip, const std::function<void()>& painting) override;
    void translucent(double opacity, const Box& ink,
                     const std::function<void()>& painting) override;

private:
    /// Far beyond the document, a shape only needs to keep its course across it. Pressed onto the
    /// edge of this box, its coordinates stay within bounds that thousandths of a point keep exact.
    Box nearby() const;
    bool isNear(const Box& box) const;

    /// The outline, its coordinates rounded to thousandths, or exact for a glyph's.
    void writePathData(const Outline& outline, bool isExact = false);
    /// Path data may run a number on into the next when its sign tells them apart.
    enum class Spacing { Blank, Tight };

    void writeNumber(double value, int decimals, Spacing spacing = Spacing::Blank);
    void writeExactNumber(double value, Spacing spacing = Spacing::Blank);
    void put(std::string_view number, Spacing spacing);
    void writeFill(const Fill& fill);

    /// Shapes in a row that are stroked alike share a group that says how.
    void strokeAs(const std::optional<Stroke>& stroke);

    /// The painting, in a group of the attributes if there are any.
    void group(const std::string& attributes, const std::function<void()>& painting);

    void writeSoonerOrLater();

    platform::OutputFile& file_;
    std::string buffer_;
    std::optional<Stroke> groupStroke_;                     // of the open group of shapes, if any
    std::map<std::pair<FontWeight, char32_t>, int> glyphs_; // by name: written so far, numbered
    int clips_ = 0;                                         // written so far
};

SvgDocument::SvgDocument(platform::OutputFile& file, double width, double height,
                         const std::stop_token& stop)
    : Canvas({{}, {width, height}}, false, stop),
      file_(file)
{
    buffer_ =
        R"(<?xml version="1.0" encoding="UTF-8"?>)"
        "\n"
        R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink")"
        R"( version="1.1" width=")";
    writeNumber(width, 3);
    buffer_ += R"(pt" height=")";
    writeNumber(height, 3);
    buffer_ += R"(pt" viewBox="0 0)";
    writeNumber(width, 3);
    writeNumber(height, 3);
    buffer_ += fmt::format(R"(" stroke-miterlimit="{}">)"
                           "\n",
                           mitreLimit);
}

void SvgDocument::finish()
{
    strokeAs(std::nullopt);
    buffer_ += "</svg>\n";
    file_.write(buffer_);
    buffer_.clear();
}

void SvgDocument::shape(const Outline& outline, const std::optional<Fill>& fill,
                        const std::optional<Stroke>& stroke)
{
    const Box bounds = boundsOf(outline);
    if ((!fill && !stroke) || bounds.isEmpty())
        return;
    if (!isNear(bounds))
        return shape(confined(outline, nearby()), fill, stroke);

    strokeAs(stroke);
    buffer_ += "<path";
    if (!fill)
        buffer_ += R"( fill="none")";
    else if (*fill != Fill{black})
        writeFill(*fill);
    buffer_ += R"( d=")";
    writePathData(outline);
    buffer_ += "\"/>\n";
    writeSoonerOrLater();
}

void SvgDocument::text(const TextLine& line, const Transform& toCanvas, const Box& bounds,
                       const Fill& fill)
{
    // Placed far away, letters are shapes that only need to keep their course across the document.
    if (bounds.isEmpty() || !isNear(bounds))
        return Canvas::text(line, toCanvas, bounds, fill);

    strokeAs(std::nullopt);
    std::vector<int> numbers; // of the line's glyphs
    bool isDefining = false;
    for (const Glyph* glyph : line.glyphs) {
        const auto [written, isNew] =
            glyphs_.try_emplace(glyph->name(), static_cast<int>(glyphs_.size()) + 1);
        numbers.push_back(written->second);
        if (!isNew)
            continue;
        buffer_ += std::exchange(isDefining, true) ? "" : "<defs>\n";
        buffer_ += fmt::format(R"(<path id="{}g{}" d=")", idPrefix, written->second);
        writePathData(glyph->outline, true);
        buffer_ += "\"/>\n";
        writeSoonerOrLater();
    }
    if (isDefining)
        buffer_ += "</defs>\n";

    // The letters are placed along the line in ems, as finely as the line's scale needs: not at all
    // for a line scaled to nothing, where the logarithm is minus infinity.
    const double scale = std::hypot(toCanvas.xAxis.x, toCanvas.xAxis.y);
    const double digits = std::ceil(std::log10(1000 * scale));
    const int decimals = digits > 0 ? static_cast<int>(std::min(digits, 17.0)) : 0;
    // Letters may overlap, so a translucent text is a group of opaque letters that is translucent
    // as a whole, as it is in pixels.
    buffer_ += "<g";
    if (fill.colour != black)
        writeFill({fill.colour});
    if (fill.opacity < 1)
        buffer_ += fmt::format(R"( opacity="{}")", fill.opacity);
    buffer_ += R"( transform="matrix()";
    for (const double coefficient :
         {toCanvas.xAxis.x, toCanvas.xAxis.y, toCanvas.yAxis.x, toCanvas.yAxis.y})
        writeExactNumber(coefficient);
    writeNumber(toCanvas.origin.x, 3);
    writeNumber(toCanvas.origin.y, 3);
    buffer_ += ")\">\n";
    for (const TextLine::Letter& letter : line.letters) {
        platform::throwIfStopped(stop());
        buffer_ += fmt::format(R"(<use xlink:href="#{}g{}" x=")", idPrefix, numbers[letter.glyph]);
        writeNumber(line.at(letter, {}).x, decimals);
        buffer_ += "\"/>\n";
        writeSoonerOrLater();
    }
    buffer_ += "</g>\n";
}

void SvgDocument::clipped(const Outline& clip, const std::function<void()>& painting)
{
    strokeAs(std::nullopt);
    buffer_ += fmt::format(R"(<defs><clipPath id="{}c{}"><path d=")", idPrefix, ++clips_);
    writePathData(isNear(boundsOf(clip)) ? clip : confined(clip, nearby()));
    buffer_ += "\"/></clipPath></defs>\n";
    group(fmt::format(" clip-path=\"url(#{}c{})\"", idPrefix, clips_), painting);
}

/// A document has no pixels to save, so the ink does not matter.
void SvgDocument::translucent(double opacity, const Box& /*ink*/,
                              const std::function<void()>& painting)
{
    strokeAs(std::nullopt);
    group(opacity < 1 ? fmt::format(R"( opacity="{}")", opacity) : "", painting);
}

Box SvgDocument::nearby() const
{
    return area().grown(8192);
}

bool SvgDocument::isNear(const Box& box) const
{
    return united(box, nearby()) == nearby();
}

void SvgDocument::writePathData(const Outline& outline, bool isExact)
{
    char command = 0;
    outline.forEachStep([&](Outline::Verb verb, std::span<const Point> points) {
        platform::throwIfStopped(stop()); // a path may be as long as a lap
        constexpr std::array letters{'M', 'L', 'C', 'Z'};
        const char letter = letters.at(static_cast<std::size_t>(verb));
        // Lines and curves in a row need their letter only once.
        if (letter != command || letter == 'M' || letter == 'Z')
            buffer_ += command = letter;
        for (const Point point : points) {
            for (const double coordinate : {point.x, point.y}) {
                if (isExact)
                    writeExactNumber(coordinate, Spacing::Tight);
                else
                    writeNumber(coordinate, 3, Spacing::Tight);
            }
        }
    });
}

void SvgDocument::writeNumber(double value, int decimals, Spacing spacing)
{
    std::array<char, 400> digits{};
    put(fixed(digits, value, decimals), spacing);
}

void SvgDocument::writeExactNumber(double value, Spacing spacing)
{
    std::array<char, 32> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    const std::string_view text(digits.data(), end);
    put(text == "-0" ? "0" : text, spacing);
}

void SvgDocument::put(std::string_view number, Spacing spacing)
{
    const bool isSignEnough = spacing == Spacing::Tight && number.starts_with('-');
    if (!buffer_.empty() && endsNumber(buffer_.back()) && !isSignEnough)
        buffer_ += ' ';
    buffer_ += number;
}

void SvgDocument::writeFill(const Fill& fill)
{
    buffer_ += fmt::format(R"( fill="{}")", colourText(fill.colour));
    if (fill.opacity < 1)
        buffer_ += fmt::format(R"( fill-opacity="{}")", fill.opacity);
}

void SvgDocument::strokeAs(const std::optional<Stroke>& stroke)
{
    if (stroke == groupStroke_)
        return;
    if (groupStroke_)
        buffer_ += "</g>\n";
    groupStroke_ = stroke;
    if (!stroke)
        return;
    buffer_ += fmt::format(R"(<g stroke="{}" stroke-width=")", colourText(stroke->colour));
    writeExactNumber(stroke->width);
    buffer_ += '"';
    if (stroke->cap != LineCap::Butt)
        buffer_ += stroke->cap == LineCap::Round ? R"( stroke-linecap="round")"
                                                 : R"( stroke-linecap="square")";
    if (stroke->join == LineJoin::Round)
        buffer_ += R"( stroke-linejoin="round")";
    buffer_ += ">\n";
}

void SvgDocument::group(const std::string& attributes, const std::function<void()>& painting)
{
    if (!attributes.empty())
        buffer_ += "<g" + attributes + ">\n";
    painting();
    strokeAs(std::nullopt);
    if (!attributes.empty())
        buffer_ += "</g>\n";
    writeSoonerOrLater();
}

void SvgDocument::writeSoonerOrLater()
{
    if (buffer_.size() >= bufferSize) {
        file_.write(buffer_);
        buffer_.clear();
    }
}

} // namespace

void writeSvgDocument(const platform::Folder& folder, const std::string& name, double width,
                      double height, const std::stop_token& stop,
                      const std::function<void(Canvas&)>& painting)
{
    platform::OutputFile file(folder, name);
    SvgDocument document(file, width, height, stop);
    painting(document);
    document.finish();
    platform::throwIfStopped(stop);
    file.commit();
}

} // namespace velmira::picture
