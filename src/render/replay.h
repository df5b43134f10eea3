// The track that a replay file carries.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace velmira::render {

/// No replay is told from another by more than so many bytes at its start.
inline constexpr std::size_t replayBytesThatMatter = 65535 + 1826 + 1;

std::size_t replayTrackOffset(std::string_view replay);

/// As much of the track as there is.
std::string_view replayTrackData(std::string_view replay);
bool replayHasTrackData(std::string_view replay);

/// The name as UTF-8, and the track's bytes.
std::pair<std::string, std::string> replayNameAndTrack(std::string_view replay);

} // namespace velmira::render
