// Packing a directory into a ZIP archive.
#pragma once

#include <string>

namespace velmira::render {

inline constexpr std::size_t mostZipEntries = 65535;

/// Adds the regular files of the directory to the archive, in a folder named like the archive. An
/// archive that exists keeps its entries, and none is made for no files. Throws, leaving the path
/// as it was, if it is no archive or if the entries or their 4 GiB would not fit.
void writeZipArchive(const std::string& framesDirectory, const std::string& archivePath);

} // namespace velmira::render
