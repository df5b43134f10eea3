// Bringing a script into a page that did not load it itself.
#pragma once

#include "gui/window.h"

namespace velmira::web {

/// Returns when the script has run. The URL must hold no apostrophe: it is inserted as it stands.
void loadScript(gui::Window& window, const std::string& url);

} // namespace velmira::web
