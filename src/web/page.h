// The page of one browser window.
#pragma once

#include "gui/window.h"

namespace velmira::web {

/// Builds and wires the page. The window writes into a directory of its own within the run
/// directory, and so shares nothing with any other.
void setup(const std::string& initialDirectory, const std::string& runDirectory,
           gui::Window& window);

} // namespace velmira::web
