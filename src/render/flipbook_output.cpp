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

/// A folder that goes with all in it, unless the run gets as far as keeping it.
class DraftFolder {
public:
    DraftFolder(const platform::Folder& within, std::string_view prefix, int number)
        : within_(within),
          folder_(within.makeNumbered(prefix, number))
    {}
    DraftFolder(const DraftFolder&) = delete;
    DraftFolder& operator=(const DraftFolder&) = delete;
    ~DraftFolder()
    {
        if (isKept_)
            return;
        // Wine deletes a folder as its last handle closes, under the name that handle knew.
        const std::string name(platform::fileName(folder_.path()));
        folder_ = platform::Folder();
        within_.remove(name);
    }

    const platform::Folder& folder() const { return folder_; }
    void keep() { isKept_ = true; }

private:
    const platform::Folder& within_;
    platform::Folder folder_;
    bool isKept_ = false;
};

std::string freeArchiveName(const platform::Folder& folder, int number)
{
    for (;; ++number) {
        std::string name = fmt::format("flipbook-{}.zip", number);
        if (!platform::pathExists(folder.pathOf(name)))
            return name;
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
    DraftFolder directory(parameters.outputDirectory, prefix, number);
    const std::string backdropName = "backdrop.png";
    const std::string archiveName = freeArchiveName(parameters.outputDirectory, number);
    const FlipbookFiles files{directory.folder().pathOf(backdropName),
                              parameters.outputDirectory.pathOf(archiveName)};

    ZipWriter archive(parameters.outputDirectory, archiveName);
    const auto entryName = [&](std::string_view name) {
        return fmt::format("{}/{}", platform::baseName(files.archive), name);
    };
    for (std::size_t index = 0; index < frames.count; ++index) {
        platform::throwIfStopped(stop);
        archive.add(entryName(fmt::format("{:05}.png", index)), images.encode(frames.frame(index)));
    }
    const std::string& backdrop =
        images.encode(over(combinedFlipbookBackdrop(parameters.flipbookDefinitions, stop), map));
    platform::writeFile(directory.folder(), backdropName, backdrop);
    archive.add(entryName(backdropName), backdrop);
    archive.finish();
    directory.keep();
    return files;
}

} // namespace velmira::render
