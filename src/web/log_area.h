// The log of the last run. The area keeps showing the one before until it is refreshed.
#pragma once

#include "web/vocabulary.h"

namespace velmira::web {

struct LogArea {
    Element element;
    std::function<void(RenderLog)> append;
    std::function<void(Unit)> refresh;
};

/// Each click begins a new log.
LogArea logArea(Window& window, const Event<Unit>& clicks);

} // namespace velmira::web
