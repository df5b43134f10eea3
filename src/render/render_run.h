// One render: from a track or replay file to the files that the page shows and offers.
//
// A render adds to the state and the log as it goes. What cannot be read, drawn or written is
// thrown, and then both are to be dropped.
#pragma once

#include "drawing/parameters.h"
#include "drawing/render_result.h"
#include "drawing/rendering_state.h"

#include <expected>
#include <stop_token>

namespace velmira::render {

/// The result, or a message for the user.
using RenderOutcome = std::expected<drawing::PostRenderInfo, std::string>;

/// Asked to stop, a render throws platform::Stopped within moments, and leaves no file of its own;
/// only cairo's writing of an SVG document runs to its end first.
RenderOutcome renderFromTrackFile(const std::string& path,
                                  const drawing::RenderingParameters& parameters,
                                  drawing::RenderingState& state, drawing::RenderLog& log,
                                  const std::stop_token& stop);

RenderOutcome renderFromReplayFile(const std::string& path,
                                   const drawing::RenderingParameters& parameters,
                                   drawing::RenderingState& state, drawing::RenderLog& log,
                                   const std::stop_token& stop);

struct NamedTrack {
    std::string name;
    std::string bytes;
};

/// Writes one image or, if the parameters define any flipbooks, frames, a backdrop and an archive.
drawing::PostRenderInfo renderTrackMap(const NamedTrack& track,
                                       const drawing::RenderingParameters& parameters,
                                       drawing::RenderingState& state, drawing::RenderLog& log,
                                       const std::stop_token& stop);

} // namespace velmira::render
