// Raw deflate streams and their checksums, as PNG images and ZIP archives hold them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace velmira::compression {

enum class Matching {
    Anything,
    RunsOnly, // looks for repeats of the last byte alone: much faster on data that is mostly zero
};

/// Each operation appends what it has ready to the output.
class Deflater {
public:
    explicit Deflater(int level, Matching matching = Matching::Anything);
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    ~Deflater();

    void add(std::string_view bytes, std::string& output);

    /// Ends a section. Sections refer to nothing outside themselves and end on a whole byte, so
    /// they can be repeated and joined in any order, with endOfSections after the last.
    void endSection(std::string& output);

    /// Ends the stream; what is added next begins a new one.
    void endStream(std::string& output);

private:
    struct Stream;
    std::unique_ptr<Stream> stream_;
};

/// An empty final block.
inline constexpr std::string_view endOfSections{"\x03\x00", 2};

std::uint32_t crc32Of(std::string_view bytes, std::uint32_t soFar = 0);

/// A running Adler-32 checksum.
class Adler32 {
public:
    void add(std::string_view bytes);
    void addZeros(std::uint64_t count);
    std::uint32_t value() const { return value_; }

private:
    std::uint32_t value_ = 1;
};

} // namespace velmira::compression
