#include "web/offered_files.h"

#include "platform/directories.h"
#include "platform/paths.h"

#include <algorithm>

namespace velmira::web {

OfferedFiles::OfferedFiles(const std::string& runDirectory)
    : folder_(platform::createNumberedDirectory(platform::joinPath(runDirectory, "window-"), 1))
{}

OfferedFiles::~OfferedFiles()
{
    platform::removeDirectory(folder_);
}

void OfferedFiles::offerOnly(Window& window, std::vector<std::string> paths)
{
    for (const std::string& path : offered_) {
        if (std::ranges::find(paths, path) != paths.end())
            continue;
        window.withdraw(path);
        if (!platform::removeFile(path)) {
            paths.push_back(path); // to be tried again next time
            continue;
        }
        // A file below the folder's own lies in a flipbook's directory, which holds nothing else.
        const std::string_view directory = platform::directoryOf(path);
        if (directory.starts_with(folder_) && directory.size() > folder_.size() + 1)
            platform::removeFile(std::string(directory.substr(0, directory.size() - 1)));
    }
    offered_ = std::move(paths);
}

} // namespace velmira::web
