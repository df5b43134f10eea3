// The page of one browser window.
#pragma once

#include "gui/window.h"

namespace velmira::web {

/// Builds and wires the page. The window writes into the folder of the files that it offers, and
/// so shares nothing with any other.
void setup(const std::string& initialDirectory, gui::Window& window);

} // namespace velmira::web
