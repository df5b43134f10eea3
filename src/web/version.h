// Which program this is, and where it lives.
#pragma once

#include "platform/paths.h"
#include "platform/process.h"

#include <optional>

namespace velmira::web {

inline constexpr std::string_view versionText = "0.4.0.0";
inline constexpr std::optional maybeVersionText = versionText;

/// The program finds its files beside itself, wherever it has been put.
inline constexpr bool portableBuild = true;

inline std::string executableDirectory()
{
    return std::string(platform::directoryOf(platform::executablePath()));
}

} // namespace velmira::web
