// The options of velmira-web.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace velmira::web {

struct Options {
    std::string port = "10000"; // still unread, so that asking for help wins over a bad one
    std::string initialDirectory = "..";
    bool wantsHelp = false;
};

/// Throws an error that lists the faults and ends with the usage text.
Options parseOptions(std::span<const std::string> arguments);

/// Reads a decimal, 0x or 0o numeral, perhaps in parentheses and with white space around, or
/// throws, also for a port outside 1 to 65535.
std::int32_t readPort(std::string_view text);

std::string usageText();

} // namespace velmira::web
