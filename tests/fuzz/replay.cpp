/*
 * Renders the input as a replay file and demands an outcome from one of at least 1828 bytes;
 * shorter ones may yield none.
 */
#include "fuzzing.h"

void velmira::fuzzing::fuzz(std::string_view input)
{
    Trial trial;
    trial.parameters.flipbookDefinitions = {
        drawing::emptyFlipbook()}; // which uses the track's name
    drawing::RenderingState state;
    const auto outcome = render::renderFromReplayFile(Trial::scratch().write("fuzz.RPL", input),
                                                      trial.parameters, state, trial.log, {});
    if (!outcome && input.size() >= 1828)
        throw std::logic_error("a replay this long has a track");
}
