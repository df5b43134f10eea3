// The lap-trace file: a line of six integers for each frame of a lap.
#pragma once

#include "parsing/input.h"

#include <array>
#include <stop_token>
#include <vector>

namespace velmira::drawing {

using Triple = std::array<double, 3>;

struct TraceRow {
    Triple position; // x, height and z, in tiles
    Triple angles;   // in degrees; the first is the heading, counter-clockwise from the east

    bool operator==(const TraceRow&) const = default;
};

/// Reads a whole file, whose CR LF pairs must already be single LFs. It asks the token at every
/// row, since a file may have millions.
std::vector<TraceRow> traceFileParser(parsing::Input& in, const std::stop_token& stop);

/// Reads the bytes of a file and gives its rows, or a report that names the file.
std::expected<std::vector<TraceRow>, std::string>
readTraceRows(std::string_view bytes, const std::string& path, const std::stop_token& stop);

} // namespace velmira::drawing
