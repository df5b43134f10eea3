// SVG documents, written into their file as they are painted: nothing is recorded, and the
// document is never held whole.
#pragma once

#include "picture/canvas.h"
#include "platform/directories.h"

#include <functional>
#include <stop_token>
#include <string>

namespace velmira::picture {

/// Writes an SVG 1.1 document as wide and high as given in points, with a unit of its canvas to the
/// point, and puts it under its name once all is painted. Coordinates are written to the nearest
/// thousandth of a point, and each letter's outline once, then placed wherever a glyph of the same
/// name recurs. The same painting gives the same bytes. Asked to stop at any moment, it throws and
/// leaves the folder as it was.
void writeSvgDocument(const platform::Folder& folder, const std::string& name, double width,
                      double height, const std::stop_token& stop,
                      const std::function<void(Canvas&)>& painting);

} // namespace velmira::picture
