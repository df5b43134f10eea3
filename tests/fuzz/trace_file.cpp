/*
 * Draws the rows of a readable trace, with a car sampled at every second frame; unreadable input
 * just ends the run.
 */
#include "drawing/traces/trace_annotation.h"
#include "fuzzing.h"

void velmira::fuzzing::fuzz(std::string_view input)
{
    const auto rows = drawing::readTraceRows(input, "lap", {});
    if (!rows)
        return;
    Trial trial;
    const drawing::TraceAnnotation withCars{._traceAnnOverlays = {{}, {0, 2}}};
    trial.parameters.annotations = {toAnnotation(makeTraceAnnotation(true, *rows, withCars), {})};
    trial.render();
}
