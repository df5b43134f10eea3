// The files of a flipbook: a fresh directory of frames with their backdrop, and its archive.
#pragma once

#include "drawing/parameters.h"

#include <stop_token>

namespace velmira::render {

struct FlipbookFiles {
    std::string backdrop;
    std::string archive;
};

/// All images are PNG images that show exactly the map's extent, so they lie over one another. The
/// directory and the archive each take the first free number from the given one on. The frames go
/// into the archive alone, in their order and then the backdrop, which the directory holds too. A
/// run that fails, or is asked to stop, leaves nothing behind.
FlipbookFiles renderFlipbook(const picture::Picture& map, const std::string& trackName, int number,
                             const drawing::RenderingParameters& parameters,
                             const std::stop_token& stop);

} // namespace velmira::render
