/*
 * Reads the input as animation definitions and, if there are any, renders the map with them.
 */
#include "annotation_language/readers.h"
#include "fuzzing.h"

void velmira::fuzzing::fuzz(std::string_view input)
{
    Trial trial;
    trial.parameters.flipbookDefinitions =
        annotation_language::readAnimationDefinitions(input, trial.parameters, trial.log, {});
    if (!trial.parameters.flipbookDefinitions.empty())
        trial.render();
}
