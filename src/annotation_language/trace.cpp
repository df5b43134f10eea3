/*
 * Reads a Trace definition and the lap file that it names. The fields come first, and the file is
 * opened only if none of them failed. An error from the file is put into the TokenParser, so it
 * reaches the reader of the text in the same way as a mistake in the definition. overlayCarParser
 * serves still and animated cars alike, and its fixedTime decides whether a time is read from the
 * text.
 */
#include "annotation_language/trace.h"

#include "annotation_language/fields.h"
#include "parsing/any_order.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace velmira::annotation_language {
namespace {

using namespace drawing;
using parsing::optional;
using parsing::repeatable;
using parsing::required;

/// The rounded product is the point: exactly, 20 times the double nearest to 2.3 is less than 46.
std::int32_t frameOf(double seconds)
{
    return text::saturated(framesPerSecond * seconds);
}

std::string fileField(TokenParser& in)
{
    in.symbol(":");
    return in.stringLiteral();
}

/// Gives whether the line is visible.
bool hiddenLineField(TokenParser& in)
{
    in.symbol("!");
    // The field can only hide the line. Its absence gives the default, true, in
    // traceAnnotationParser.
    return false;
}

StillCar carInBraces(TokenParser& in, std::optional<double> fixedTime)
{
    // braces hands its parser nothing but the TokenParser, so the lambda carries fixedTime along.
    return in.braces([&](TokenParser& inside) { return overlayCarParser(inside, fixedTime); });
}

StillCar stillCarField(TokenParser& in)
{
    in.symbol("+");
    return carInBraces(in, std::nullopt);
}

AnimatedCar animatedCarField(TokenParser& in)
{
    in.symbol("~");
    // The braces keep the order of the text: two times, then the car. At 20 frames per second "~0
    // 0.05 {Car}" gives the frames 0 and 1. The car gets the fixed time 0, and only its annotation
    // is kept.
    return {frameOf(annotationNumber(in)), frameOf(annotationNumber(in)), carInBraces(in, 0).car};
}

std::expected<std::vector<TraceRow>, std::string> readTraceFile(const std::string& path,
                                                                const std::stop_token& stop)
{
    // Some twenty times the longest file that the converter can write.
    constexpr std::size_t mostBytes = std::size_t{64} << 20;
    if (!platform::isFile(path))
        return std::unexpected("Trace data file does not exist.");
    try {
        // Asking for one byte beyond the limit is enough to tell a file that is too large from one
        // of exactly 64 MiB.
        const std::string bytes = platform::readFile(path, mostBytes + 1);
        if (bytes.size() > mostBytes)
            return std::unexpected(path + ": too large for a lap trace (over 64 MiB)");
        return readTraceRows(bytes, path, stop);
    } catch (const std::runtime_error& error) {
        // Errors thrown while the rows are read end here too, as the call stands inside the try
        // block. Exceptions of other types pass through.
        return std::unexpected(error.what());
    }
}

} // namespace

StillCar overlayCarParser(TokenParser& in, std::optional<double> fixedTime)
{
    const auto timeField = [fixedTime](TokenParser& field) {
        // With a fixed time the required field is met without reading anything, so "{Car}" is
        // enough for an animated car.
        if (fixedTime)
            return *fixedTime;
        field.symbol("@");
        return annotationNumber(field);
    };
    in.symbol("Car");
    auto [time, colour, opacity, size, caption] =
        inAnyOrder(in, required(timeField), optional(colourField), optional(opacityField, 1),
                   optional(sizeField, defaultCarAnnotation._carAnnSize),
                   optional(captionParser, defaultCaptAnnotation));
    // Position and angle keep the defaults of the record: an overlay car is given by its time, not
    // by coordinates.
    CarAnnotation car{
        ._carAnnOpacity = opacity, ._carAnnSize = size, ._carAnnCaption = std::move(caption)};
    return {frameOf(time), withGivenColour(colour, std::move(car))};
}

TraceAnnotation traceAnnotationParser(TokenParser& in, const std::string& basePath,
                                      bool sampleAnimatedCar, const std::stop_token& stop)
{
    in.symbol("Trace");
    auto [file, colour, isLineVisible, stillCars, animatedCar] =
        inAnyOrder(in, required(fileField), optional(colourField), optional(hiddenLineField, true),
                   repeatable(stillCarField), optional(animatedCarField, {}));
    // After a failure the file name may be empty or incomplete, so it must not be looked up.
    if (in.failed())
        return {};

    const auto rows = readTraceFile(platform::joinPath(basePath, file), stop);
    if (!rows) {
        in.fail(rows.error());
        return {};
    }
    // The cars are put in before the colour is applied, so that a colour given to the trace is
    // passed on to them.
    TraceAnnotation written{._traceAnnOverlays = {std::move(stillCars), std::move(animatedCar)},
                            ._traceAnnLineVisible = isLineVisible};
    return makeTraceAnnotation(sampleAnimatedCar, *rows,
                               withGivenColour(colour, std::move(written)));
}

} // namespace velmira::annotation_language
