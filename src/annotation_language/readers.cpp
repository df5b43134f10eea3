/*
 * Reads the annotation text and the animation text of the page into lists. Each reader runs its
 * loop over one TokenParser, asks that parser for the result, and lets orReported turn an error
 * into a log line and an empty list. The annotation loop has to reach the end of its text, whereas
 * the animation loop stops at the first thing that is no trace. The stop token goes down into the
 * reading of trace files, and the annotation loop also asks it before each definition.
 */
#include "annotation_language/readers.h"

#include "annotation_language/markers.h"
#include "annotation_language/trace.h"
#include "drawing/traces/trace_flipbook.h"
#include "platform/stop.h"

#include <fmt/core.h>

namespace velmira::annotation_language {
namespace {

using namespace drawing;

/// The keyword of the next definition will do for a separator, and is left unread.
void definitionSeparator(TokenParser& in)
{
    for (const std::string_view keyword : {"Car", "Seg", "Split", "Trace"}) {
        // Tokens have already skipped the white space, so the keyword is the very next text. "Car
        // @0 0 Car @5 5" therefore needs no semicolon.
        if (in.rest().starts_with(keyword))
            return;
        in.attempt([&] { in.symbol(keyword); }); // for the sake of the error
    }
    // A last definition may end with or without a semicolon. Only one is taken: a second would be
    // read as the start of a definition, and fail.
    if (!in.optionally([&] { in.semicolon(); }) && !in.acceptEnd())
        in.fail();
}

RenderedAnnotation annotationDefinitionsParser(TokenParser& in, const std::string& basePath,
                                               const std::stop_token& stop)
{
    RenderedAnnotation annotation;
    const auto reads = [&](auto parser) {
        return in.attempt([&] {
            // A parser gives a value even when it fails, so failed() is asked before that value is
            // converted.
            if (const auto definition = parser(in); !in.failed())
                annotation = toAnnotation(definition, stop);
        });
    };
    const auto trace = [&](TokenParser& text) {
        // Annotations pass true for sampleAnimatedCar, where the animation reader passes false.
        return traceAnnotationParser(text, basePath, true, stop);
    };
    // The alternatives run from left to right and stop at the first that succeeds, so one call
    // reads one definition and its separator.
    if (reads(carAnnotationParser) || reads(segAnnotationParser) || reads(splitAnnotationParser)
        || reads(trace))
        definitionSeparator(in);
    else
        in.fail();
    return annotation;
}

std::vector<RenderedAnnotation> parseAnnotationDefinitions(TokenParser& in,
                                                           const std::string& basePath,
                                                           const std::stop_token& stop)
{
    std::vector<RenderedAnnotation> annotations;
    // Each token skips only the white space after it, so the space before the first definition is
    // skipped here.
    in.whiteSpace();
    while (!in.failed() && !in.acceptEnd()) {
        platform::throwIfStopped(stop);
        annotations.push_back(annotationDefinitionsParser(in, basePath, stop));
    }
    return annotations;
}

std::vector<SomeFlipbook> parseAnimationDefinitions(TokenParser& in, const std::string& basePath,
                                                    const std::stop_token& stop)
{
    std::vector<SomeFlipbook> flipbooks;
    TraceAnnotation trace;
    // No separator is read between traces. A semicolon after one ends the loop, and whatever
    // follows it is ignored.
    while (in.optionally([&] { trace = traceAnnotationParser(in, basePath, false, stop); }))
        flipbooks.push_back(toFlipbookTraceAnnotation(std::exchange(trace, {})));
    return flipbooks;
}

// Serves both lists, which differ in their element type. An error replaces the whole list, so the
// definitions read before the faulty one are dropped too.
template <class T>
std::vector<T> orReported(std::expected<std::vector<T>, std::string> result, std::string_view box,
                          RenderLog& log)
{
    if (result)
        return std::move(*result);
    log += fmt::format("Error in defining the {} {}\r\n", box, result.error());
    return {};
}

} // namespace

std::vector<RenderedAnnotation> readAnnotationDefinitions(std::string_view text,
                                                          const RenderingParameters& parameters,
                                                          RenderLog& log,
                                                          const std::stop_token& stop)
{
    TokenParser in = annotationTokenParser(text);
    // The parse is the argument, so it has finished, and left any error in the parser, before
    // result looks there.
    return orReported(in.result(parseAnnotationDefinitions(in, parameters.basePath, stop)),
                      "annotations", log);
}

std::vector<SomeFlipbook> readAnimationDefinitions(std::string_view text,
                                                   const RenderingParameters& parameters,
                                                   RenderLog& log, const std::stop_token& stop)
{
    // A text that begins with white space gives an empty list and no error, since nothing skips
    // that space.
    TokenParser in = annotationTokenParser(text);
    return orReported(in.result(parseAnimationDefinitions(in, parameters.basePath, stop)),
                      "animation", log);
}

} // namespace velmira::annotation_language
