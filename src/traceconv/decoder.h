// Readers of little-endian fields, over input that arrives in chunks.
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

namespace velmira::traceconv {

/// The input ended too soon. The message gives the position at which the failing read began.
struct ShortageOfInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Hands out the bytes of its input from front to back.
class Decoder {
public:
    /// Gives the next chunk, which must last until the next call, or nothing at the end.
    using Source = std::function<std::optional<std::string_view>()>;

    explicit Decoder(Source source) : source_(std::move(source)) {}

    /// One read of the whole width.
    template <std::size_t width>
    std::array<std::uint8_t, width> takeField()
    {
        std::array<std::uint8_t, width> bytes{};
        const std::span<char> target(reinterpret_cast<char*>(bytes.data()), width);
        if (chunk_.size() >= width)
            takeFromChunk(target);
        else if (const std::uint64_t start = position_; !takeAcrossChunks(target))
            throwShortage(start);
        return bytes;
    }

    /// As many reads of one byte as fill the target.
    void takeBytes(std::span<char> target);

private:
    void takeFromChunk(std::span<char> target)
    {
        std::copy_n(chunk_.begin(), target.size(), target.begin());
        chunk_.remove_prefix(target.size());
        position_ += target.size();
    }

    bool takeAcrossChunks(std::span<char> target);
    [[noreturn]] static void throwShortage(std::uint64_t position);

    Source source_;
    std::string_view chunk_; // what is left of the current one
    std::uint64_t position_ = 0;
};

template <class T>
using Triple = std::array<T, 3>;

template <std::integral To>
constexpr To convertIntegral(std::integral auto value)
{
    return static_cast<To>(value);
}

constexpr std::int16_t toSigned16(std::uint16_t word)
{
    return convertIntegral<std::int16_t>(word);
}

constexpr std::int32_t toSigned32(std::uint32_t word)
{
    return convertIntegral<std::int32_t>(word);
}

inline std::uint16_t getU16(Decoder& in)
{
    const auto [b0, b1] = in.takeField<2>();
    return convertIntegral<std::uint16_t>(b0 | b1 << 8);
}

inline std::uint32_t getU32(Decoder& in)
{
    const auto [b0, b1, b2, b3] = in.takeField<4>();
    return convertIntegral<std::uint32_t>(b0 | b1 << 8 | b2 << 16 | b3 << 24);
}

inline std::int16_t getS16(Decoder& in)
{
    return toSigned16(getU16(in));
}

inline std::int32_t getS32(Decoder& in)
{
    return toSigned32(getU32(in));
}

inline bool getBool16(Decoder& in)
{
    return getU16(in) != 0;
}

template <auto reader>
auto getTriple(Decoder& in)
{
    return std::array{reader(in), reader(in), reader(in)}; // braces keep the order
}

inline constexpr auto getU16Triple = getTriple<getU16>;
inline constexpr auto getU32Triple = getTriple<getU32>;
inline constexpr auto getS16Triple = getTriple<getS16>;
inline constexpr auto getS32Triple = getTriple<getS32>;

} // namespace velmira::traceconv
