// Opaque colours. Where something is translucent, its opacity stands beside its colour.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmira::picture {

/// An 8-bit sRGB triple, which images show exactly.
struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Colour&) const = default;
};

inline constexpr Colour black{0, 0, 0};
inline constexpr Colour white{255, 255, 255};

/// The colour written 0xRRGGBB.
constexpr Colour hexColour(std::uint32_t digits)
{
    return {static_cast<std::uint8_t>(digits >> 16), static_cast<std::uint8_t>(digits >> 8),
            static_cast<std::uint8_t>(digits)};
}

/// The colour of one of the 147 keywords of SVG 1.1, in lower case.
std::optional<Colour> namedColour(std::string_view name);

/// Shows the components as linear light.
std::string textForm(Colour colour, int precedence);

} // namespace velmira::picture
