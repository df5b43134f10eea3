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

/// Removes the frames directory, unless the run gets as far as its archive.
class FramesDirectory {
public:
    explicit FramesDirectory(std::string path) : path_(std::move(path)) {}
    FramesDirectory(const FramesDirectory&) = delete;
    FramesDirectory& operator=(const FramesDirectory&) = delete;
    ~FramesDirectory()
    {
        if (!path_.empty())
            platform::removeDirectory(path_);
    }

    const std::string& path() const { return path_; }

    /// The archive holds the frames now, and they would only fill the disk.
    void keepOnly(std::string_view name)
    {
        for (const std::string& entry : platform::listDirectory(path_)) {
            if (entry != name && entry != "." && entry != "..")
                platform::removeFile(joinPath(path_, entry));
        }
        path_.clear();
    }

private:
    std::string path_;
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
    for (std::size_t index = 0; index < frames.count; ++index) {
        if (stop.stop_requested())
            throw Stopped();
        images.write(joinPath(directory.path(), fmt::format("{:05}.png", index)),
                     frames.frame(index));
    }

    const std::string backdropName = "backdrop.png";
    FlipbookFiles files{joinPath(directory.path(), backdropName),
                        freeArchivePath(parameters.outputDirectory, number)};
    images.write(files.backdrop,
                 over(combinedFlipbookBackdrop(parameters.flipbookDefinitions), map));
    writeZipArchive(directory.path(), files.archive, stop);
    directory.keepOnly(backdropName);
    return files;
}

} // namespace velmira::render
