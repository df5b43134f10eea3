// How a run turned out, on the page: the backdrop, the image and the three links.
#pragma once

#include "web/vocabulary.h"

namespace velmira::web {

struct ResultView {
    Element body;
    Element image;
    Element trackLink;
    Element terrainLink;
    Element flipbookLink;
};

/// As it looks before any run.
ResultView resultView(Window& window);

/// Also writes the two copies of the track into the output directory. The window's folder then
/// keeps only what the image and the links show.
void publishRenderResults(const ResultView& view, const PostRenderInfo& info,
                          const RenderingParameters& parameters);

/// The window's folder is emptied.
void showRunFailure(const ResultView& view);

std::string trackCopyPath(const std::string& directory, std::string_view trackName);
std::string terrainCopyPath(const std::string& directory, std::string_view trackName);

} // namespace velmira::web
