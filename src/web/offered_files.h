// The folder that a window writes into, and the files in it that its page offers.
#pragma once

#include "web/vocabulary.h"

namespace velmira::web {

/// A file goes as soon as the page no longer links to it, and the folder goes with the page, so
/// that a long session holds no more than a short one.
class OfferedFiles {
public:
    /// Creates a folder of its own in the run directory.
    explicit OfferedFiles(const std::string& runDirectory);
    OfferedFiles(const OfferedFiles&) = delete;
    OfferedFiles& operator=(const OfferedFiles&) = delete;
    ~OfferedFiles();

    const std::string& folder() const { return folder_; }

    /// Withdraws and removes the files offered before that are not among these. A flipbook's
    /// directory goes with its backdrop.
    void offerOnly(Window& window, std::vector<std::string> paths);

private:
    std::string folder_;
    std::vector<std::string> offered_; // and those that a download still held open
};

} // namespace velmira::web
