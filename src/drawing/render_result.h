// What a successful render hands back to the page.
#pragma once

#include "track/model.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmira::drawing {

struct PostRenderInfo {
    track::Horizon postRenderHorizon = track::Horizon::Desert;
    std::string postRenderTrackName;
    std::string postRenderTrackData; // the bytes of a track file
    std::string postRenderImagePath; // the map, or the flipbook's backdrop
    std::optional<std::string> postRenderFlipbookPath;
};

/// Text for the user that the steps of a run append to. Its lines end in CR LF.
using RenderLog = std::string;

inline RenderLog logFromText(std::string_view text)
{
    return RenderLog(text);
}

inline std::string seqToList(const RenderLog& log)
{
    return log;
}

} // namespace velmira::drawing
