// Packing a directory into a ZIP archive.
#pragma once

#include <stdexcept>
#include <stop_token>
#include <string>

namespace velmira::render {

inline constexpr std::size_t mostZipEntries = 65535;

/// What a flipbook whose page has gone ends with.
struct Stopped : std::runtime_error {
    Stopped() : std::runtime_error("The flipbook was stopped: its page is gone.") {}
};

/// Adds the regular files of the directory to the archive, in a folder named like the archive. An
/// archive that exists keeps its entries, and none is made for no files. Throws, leaving the path
/// as it was, if it is no archive or if the entries or their 4 GiB would not fit, or if asked to
/// stop between two entries.
void writeZipArchive(const std::string& framesDirectory, const std::string& archivePath,
                     const std::stop_token& stop = {});

} // namespace velmira::render
