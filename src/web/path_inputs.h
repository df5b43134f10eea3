// The base path and the track's path relative to it, with their completions.
#pragma once

#include "web/vocabulary.h"

namespace velmira::web {

struct PathInputs {
    Element basePath;
    Element trackPath;
    Behaviour<std::string> basePathText;
};

PathInputs pathInputs(Window& window, const std::string& initialDirectory);

} // namespace velmira::web
