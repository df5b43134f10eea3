/*
 * Compresses bytes into raw deflate data through one zlib stream and keeps the CRC-32 and Adler-32
 * sums that raw data lacks. Adding, ending a section and ending the stream all go through the same
 * loop and differ only in the flush mode they hand to zlib. The checksums are kept apart from the
 * stream, so the caller has to feed them itself.
 */
#include "compression/deflate.h"

#define ZLIB_CONST
#include <zlib.h>

#include <array>
#include <stdexcept>

namespace velmira::compression {
namespace {

const Bytef* dataOf(std::string_view bytes)
{
    return reinterpret_cast<const Bytef*>(bytes.data());
}

} // namespace

// zlib's internal state points back at its z_stream, so this object must stay at one address; the
// owning pointer sees to that.
struct Deflater::Stream {
    z_stream zlib{};
    std::array<char, 16384> buffer{};

    void run(std::string_view bytes, int flush, std::string& output)
    {
        zlib.next_in = dataOf(bytes);
        zlib.avail_in = static_cast<uInt>(bytes.size());
        do {
            zlib.next_out = reinterpret_cast<Bytef*>(buffer.data());
            zlib.avail_out = static_cast<uInt>(buffer.size());
            // Only a stream error is fatal. If the last output filled the buffer exactly, one more
            // call finds nothing to do, reports Z_BUF_ERROR and appends no bytes.
            if (deflate(&zlib, flush) == Z_STREAM_ERROR)
                throw std::runtime_error("Compression failed.");
            output.append(buffer.data(), buffer.size() - zlib.avail_out);
        } while (zlib.avail_out == 0);
    }
};

Deflater::Deflater(int level, Matching matching) : stream_(std::make_unique<Stream>())
{
    // Runs need no hash table, and zlib spends its time on sliding and clearing a large one.
    const bool runsOnly = matching == Matching::RunsOnly;
    const int memoryLevel = runsOnly ? 5 : 8;
    const int strategy = runsOnly ? Z_RLE : Z_DEFAULT_STRATEGY;
    // Negative window bits select raw deflate, without header or trailing checksum.
    if (deflateInit2(&stream_->zlib, level, Z_DEFLATED, -MAX_WBITS, memoryLevel, strategy) != Z_OK)
        throw std::runtime_error("Compression could not be started.");
}

Deflater::~Deflater()
{
    deflateEnd(&stream_->zlib);
}

void Deflater::add(std::string_view bytes, std::string& output)
{
    stream_->run(bytes, Z_NO_FLUSH, output);
}

void Deflater::endSection(std::string& output)
{
    // A full flush pads to a whole byte and forgets the history, so later matches cannot reach
    // back past this point.
    stream_->run({}, Z_FULL_FLUSH, output);
}

void Deflater::endStream(std::string& output)
{
    stream_->run({}, Z_FINISH, output);
    // The reset keeps the level, the strategy and the allocated memory.
    deflateReset(&stream_->zlib);
}

std::uint32_t crc32Of(std::string_view bytes, std::uint32_t soFar)
{
    // A null pointer would make zlib start afresh.
    return bytes.empty() ? soFar
                         : static_cast<std::uint32_t>(crc32_z(soFar, dataOf(bytes), bytes.size()));
}

void Adler32::add(std::string_view bytes)
{
    if (!bytes.empty())
        value_ = static_cast<std::uint32_t>(adler32_z(value_, dataOf(bytes), bytes.size()));
}

void Adler32::addZeros(std::uint64_t count)
{
    // Over zeros alone the first sum stays 1, and the second counts them.
    constexpr std::uint32_t modulus = 65521;
    // The second sum is itself taken modulo 65521, so whole multiples drop out. For 65524 zeros
    // the length is 3, and the sum of the zeros alone is 0x00030001.
    const auto length = static_cast<std::uint32_t>(count % modulus);
    value_ = static_cast<std::uint32_t>(
        adler32_combine(value_, length << 16 | 1, static_cast<z_off_t>(length)));
}

} // namespace velmira::compression
