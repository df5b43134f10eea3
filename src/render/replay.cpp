/*
 * Finds the track and its name in the bytes of a replay. The header has 24 or 26 bytes;
 * replayTrackOffset tells which from the total size, and the track is cut out from there, shorter
 * if bytes are missing.
 */
#include "render/replay.h"

#include "text/unicode.h"
#include "track/track_file.h"

namespace velmira::render {
namespace {

constexpr std::size_t nameOffset = 13;
constexpr std::size_t shortHeaderSize = 24;
constexpr std::size_t longHeaderSize = 26;

std::string_view from(std::size_t offset, std::string_view bytes)
{
    // substr would throw for an offset past the end; the cap gives an empty view instead.
    return bytes.substr(std::min(offset, bytes.size()));
}

} // namespace

std::size_t replayTrackOffset(std::string_view replay)
{
    if (replay.size() < shortHeaderSize)
        return replay.empty() ? shortHeaderSize : longHeaderSize;

    // The short header is known by its last word, which counts the bytes after the track.
    const auto byte = [&](std::size_t offset) {
        return static_cast<unsigned char>(replay[offset]);
    };
    // Low byte first: 44 and 1 make 44 + 256 = 300, and the header is short if exactly 300 bytes
    // follow the track.
    const std::size_t lastWord = byte(22) + 256U * byte(23);
    return replay.size() == shortHeaderSize + track::trackFileSize + lastWord ? shortHeaderSize
                                                                              : longHeaderSize;
}

std::string_view replayTrackData(std::string_view replay)
{
    return from(replayTrackOffset(replay), replay).substr(0, track::trackFileSize);
}

bool replayHasTrackData(std::string_view replay)
{
    return replayTrackData(replay).size() == track::trackFileSize;
}

std::pair<std::string, std::string> replayNameAndTrack(std::string_view replay)
{
    // Without a null the name runs to the end of the replay.
    const std::string_view name = from(nameOffset, replay);
    return {text::fromLatin1(name.substr(0, name.find('\0'))),
            std::string(replayTrackData(replay))};
}

} // namespace velmira::render
