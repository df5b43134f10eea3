// What the two path inputs offer. The lists are sorted by character code.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmira::web {

/// Whether the extension is ".TRK" or ".RPL", in any case.
bool hasTrackExtension(std::string_view name);

/// Bare names of regular files, since a pipe or a device might never answer; none if there is no
/// such directory. Throws if it cannot be read.
std::vector<std::string> listTrackFiles(const std::string& directory);

/// Paths, those of "." and ".." included. Throws if the directory cannot be read.
std::vector<std::string> listSubdirectories(const std::string& directory);

/// The directory that the text names, or else the one that it named a keystroke ago.
std::optional<std::string> completionDirectory(const std::string& text);

} // namespace velmira::web
