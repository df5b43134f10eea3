// The files of a flipbook: a fresh directory of frames with their backdrop, and its archive.
#pragma once

#include "drawing/parameters.h"

namespace velmira::render {

struct FlipbookFiles {
    std::string backdrop;
    std::string archive;
};

/// All images are PNG files that show exactly the map's extent, so they lie over one another. The
/// directory and the archive each take the first free number from the given one on.
FlipbookFiles renderFlipbook(const picture::Picture& map, const std::string& trackName, int number,
                             const drawing::RenderingParameters& parameters);

} // namespace velmira::render
