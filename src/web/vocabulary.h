// The names of the toolkit and of the rendering that all of the page's code speaks in.
#pragma once

#include "drawing/parameters.h"
#include "drawing/render_result.h"
#include "drawing/rendering_state.h"
#include "gui/element.h"

namespace velmira::web {

using drawing::PostRenderInfo;
using drawing::RenderingParameters;
using drawing::RenderingState;
using drawing::RenderLog;

using gui::Behaviour;
using gui::Element;
using gui::Event;
using gui::js;
using gui::Unit;
using gui::Update;
using gui::Window;

} // namespace velmira::web
