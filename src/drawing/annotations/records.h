// What the user can draw over a map. Lengths are in tiles; angles are in degrees, counter-clockwise
// from the east. A protected colour is one that the user chose, and that outer colours leave alone.
#pragma once

#include "drawing/annotations/direction.h"
#include "drawing/annotations/setter.h"

#include <cstdint>
#include <string>

namespace velmira::drawing {

// A light colour, for which captionBackgroundColour picks a black box.
inline constexpr Colour defaultAnnotationColour{255, 255, 0};

using GridPoint = std::pair<std::int32_t, std::int32_t>;

/// A text on a box. Its owner places it; its own position takes no part in its picture.
struct CaptAnnotation {
    // Still counts when captions are compared. Designated initialisers, as in drawSplitAnnotation,
    // must follow the order of these members, so reordering them can break callers.
    Point _captAnnPosition;
    Colour _captAnnColour = defaultAnnotationColour;
    // Raised by protectAnnColour and by what builds on it; writing the colour alone leaves it as
    // it is.
    bool _captAnnColourIsProtected = false;
    // At 0 the box is still built, but does not show.
    double _captAnnBgOpacity = 0;
    // Chooses the point of the box that lies on the origin and, for a caption with an owner, the
    // side of the marker it goes to.
    CardinalDirection _captAnnAlignment = CardinalDirection::E;
    // Measured against the map, even when the owner is turned.
    double _captAnnAngle = 0;
    // The box scales along with the text, and 0 hides both.
    double _captAnnSize = 0.4; // the em of the text
    // Empty text gets a box of no width and no height.
    std::string _captAnnText;

    // Compares every member exactly, numbers included, and takes in new members by itself.
    bool operator==(const CaptAnnotation&) const = default;
};

/// A car marker, centred on its position.
struct CarAnnotation {
    // The caption has a colour and a flag of its own; applyAnnColourDeep reaches both.
    Colour _carAnnColour = defaultAnnotationColour;
    // Applies to the marker and not to the caption.
    double _carAnnOpacity = 1;
    bool _carAnnColourIsProtected = false;
    Point _carAnnPosition;
    double _carAnnAngle = 0;
    // At 0 the caption vanishes with the marker.
    double _carAnnSize = 0.5; // the length of the marker
    CaptAnnotation _carAnnCaption;

    bool operator==(const CarAnnotation&) const = default;
};

/// A straight line that starts at its position.
struct SegAnnotation {
    Colour _segAnnColour = defaultAnnotationColour;
    bool _segAnnColourIsProtected = false;
    Point _segAnnPosition;
    // Turns the line about its start, not its middle.
    double _segAnnAngle = 0;
    // From (1, 1) at an angle of 90, a length of 3 ends at (1, 4).
    double _segAnnLength = 1;
    CaptAnnotation _segAnnCaption;

    bool operator==(const SegAnnotation&) const = default;
};

/// A line along the grid, captioned with its index.
struct SplitAnnotation {
    // No flag goes with this colour, and the split's Kind lists no colour, so applyAnnColour does
    // not accept a split.
    Colour _splAnnColour = defaultAnnotationColour;
    // Whole numbers, so a split starts where grid lines cross and not in the middle of a tile.
    GridPoint _splAnnPosition{1, 1};
    CardinalDirection _splAnnDirection = CardinalDirection::N;
    // Whole tiles along the direction; a negative length would run the opposite way.
    std::int32_t _splAnnLength = 1;
    // Drawn in decimal as the caption's text.
    std::int32_t _splAnnIndex = 1;
    // Opaque, unlike the box of a plain caption, whose default is 0.
    double _splAnnCaptBgOpacity = 1;
    CardinalDirection _splAnnCaptAlignment = CardinalDirection::N;

    bool operator==(const SplitAnnotation&) const = default;
};

// Starting points for the setters, which work on a copy and so leave these as they are.
inline const CaptAnnotation defaultCaptAnnotation{};
inline const CarAnnotation defaultCarAnnotation{};
inline const SegAnnotation defaultSegAnnotation{};
inline const SplitAnnotation defaultSplitAnnotation{};

// Each setter takes the new value, or a function of the old one, and then the record. Doubling
// through captAnnSize takes the default 0.4 to 0.8. The record and value types are deduced from
// the member pointer.
inline constexpr Setter captAnnPosition{&CaptAnnotation::_captAnnPosition};
inline constexpr Setter captAnnColour{&CaptAnnotation::_captAnnColour};
inline constexpr Setter captAnnColourIsProtected{&CaptAnnotation::_captAnnColourIsProtected};
inline constexpr Setter captAnnBgOpacity{&CaptAnnotation::_captAnnBgOpacity};
inline constexpr Setter captAnnAlignment{&CaptAnnotation::_captAnnAlignment};
inline constexpr Setter captAnnAngle{&CaptAnnotation::_captAnnAngle};
inline constexpr Setter captAnnSize{&CaptAnnotation::_captAnnSize};
inline constexpr Setter captAnnText{&CaptAnnotation::_captAnnText};

// Changes the marker's colour alone, without protecting it or touching the caption.
inline constexpr Setter carAnnColour{&CarAnnotation::_carAnnColour};
inline constexpr Setter carAnnOpacity{&CarAnnotation::_carAnnOpacity};
inline constexpr Setter carAnnColourIsProtected{&CarAnnotation::_carAnnColourIsProtected};
inline constexpr Setter carAnnPosition{&CarAnnotation::_carAnnPosition};
inline constexpr Setter carAnnAngle{&CarAnnotation::_carAnnAngle};
inline constexpr Setter carAnnSize{&CarAnnotation::_carAnnSize};
// Given a function, this changes part of the nested caption and keeps the rest.
inline constexpr Setter carAnnCaption{&CarAnnotation::_carAnnCaption};

inline constexpr Setter segAnnColour{&SegAnnotation::_segAnnColour};
inline constexpr Setter segAnnColourIsProtected{&SegAnnotation::_segAnnColourIsProtected};
inline constexpr Setter segAnnPosition{&SegAnnotation::_segAnnPosition};
inline constexpr Setter segAnnAngle{&SegAnnotation::_segAnnAngle};
// The way to resize a segment, since its Kind offers no size.
inline constexpr Setter segAnnLength{&SegAnnotation::_segAnnLength};
inline constexpr Setter segAnnCaption{&SegAnnotation::_segAnnCaption};

// These setters are the only way here to make a changed copy of a split, as its Kind offers
// nothing but drawing.
inline constexpr Setter splAnnColour{&SplitAnnotation::_splAnnColour};
inline constexpr Setter splAnnPosition{&SplitAnnotation::_splAnnPosition};
inline constexpr Setter splAnnDirection{&SplitAnnotation::_splAnnDirection};
inline constexpr Setter splAnnLength{&SplitAnnotation::_splAnnLength};
inline constexpr Setter splAnnIndex{&SplitAnnotation::_splAnnIndex};
inline constexpr Setter splAnnCaptBgOpacity{&SplitAnnotation::_splAnnCaptBgOpacity};
inline constexpr Setter splAnnCaptAlignment{&SplitAnnotation::_splAnnCaptAlignment};

// clang-format off
constexpr auto formOf(text::Of<CaptAnnotation>)
{
    // The names are plain strings, so renaming a member does not rename it here. A new member must
    // be added by hand, in the order of the struct, whereas the comparison picks it up alone.
    return text::recordForm("CaptAnnotation",
        text::Field{"_captAnnPosition", &CaptAnnotation::_captAnnPosition},
        text::Field{"_captAnnColour", &CaptAnnotation::_captAnnColour},
        text::Field{"_captAnnColourIsProtected", &CaptAnnotation::_captAnnColourIsProtected},
        text::Field{"_captAnnBgOpacity", &CaptAnnotation::_captAnnBgOpacity},
        text::Field{"_captAnnAlignment", &CaptAnnotation::_captAnnAlignment},
        text::Field{"_captAnnAngle", &CaptAnnotation::_captAnnAngle},
        text::Field{"_captAnnSize", &CaptAnnotation::_captAnnSize},
        text::Field{"_captAnnText", &CaptAnnotation::_captAnnText});
}

// The unnamed argument only selects the overload by its type; no value is read from it.
constexpr auto formOf(text::Of<CarAnnotation>)
{
    return text::recordForm("CarAnnotation",
        text::Field{"_carAnnColour", &CarAnnotation::_carAnnColour},
        text::Field{"_carAnnOpacity", &CarAnnotation::_carAnnOpacity},
        text::Field{"_carAnnColourIsProtected", &CarAnnotation::_carAnnColourIsProtected},
        text::Field{"_carAnnPosition", &CarAnnotation::_carAnnPosition},
        text::Field{"_carAnnAngle", &CarAnnotation::_carAnnAngle},
        text::Field{"_carAnnSize", &CarAnnotation::_carAnnSize},
        text::Field{"_carAnnCaption", &CarAnnotation::_carAnnCaption});
}

constexpr auto formOf(text::Of<SegAnnotation>)
{
    // The caption is listed as one field, and its own form is given above.
    return text::recordForm("SegAnnotation",
        text::Field{"_segAnnColour", &SegAnnotation::_segAnnColour},
        text::Field{"_segAnnColourIsProtected", &SegAnnotation::_segAnnColourIsProtected},
        text::Field{"_segAnnPosition", &SegAnnotation::_segAnnPosition},
        text::Field{"_segAnnAngle", &SegAnnotation::_segAnnAngle},
        text::Field{"_segAnnLength", &SegAnnotation::_segAnnLength},
        text::Field{"_segAnnCaption", &SegAnnotation::_segAnnCaption});
}

constexpr auto formOf(text::Of<SplitAnnotation>)
{
    // The direction and the alignment share a type, so only the names and member pointers tell
    // them apart.
    return text::recordForm("SplitAnnotation",
        text::Field{"_splAnnColour", &SplitAnnotation::_splAnnColour},
        text::Field{"_splAnnPosition", &SplitAnnotation::_splAnnPosition},
        text::Field{"_splAnnDirection", &SplitAnnotation::_splAnnDirection},
        text::Field{"_splAnnLength", &SplitAnnotation::_splAnnLength},
        text::Field{"_splAnnIndex", &SplitAnnotation::_splAnnIndex},
        text::Field{"_splAnnCaptBgOpacity", &SplitAnnotation::_splAnnCaptBgOpacity},
        text::Field{"_splAnnCaptAlignment", &SplitAnnotation::_splAnnCaptAlignment});
}
// clang-format on

} // namespace velmira::drawing
