#include "drawing/traces/trace_file.h"

#include "platform/stop.h"

namespace velmira::drawing {
namespace {

using parsing::Input;
using parsing::oneOf;

double integerItem(Input& in)
{
    return in.labelled("an integer", [&] {
        in.acceptRun(oneOf("\t "), {});
        const bool negative = in.acceptWord("-", {"-", true});
        text::Numeral numeral = digits(in);
        numeral.negative = negative;
        in.acceptRun(oneOf("\t "), {});
        return numeral.toDouble();
    });
}

std::pair<Triple, Triple> traceRecordParser(Input& in)
{
    const Triple position{integerItem(in), integerItem(in), integerItem(in)};
    const Triple angles{integerItem(in), integerItem(in), integerItem(in)};
    in.character(oneOf("\n\r"), {});
    return {position, angles};
}

/// The converter writes the game's 32-bit words as unsigned numbers, so a position a hair below
/// zero arrives as a number just below 2^32. Numbers that no 32-bit word gives are taken as they
/// stand.
double asTwosComplement(double word)
{
    constexpr double wordRange = 4294967296.0;
    return word >= wordRange / 2 && word < wordRange ? word - wordRange : word;
}

Triple fixedPointTriple(const Triple& columns)
{
    constexpr double unitsPerTile = 65536;
    return {asTwosComplement(columns[0]) / unitsPerTile,
            asTwosComplement(columns[1]) / unitsPerTile,
            asTwosComplement(columns[2]) / unitsPerTile};
}

/// The game counts 1024 to the turn, and its heading 0 is north.
Triple angleTriple(const Triple& columns)
{
    constexpr double degrees = 360.0 / 1024;
    return {columns[0] * degrees + 90, columns[1] * degrees, columns[2] * degrees};
}

std::string withPlainLineEnds(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!bytes.substr(i).starts_with("\r\n"))
            text += bytes[i];
    }
    return text;
}

} // namespace

std::vector<TraceRow> traceFileParser(Input& in, const std::stop_token& stop)
{
    std::vector<TraceRow> rows;
    while (!in.failed() && !in.acceptEnd()) {
        platform::throwIfStopped(stop);
        const auto [position, angles] = traceRecordParser(in);
        rows.push_back({fixedPointTriple(position), angleTriple(angles)});
    }
    return rows;
}

std::expected<std::vector<TraceRow>, std::string>
readTraceRows(std::string_view bytes, const std::string& path, const std::stop_token& stop)
{
    const std::string text = withPlainLineEnds(bytes);
    Input in(text, path);
    return in.result(traceFileParser(in, stop));
}

} // namespace velmira::drawing
