// The lap-trace file: a line of six integers for each frame of a lap.
#pragma once

#include "parsing/input.h"

#include <array>
#include <vector>

namespace velmira::drawing {

using Triple = std::array<double, 3>;

struct TraceRow {
    Triple position; // x, height and z, in tiles
    Triple angles;   // in degrees; the first is the heading, counter-clockwise from the east

    bool operator==(const TraceRow&) const = default;
};

/// Reads a whole file, whose CR LF pairs must already be single LFs.
std::vector<TraceRow> traceFileParser(parsing::Input& in);

/// Reads the bytes of a file and gives its rows, or a report that names the file.
std::expected<std::vector<TraceRow>, std::string> readTraceRows(std::string_view bytes,
                                                                const std::string& path);

} // namespace velmira::drawing
