// Pictures to PNG and SVG files. A failed write leaves the path as it was.
//
// The picture is scaled uniformly until its extent has the given width, in pixels or points, and
// the extent's top left corner is the image's. What is not drawn is transparent.
#pragma once

#include "picture/picture.h"
#include "platform/directories.h"

#include <memory>
#include <stop_token>
#include <string>

namespace velmira::picture {

/// The ending of the name, ".png" or ".svg", chooses the format. Asked to stop, it throws and
/// leaves the folder as it was.
void writeImage(const platform::Folder& folder, const std::string& name, double width,
                const Picture& picture, const std::stop_token& stop);

/// Where an extent lies in its image.
struct Framing {
    Transform toImage;
    double width = 0;
    double height = 0;
};

/// Throws if the extent is not finite or is too tall for a PNG image.
Framing pngFraming(const Box& extent, double width);

/// Writes PNG images that all show the same extent, whatever their pictures' own. An image with
/// little ink costs little, and one that repeats the one before costs only its writing.
class PngSeries {
public:
    /// Asks the token as it paints and encodes.
    PngSeries(const Box& extent, double width, const std::stop_token& stop);
    PngSeries(const PngSeries&) = delete;
    PngSeries& operator=(const PngSeries&) = delete;
    ~PngSeries();

    /// The bytes of the PNG file, valid until the next call.
    const std::string& encode(const Picture& picture);

    void write(const platform::Folder& folder, const std::string& name, const Picture& picture);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace velmira::picture
