#include "render/flipbook_output.h"

#include "picture/image_file.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/stop.h"
#include "render/map_picture.h"
#include "render/zip_archive.h"

#include <fmt/core.h>

namespace velmira::render {
namespace {

using platform::joinPath;

/// A directory that goes with all in it, unless the run gets as far as keeping it.
class DraftDirectory {
public:
    explicit DraftDirectory(std::string path) : path_(std::move(path)) {}
    DraftDirectory(const DraftDirectory&) = delete;
    DraftDirectory& operator=(const DraftDirectory&) = delete;
    ~DraftDirectory()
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
    picture::PngSeries images(extentOf(map, stop), outputWidth(parameters), stop);

    // The frames go straight into the archive: a folder of many files would cost every step after
    // it, removing them included. So the frames directory holds only the backdrop.
    const std::string prefix = fmt::format("flipbook-{}-", platform::safeNamePart(trackName));
    DraftDirectory directory(
        platform::createNumberedDirectory(joinPath(parameters.outputDirectory, prefix), number));
    const std::string backdropName = "backdrop.png";
    FlipbookFiles files{joinPath(directory.path(), backdropName),
                        freeArchivePath(parameters.outputDirectory, number)};

    ZipWriter archive(files.archive);
    const auto entryName = [&](std::string_view name) {
        return fmt::format("{}/{}", platform::baseName(files.archive), name);
    };
    for (std::size_t index = 0; index < frames.count; ++index) {
        platform::throwIfStopped(stop);
        archive.add(entryName(fmt::format("{:05}.png", index)), images.encode(frames.frame(index)));
    }
    const std::string& backdrop =
        images.encode(over(combinedFlipbookBackdrop(parameters.flipbookDefinitions, stop), map));
    platform::writeFile(files.backdrop, backdrop);
    archive.add(entryName(backdropName), backdrop);
    archive.finish();
    directory.keep();
    return files;
}

} // namespace velmira::render
