/*
 * Encodes a bitmap of ink as a PNG file of the full image size. The compressed data is joined from
 * sections: blank rows above, the ink's rows, and blank rows below, with a checksum kept alongside
 * over the same bytes before compression. Each encoding starts the data and checksum afresh, but
 * the blank sections stay for the next image. As these are members, one encoder can serve only one
 * encoding at a time.
 */
#include "picture/png_encoder.h"

#include "platform/stop.h"

#include <bit>

namespace velmira::picture {
namespace {

using namespace std::literals;
using compression::Matching;

constexpr std::size_t bytesPerPixel = 4;
constexpr char upFilter = 2;

void appendBigEndian(std::string& bytes, std::uint32_t value)
{
    // The highest byte goes first: 258 becomes 0, 0, 1, 2.
    for (const int shift : {24, 16, 8, 0})
        bytes += static_cast<char>(value >> shift);
}

void appendChunk(std::string& file, std::string_view type, std::string_view data)
{
    appendBigEndian(file, static_cast<std::uint32_t>(data.size()));
    file.append(type).append(data);
    // The checksum runs on from the type into the data, whereas the length counts the data alone.
    appendBigEndian(file, compression::crc32Of(data, compression::crc32Of(type)));
}

/// From premultiplied 0xAARRGGBB to the word whose bytes are plain red, green, blue and alpha.
std::uint32_t plainRgba(std::uint32_t pixel)
{
    // filterUp() reads the words byte by byte in memory order, so red must be in the lowest byte.
    static_assert(std::endian::native == std::endian::little);
    const std::uint32_t alpha = pixel >> 24;
    // Opaque pixels only need red and blue swapped; alpha 0 must not reach the division.
    if (alpha == 255 || alpha == 0)
        return (pixel & 0xFF00FF00) | (pixel >> 16 & 0xFF) | (pixel & 0xFF) << 16;
    const auto plain = [&](int shift) {
        // Half of alpha is added to round to nearest: 64 at alpha 128 gives 16384 / 128 = 128. No
        // colour may exceed alpha, or the result would spill into the next channel.
        return ((pixel >> shift & 0xFF) * 255 + alpha / 2) / alpha;
    };
    return plain(16) | plain(8) << 8 | plain(0) << 16 | alpha << 24;
}

/// Writes the difference of each byte from the one above it.
void filterUp(std::span<const std::uint32_t> row, std::span<const std::uint32_t> above, char* out)
{
    const auto* const bytes = reinterpret_cast<const unsigned char*>(row.data());
    const auto* const bytesAbove = reinterpret_cast<const unsigned char*>(above.data());
    for (std::size_t i = 0, size = row.size_bytes(); i < size; ++i)
        out[i] = static_cast<char>(bytes[i] - bytesAbove[i]);
}

} // namespace

PngEncoder::PngEncoder(int width, int height, std::stop_token stop)
    : width_(width),
      height_(height),
      stop_(std::move(stop)),
      denseDeflater_(1),
      sparseDeflater_(1, Matching::RunsOnly)
{}

std::size_t PngEncoder::rowSize() const
{
    return 1 + bytesPerPixel * static_cast<std::size_t>(width_);
}

std::string PngEncoder::encode(const Bitmap& ink)
{
    data_ = "\x78\x01"; // a zlib stream with a window of 32 KiB
    checksum_ = {};
    addBlankRows(ink.top);
    addInkRows(ink);
    addBlankRows(height_ - ink.top - ink.height);
    data_ += compression::endOfSections;
    appendBigEndian(data_, checksum_.value());

    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(width_));
    appendBigEndian(header, static_cast<std::uint32_t>(height_));
    // The suffix keeps the zeros, at which a plain C string would end.
    header += "\x08\x06\0\0\0"sv; // 8-bit RGBA, not interlaced

    std::string file = "\x89PNG\r\n\x1A\n";
    appendChunk(file, "IHDR", header);
    appendChunk(file, "IDAT", data_);
    appendChunk(file, "IEND", {});
    return file;
}

/// A blank row is unfiltered and all zero, so it reads the same whatever stands above it.
void PngEncoder::addBlankRows(int count)
{
    const auto rows = static_cast<unsigned>(count);
    // Joins the count from powers of two: 5 rows take the sections of 1 and 4. The section of 2 is
    // still made on the way, because the cache is filled in order and indexed by power.
    for (std::size_t power = 0; rows >> power != 0; ++power) {
        if (power == blankSections_.size()) {
            const std::string row(rowSize(), '\0');
            std::string section;
            for (unsigned i = 0; i < 1U << power; ++i)
                sparseDeflater_.add(row, section);
            // Ended before it is stored, as it will be reused, and as addInkRows() may use the
            // same deflater next.
            sparseDeflater_.endSection(section);
            blankSections_.push_back(std::move(section));
        }
        if ((rows >> power & 1) != 0)
            data_ += blankSections_[power];
    }
    checksum_.addZeros(std::uint64_t{rows} * rowSize());
}

void PngEncoder::addInkRows(const Bitmap& ink)
{
    const auto width = static_cast<std::size_t>(ink.width);
    const std::size_t start = 1 + bytesPerPixel * static_cast<std::size_t>(ink.left);
    const std::size_t end = start + bytesPerPixel * width;
    // In an image 100 wide, ink 50 wide still counts as sparse and 51 as dense.
    compression::Deflater& deflater = 2 * ink.width > width_ ? denseDeflater_ : sparseDeflater_;

    std::vector<std::uint32_t> row(width);
    // Zeros are right for the first row, since a blank row or the image's edge lies above it.
    std::vector<std::uint32_t> above(width);
    // Outside the ink the differences stay zero, so only the bytes from start to end are rewritten
    // for each row.
    std::string filtered(rowSize(), '\0');
    filtered.front() = upFilter;
    const std::string_view bytes = filtered;
    for (std::span rest = ink.pixels; !rest.empty(); rest = rest.subspan(width)) {
        platform::throwIfStopped(stop_);
        std::ranges::transform(rest.first(width), row.begin(), plainRgba);
        filterUp(row, above, &filtered[start]);
        // This row becomes the one above; the older one is overwritten in the next round.
        row.swap(above);

        deflater.add(bytes, data_);
        // The four steps follow the row's byte order, which the checksum depends on, and together
        // cover the whole row.
        checksum_.add(bytes.substr(0, 1));
        checksum_.addZeros(start - 1);
        checksum_.add(bytes.substr(start, end - start));
        checksum_.addZeros(bytes.size() - end);
    }
    deflater.endSection(data_);
}

} // namespace velmira::picture
