#include "render/flipbook_output.h"

#include "picture/image_file.h"
#include "platform/directories.h"
#include "platform/paths.h"
#include "render/map_picture.h"
#include "render/zip_archive.h"

#include <fmt/core.h>

namespace velmira::render {
namespace {

using platform::joinPath;

std::string freeArchivePath(const std::string& directory, int number)
{
    for (;; ++number) {
        std::string path = joinPath(directory, fmt::format("flipbook-{}.zip", number));
        if (!platform::pathExists(path))
            return path;
    }
}

} // namespace

FlipbookFiles renderFlipbook(const picture::Picture& map, const std::string& trackName, int number,
                             const drawing::RenderingParameters& parameters)
{
    const drawing::FrameList frames = mergedFlipbookFrames(parameters.flipbookDefinitions);
    if (frames.count >= mostZipEntries)
        throw std::runtime_error(fmt::format(
            "The flipbook would have {} frames; its archive can hold {} beside the backdrop.",
            frames.count, mostZipEntries - 1));
    picture::PngSeries images(extentOf(map), outputWidth(parameters));

    const std::string prefix = fmt::format("flipbook-{}-", platform::safeNamePart(trackName));
    const std::string directory =
        platform::createNumberedDirectory(joinPath(parameters.outputDirectory, prefix), number);
    for (std::size_t index = 0; index < frames.count; ++index)
        images.write(joinPath(directory, fmt::format("{:05}.png", index)), frames.frame(index));

    FlipbookFiles files{joinPath(directory, "backdrop.png"),
                        freeArchivePath(parameters.outputDirectory, number)};
    images.write(files.backdrop,
                 over(combinedFlipbookBackdrop(parameters.flipbookDefinitions), map));
    writeZipArchive(directory, files.archive);
    return files;
}

} // namespace velmira::render
