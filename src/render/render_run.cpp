/*
 * Turns the bytes of a track or replay file into images on disk and reports their paths. Both file
 * functions read their input and hand a name and the track's bytes to renderTrackMap, which
 * composes the map once and then writes either a single image or a flipbook. The render count goes
 * up between these two steps, and a flipbook starts its search for free names at the new count.
 */
#include "render/render_run.h"

#include "picture/image_file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "render/flipbook_output.h"
#include "render/map_picture.h"
#include "render/replay.h"
#include "track/track_file.h"

#include <fmt/core.h>

namespace velmira::render {
namespace {

using namespace drawing;

// CPU time of the whole process, so time spent waiting for the disk is not in the logged figures.
std::chrono::duration<double> readCpuTime()
{
    return platform::processCpuTime();
}

// The names are fixed, so two renders of one type into one directory share a path. Types without a
// name here throw.
std::string_view imageName(OutputType type)
{
    switch (type) {
    case OutputType::PNG: return "velmira-map.png";
    case OutputType::SVG: return "velmira-map.svg";
    default: throw std::invalid_argument("Unsupported output format.");
    }
}

/// Gives the path of the image.
std::string renderSingleImage(const Picture& map, const RenderingParameters& parameters,
                              const std::stop_token& stop)
{
    const std::string name(imageName(parameters.outputType));
    writeImage(parameters.outputDirectory, name, outputWidth(parameters), map, stop);
    return parameters.outputDirectory.pathOf(name);
}

} // namespace

RenderOutcome renderFromTrackFile(const std::string& path, const RenderingParameters& parameters,
                                  RenderingState& state, RenderLog& log,
                                  const std::stop_token& stop)
{
    const NamedTrack track{std::string(platform::baseName(path)), platform::readFile(path)};
    return renderTrackMap(track, parameters, state, log, stop);
}

RenderOutcome renderFromReplayFile(const std::string& path, const RenderingParameters& parameters,
                                   RenderingState& state, RenderLog& log,
                                   const std::stop_token& stop)
{
    // The place of the track depends on the replay's exact size. The limit must therefore leave a
    // longer file longer than any size that a short header can state.
    const std::string replay = platform::readFile(path, replayBytesThatMatter);
    // Must come before the split below, which would hand on a track cut short without complaint.
    // This failure is returned as a message, while failures to read are thrown.
    if (!replayHasTrackData(replay))
        return std::unexpected("No track data in RPL file.");
    const auto [name, bytes] = replayNameAndTrack(replay);
    return renderTrackMap({name, bytes}, parameters, state, log, stop);
}

PostRenderInfo renderTrackMap(const NamedTrack& track, const RenderingParameters& parameters,
                              RenderingState& state, RenderLog& log, const std::stop_token& stop)
{
    const auto start = readCpuTime();
    const auto seconds = [&] { return (readCpuTime() - start).count(); };

    const track::VeryRawTrack raw = track::veryRawReadTrack(track.bytes);
    const Picture map = composeMapPicture(tileArray(raw), parameters, state);
    state = incrementRenderCount(std::move(state));

    PostRenderInfo info{trackHorizon(raw), track.name, track.bytes};
    if (parameters.flipbookDefinitions.empty()) {
        info.postRenderImagePath = renderSingleImage(map, parameters, stop);
        // A quarter of a second is logged as 250ms here, and as 0.250s for a flipbook.
        log +=
            fmt::format("Rendering time (core + output writing): {:.0f}ms.\r\n", 1000 * seconds());
    } else {
        const FlipbookFiles files =
            renderFlipbook(map, track.name, state.renderCount, parameters, stop);
        info.postRenderImagePath = files.backdrop;
        info.postRenderFlipbookPath = files.archive;
        log += "Flipbook rendering complete.\r\n";
        log += fmt::format("Rendering time (core + output writing): {:.3f}s.\r\n", seconds());
    }
    return info;
}

} // namespace velmira::render
