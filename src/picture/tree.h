// What a picture is made of. Only this folder looks inside.
#pragma once

#include "picture/picture.h"

#include <cmath>
#include <utility>

namespace velmira::picture {

struct Text {
    std::string characters;

    bool operator==(const Text&) const = default;
};

struct Opacity {
    double value = 1;

    bool operator==(const Opacity&) const = default;
};

struct Clip {
    Box box;

    bool operator==(const Clip&) const = default;
};

struct Extent {
    Box box;

    bool operator==(const Extent&) const = default;
};

struct PixelFit {
    bool operator==(const PixelFit&) const = default;
};

using Effect = std::variant<Transform, Style, Opacity, Clip, Extent, PixelFit>;

struct Wrapped {
    Effect effect;
    Picture content;

    bool operator==(const Wrapped&) const = default;
};

/// Top to bottom.
using Overlay = std::vector<Picture>;

struct Node {
    std::variant<Path, Text, Wrapped, Overlay> kind;

    bool operator==(const Node&) const = default;
};

template <class... Visitors>
struct Overloaded : Visitors... {
    using Visitors::operator()...;
};

template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

/// The larger of two reaches. Unlike std::max it never loses a not-a-number, which must be noticed.
inline double further(double a, double b)
{
    return std::isnan(b) || b > a ? b : a;
}

} // namespace velmira::picture
