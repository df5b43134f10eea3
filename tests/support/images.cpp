/*
 * Turns pictures, PNG files and SVG files into bitmaps of 32-bit ARGB pixels and compares them.
 * PNG files are read by cairo, while SVG files first go through rsvg-convert or Inkscape, which
 * run as processes of their own and write a PNG into a scratch directory. imageDifference() gives
 * an empty string if two bitmaps are alike enough; otherwise it stores both and a map of the
 * differences for a person to look at. Failing tools and unreadable files throw.
 */
#include "support/images.h"

#include "picture/image_file.h"
#include "picture/painter.h"
#include "support/process.h"
#include "support/scratch.h"

#include <cairo.h>
#include <fmt/core.h>

#include <stdexcept>

// Fontconfig keeps its caches behind offsets, in which the leak checker sees no pointers.
extern "C" const char* __lsan_default_suppressions()
{
    // The leak sanitizer looks for a function of exactly this name, and ignores leaks whose call
    // stack passes through a matching module.
    return "leak:libfontconfig";
}

namespace velmira::support {
namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

/// Inkscape keeps its settings at home, so it is given one of its own.
void runEditor(const Texts& arguments)
{
    const Scratch home;
    // Going through env changes HOME for the editor alone and leaves the environment of the test
    // process as it is.
    Texts command = {"env", "HOME=" + home.path(), "inkscape"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    if (const Outcome outcome = run(command); outcome.status != 0)
        throw std::runtime_error("inkscape failed: " + outcome.errors);
}

bool differ(std::uint32_t a, std::uint32_t b, int tolerance)
{
    // Compares the four channels one by one, as signed numbers so that the difference may be
    // negative. With a tolerance of 64, the reds 00 and 40 are alike and 00 and 41 differ. A
    // single channel over the limit is enough.
    return a != b && std::ranges::any_of(std::array{0, 8, 16, 24}, [&](int shift) {
               return std::abs(static_cast<int>(a >> shift & 0xFF)
                               - static_cast<int>(b >> shift & 0xFF))
                      > tolerance;
           });
}

} // namespace

Bitmap readPng(const std::string& path)
{
    const Surface surface(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
    // On failure cairo returns a surface in an error state, not a null pointer, so the status has
    // to be asked.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(path + " is no PNG file");
    const int width = cairo_image_surface_get_width(surface.get());
    const int height = cairo_image_surface_get_height(surface.get());
    const auto* pixels =
        reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface.get()));
    // Copies the pixels, since the surface frees its own on return. The copy in one run relies on
    // rows without gaps, which holds for cairo's formats of four bytes a pixel.
    return {0, 0, width, height, {pixels, pixels + std::ptrdiff_t{width} * height}};
}

void writePngWithCairo(const Bitmap& bitmap, const std::string& path)
{
    // Cairo takes only a pointer to writable data, but writing the file just reads it. The surface
    // uses the bitmap's own memory, without a copy.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(bitmap.pixels.data()));
    const Surface surface(cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32,
                                                              bitmap.width, bitmap.height,
                                                              4 * bitmap.width),
                          cairo_surface_destroy);
    if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

Bitmap painted(const picture::Picture& picture, const picture::Box& extent, double width)
{
    // Made at the first call and then shared by all later ones.
    static picture::Typeface typeface;
    const picture::Framing framing = pngFraming(extent, width);
    picture::Painter painter(picture, framing.toImage, typeface, {});
    return picture::paintBitmap({{}, {framing.width, framing.height}}, {},
                                [&](auto& canvas) { painter.paint(canvas); });
}

Bitmap paintedAsSvg(const picture::Picture& picture, const picture::Box& extent, double width)
{
    // The detour over a file tests the same writer that makes real images, and the converter takes
    // only whole pixels, hence the rounding.
    const Scratch scratch;
    picture::writeImage(scratch.folder(), "a.svg", width, picture.withExtent(extent), {});
    return svgPixels(scratch / "a.svg", static_cast<int>(std::lround(width)));
}

Bitmap svgPixels(const std::string& path, int width)
{
    const Scratch scratch;
    const Outcome outcome =
        run({"rsvg-convert", "-w", std::to_string(width), "-o", scratch / "seen.png", path});
    // Stricter than runEditor(), which looks at the exit status alone: here the outcome has to
    // equal a new Outcome in full.
    if (outcome != Outcome{})
        throw std::runtime_error("rsvg-convert failed: " + outcome.errors);
    return readPng(scratch / "seen.png");
}

Bitmap svgPixelsInEditor(const std::string& path, int width)
{
    const Scratch scratch;
    runEditor({"--export-type=png", "--export-filename=" + scratch / "seen.png",
               "--export-width=" + std::to_string(width), path});
    return readPng(scratch / "seen.png");
}

void saveInEditor(const std::string& path, const std::string& savedPath)
{
    runEditor({"--export-type=svg", "--export-filename=" + savedPath, path});
}

std::uint32_t pixelAt(const Bitmap& bitmap, int column, int row)
{
    // The column must be less than the width, as a larger one would land in a later row; at()
    // catches only an index beyond the whole bitmap.
    return bitmap.pixels.at(static_cast<std::size_t>(row * bitmap.width + column));
}

std::uint32_t pixelAt(const picture::Picture& picture, picture::Point point)
{
    // Growing the point by 1.5 / 400 on each side gives a square of 3 / 400, painted 3 pixels
    // wide. A pixel is then 1 / 400 of a unit, and the middle one, at 1, 1, is centred on the
    // point.
    return pixelAt(painted(picture, picture::Box{point, point}.grown(1.5 / 400), 3), 1, 1);
}

std::string imageDifference(const Bitmap& expected, const Bitmap& actual, int tolerance,
                            int allowed)
{
    // Has to come first, because the pixels are paired by their index below, which means the same
    // place only if the sizes agree.
    if (expected.width != actual.width || expected.height != actual.height)
        return fmt::format("expected {} by {} pixels, not {} by {}", expected.width,
                           expected.height, actual.width, actual.height);
    // Copied just for its size: each pixel is then overwritten, with opaque red where the two
    // differ and transparent elsewhere.
    Bitmap difference = expected;
    std::ranges::transform(
        expected.pixels, actual.pixels, difference.pixels.begin(),
        [&](auto a, auto b) { return differ(a, b, tolerance) ? 0xFFFF0000 : 0; });
    const auto count = std::ranges::count(difference.pixels, 0xFFFF0000);
    if (count <= allowed)
        return {};

    // A folder outside any Scratch, so that the images are still there when the test has ended. It
    // is made only if more pixels differ than allowed.
    const std::string directory = platform::Folder(platform::temporaryDirectory())
                                      .makeNumbered("image-difference-", 1)
                                      .path();
    writePngWithCairo(expected, directory + "/expected.png");
    writePngWithCairo(actual, directory + "/actual.png");
    writePngWithCairo(difference, directory + "/difference.png");
    return fmt::format("{} pixels differ; see {}", count, directory);
}

} // namespace velmira::support
