// The two texts of the page, read whole. One that cannot be read counts as empty, and is reported
// in the log. Their lap traces may be long, so reading them asks the token as it goes.
#pragma once

#include "drawing/parameters.h"
#include "drawing/render_result.h"

#include <stop_token>

namespace velmira::annotation_language {

std::vector<drawing::RenderedAnnotation>
readAnnotationDefinitions(std::string_view text, const drawing::RenderingParameters& parameters,
                          drawing::RenderLog& log, const std::stop_token& stop);

/// Reads Trace definitions from the very first character on, and ends without complaint at anything
/// that does not begin with "T". Saved texts rely on that.
std::vector<drawing::SomeFlipbook>
readAnimationDefinitions(std::string_view text, const drawing::RenderingParameters& parameters,
                         drawing::RenderLog& log, const std::stop_token& stop);

} // namespace velmira::annotation_language
