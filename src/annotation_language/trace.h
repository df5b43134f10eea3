// The Trace definition, and the cars within it.
#pragma once

#include "annotation_language/lexer.h"
#include "drawing/traces/trace_annotation.h"

namespace velmira::annotation_language {

/// A car for a lap. It must give its time after "@", unless the time is fixed: then it must not.
drawing::StillCar overlayCarParser(TokenParser& in, std::optional<double> fixedTime);

/// Also reads the lap-trace file that the definition names, and fails if that cannot be done.
/// The flag is handed to makeTraceAnnotation. The file may be long, so its reading asks the token.
drawing::TraceAnnotation traceAnnotationParser(TokenParser& in, const std::string& basePath,
                                               bool sampleAnimatedCar, const std::stop_token& stop);

} // namespace velmira::annotation_language
