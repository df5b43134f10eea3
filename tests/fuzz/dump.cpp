/*
 * Feeds the input to the dump converter in chunks and checks that each line it writes can be read
 * as a trace.
 */
#include "drawing/traces/trace_file.h"
#include "fuzzing.h"
#include "traceconv/converter.h"
#include "traceconv/dump_file.h"

void velmira::fuzzing::fuzz(std::string_view input)
{
    traceconv::Decoder in([&]() -> std::optional<std::string_view> {
        // The length follows from what is left: 1000 bytes give a chunk of 301.
        const std::string_view chunk = input.substr(0, 1 + input.size() % 700);
        input.remove_prefix(chunk.size());
        return chunk.empty() ? std::nullopt : std::optional(chunk);
    });
    try {
        for (const traceconv::GameState& state : getStates(in)) {
            if (!drawing::readTraceRows(traceLine(state), "lap", {}))
                throw std::logic_error("the converter wrote a line that cannot be read");
        }
    } catch (const traceconv::ShortageOfInput&) {
        return;
    }
}
