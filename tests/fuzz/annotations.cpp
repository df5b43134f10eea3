/*
 * Reads the input as annotation definitions and, if there are any, draws a map with them.
 */
#include "annotation_language/readers.h"
#include "fuzzing.h"

void velmira::fuzzing::fuzz(std::string_view input)
{
    Trial trial;
    trial.parameters.annotations =
        annotation_language::readAnnotationDefinitions(input, trial.parameters, trial.log, {});
    if (!trial.parameters.annotations.empty())
        trial.render();
}
