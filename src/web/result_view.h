// How a run turned out, on the page: the backdrop, the image and the three links.
#pragma once

#include "web/offered_files.h"

#include <memory>

namespace velmira::web {

struct ResultView {
    Element body;
    Element image;
    Element trackLink;
    Element terrainLink;
    Element flipbookLink;
    std::shared_ptr<OfferedFiles> files; // those that the image and the links show
};

/// As it looks before any run.
ResultView resultView(Window& window, std::shared_ptr<OfferedFiles> files);

/// Also writes the two copies of the track into the output directory.
void publishRenderResults(const ResultView& view, const PostRenderInfo& info,
                          const RenderingParameters& parameters);

void showRunFailure(const ResultView& view);

std::string trackCopyPath(const std::string& directory, std::string_view trackName);
std::string terrainCopyPath(const std::string& directory, std::string_view trackName);

} // namespace velmira::web
