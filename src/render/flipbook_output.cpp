#include "render/flipbook_output.h"

#include "picture/image_file.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "render/map_picture.h"
#include "render/zip_archive.h"

#include <fmt/core.h>

namespace velmira::render {
namespace {

using platform::joinPath;

/// Removes the frames directory, unless the run gets as far as its archive.
class FramesDirectory {
public:
    explicit FramesDirectory(std::string path) : path_(std::move(path)) {}
    FramesDirectory(const FramesDirectory&) = delete;
    FramesDirectory& operator=(const FramesDirectory&) = delete;
    ~FramesDirectory()
    {
        if (!isKept_)
            platform::removeDirectory(path_);
    }

    const std::string& path() const { return path_; }
    void keep() { isKept_ = true; }

private:
    std::string path_;
    bool isKept_ = false;
};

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
                             const drawing::RenderingParameters& parameters,
                             const std::stop_token& stop)
{
    const drawing::FrameList frames = mergedFlipbookFrames(parameters.flipbookDefinitions);
    if (frames.count >= mostZipEntries)
        throw std::runtime_error(fmt::format(
            "The flipbook would have {} frames; its archive can hold {} beside the backdrop.",
            frames.count, mostZipEntries - 1));
    picture::PngSeries images(extentOf(map), outputWidth(parameters));

    const std::string prefix = fmt::format("flipbook-{}-", platform::safeNamePart(trackName));
    FramesDirectory directory(
        platform::createNumberedDirectory(joinPath(parameters.outputDirectory, prefix), number));
    const std::string backdropName = "backdrop.png";
    FlipbookFiles files{joinPath(directory.path(), backdropName),
                        freeArchivePath(parameters.outputDirectory, number)};

    // Each frame goes straight into the archive: a folder of many files would cost every step
    // after it, removing them included.
    ZipWriter archive(files.archive);
    const auto entryName = [&](std::string_view name) {
        return fmt::format("{}/{}", platform::baseName(files.archive), name);
    };
    for (std::size_t index = 0; index < frames.count; ++index) {
        if (stop.stop_requested())
            throw Stopped();
        archive.add(entryName(fmt::format("{:05}.png", index)), images.encode(frames.frame(index)));
    }
    const std::string& backdrop =
        images.encode(over(combinedFlipbookBackdrop(parameters.flipbookDefinitions), map));
    platform::writeFile(files.backdrop, backdrop);
    archive.add(entryName(backdropName), backdrop);
    archive.finish();
    directory.keep();
    return files;
}

} // namespace velmira::render
