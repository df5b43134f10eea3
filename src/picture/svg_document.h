// SVG documents, written into their file as they are painted: nothing is recorded, and the
// document is never held whole.
#pragma once

#include "picture/canvas.h"
#include "platform/files.h"

#include <map>
#include <string>

namespace velmira::picture {

/// An SVG 1.1 document as wide and high as given in points, with a unit of its canvas to the point.
/// Coordinates are written to the nearest thousandth of a point, and each letter's outline once,
/// then placed wherever it recurs; letters are told apart by their glyphs' addresses, so their
/// typefaces must last as long as the document. The same painting gives the same bytes.
class SvgDocument final : public Canvas {
public:
    /// The file takes the document from here on.
    SvgDocument(platform::OutputFile& file, double width, double height);

    /// Writes the end of the document and all that is still buffered.
    void finish();

    void shape(const Outline& outline, const std::optional<Fill>& fill,
               const std::optional<Stroke>& stroke) override;
    void text(const TextLine& line, const Transform& toCanvas, const Fill& fill,
              const std::stop_token& stop) override;
    void layer(const Outline* clip, double opacity, const std::function<void()>& painting) override;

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

    void writeSoonerOrLater();

    platform::OutputFile& file_;
    std::string buffer_;
    std::optional<Stroke> groupStroke_;  // of the open group of shapes, if any
    std::map<const Glyph*, int> glyphs_; // written so far, with their numbers
    int clips_ = 0;                      // written so far
};

} // namespace velmira::picture
