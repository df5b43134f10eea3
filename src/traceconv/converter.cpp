/*
 * Turns a dump into a text file with one line per record, each value printed as the raw integer
 * from the dump. convertFile reads all records first, so a dump that cannot be decoded fails
 * before the output is opened, and the commit comes last.
 */
#include "traceconv/converter.h"

#include "platform/directories.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/stop.h"
#include "traceconv/dump_file.h"

#include <fmt/core.h>

namespace velmira::traceconv {

std::string traceLine(const GameState& state)
{
    const auto [x, y, z] = state.player.pos1;
    const auto [rotXZ, rotYZ, rotXY] = carRotations(state.player);
    return fmt::format("{}\t{}\t{}\t{}\t{}\t{}\r\n", x, y, z, rotXZ, rotYZ, rotXY);
}

void convertFile(const std::string& path, const std::stop_token& stop)
{
    platform::throwIfStopped(stop);
    const std::string outputPath = platform::replaceExtension(path, ".dat");
    if (platform::isSameFile(path, outputPath))
        throw std::runtime_error(
            outputPath + ": cannot open for writing: resource busy (file is locked as the input)");

    const std::vector<GameState> states = readStates(path);
    platform::OutputFile output(outputPath);
    for (const GameState& state : states) {
        platform::throwIfStopped(stop);
        output.write(traceLine(state));
    }
    // The last chance to stop, which also covers a dump without records.
    platform::throwIfStopped(stop);
    output.commit();
}

} // namespace velmira::traceconv
