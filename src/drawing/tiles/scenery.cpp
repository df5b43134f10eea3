/*
 * Draws the trackside objects and the ghost cars from plain shapes, and looks them up by element
 * type. Each helper takes no input about style or surface, so its picture is a constant and the
 * table in sceneryPicture is built just once. Several objects are drawn lying down or upside down:
 * the barn, office building, windmill and Joe's have their tops towards -x, and the ship towards
 * -y. In over() the front part comes first, so details precede the walls behind them.
 */
#include "drawing/tiles/scenery.h"

#include "drawing/tiles/car_marker.h"
#include "drawing/tiles/palette.h"

#include <map>
#include <numbers>

namespace velmira::drawing {
namespace {

using namespace palette;
using picture::Arc;
using picture::east;
using picture::LineCap;
using picture::north;
using picture::regularTriangle;
using picture::south;

/// Two diagonal lines that cross at the origin.
Picture saltire(double length, Colour colour, double width)
{
    // The bar is centred on the origin, so turning it an eighth of a turn each way makes the arms
    // cross at their middles.
    const Picture bar = line({-length / 2, 0}, {length / 2, 0}, colour, width);
    return over(bar.rotated(0.125), bar.rotated(-0.125));
}

Picture palm()
{
    // An arc from 45 to 135 degrees, closed by its chord, gives a leaf that is flat below. Two of
    // them side by side are recentred so that the trunk stands under the point where they meet.
    const Picture leaf =
        outlined(closed(arcPath(Arc{{}, 0.25, 0.125, 0.375})), chartreuse, darkGreen);
    const Picture crown = centredAlongX(beside(leaf, east, leaf));
    return beside(outlined(boxPath(centredBox(1.0 / 12, 2.0 / 3)), burlywood), north, crown);
}

Picture cactus()
{
    const Picture arms =
        shape(polyline({{-0.1875, 0.0625}, {-0.1875, -0.125}, {0.1875, -0.125}, {0.1875, 0.125}}));
    const Picture stem = shape(polyline({{0, 0.25}, {0, -0.25}}));
    // The style is applied to both lines together. The lines are thin paths until then; the width
    // of 0.15 with round caps and joins gives the plant its body.
    return over(arms, stem)
        .styled({.lineWidth = 0.15,
                 .lineColour = yellowGreen,
                 .lineCap = LineCap::Round,
                 .lineJoin = picture::LineJoin::Round});
}

Picture pine()
{
    return beside(outlined(regularTriangle(0.625), chartreuse, darkGreen), south,
                  outlined(boxPath(centredBox(0.125, 0.125)), burlywood));
}

Picture tennisCourt()
{
    return over(line({-0.1875, 0}, {0.1875, 0}, whiteSmoke, 0.1),
                outlined(boxPath(centredBox(0.375, 0.75)), lawnGreen));
}

Picture gasStation()
{
    const Picture hose =
        line({-0.15, 0}, {-0.15, -0.3}, indianRed, 0.1).styled({.lineCap = LineCap::Round});
    // In 96ths of a tile, the display ends at 7, the middle light covers -8 to 1 and the lower one
    // -23 to -14, so the gaps between them are both 6.
    const Picture display = block({{-0.0375, 7.0 / 96}, {0.15, 23.0 / 96}}, darkTurquoise);
    const Picture middleLight = block({{0.05, -8.0 / 96}, {0.15, 1.0 / 96}}, lime);
    const Picture lowerLight = block({{0.05, -23.0 / 96}, {0.15, -14.0 / 96}}, red);
    const Picture pump = filled(roundedBox(centredBox(0.3, 0.6), {.topLeft = 0.0625}), whiteSmoke);
    return over(hose, display, middleLight, lowerLight, pump);
}

Picture barn()
{
    const Point apex{0, -0.25};
    // A 60 degree slice around one end of the roof's base. Laid over its mirror image it forms a
    // pointed arch with a base of 0.5, the height of the body below; the scaling by 0.4 flattens
    // only its rise.
    const Picture sector =
        outlined({apex, {Arc{apex, 0.5, 0.25, 5.0 / 12}}, true}, lightCoral, lightCoral);
    const Picture roof = over(sector.scaled(1, -1), sector).scaled(0.4, 1);
    const Picture body = outlined(boxPath(centredBox(0.4, 0.5)), lightCoral, lightCoral);
    const Picture window =
        over(saltire(1.0 / 3, whiteSmoke, 0.025), stroked(circle(1.0 / 6), whiteSmoke, 0.025));
    return over(window.translated({0.05, 0}), centred(beside(roof, east, body)));
}

Picture officeBuilding()
{
    const Picture window = block(centredBox(0.1875, 0.1875), dimGray);
    const Picture column = over(window.translated({0, 0.125}), window.translated({0, -0.125}));
    // The door's right side, 11/32, is half of the width 0.6875, so it stands flush with the
    // building's foot at +x. Gaps of 1/16 separate the door, the window columns and the far wall.
    const Picture door = block({{7.0 / 32, -0.125}, {11.0 / 32, 0.125}}, dimGray);
    return over(column.translated({-3.0 / 16, 0}), column.translated({1.0 / 16, 0}), door,
                block(centredBox(0.6875, 0.5), navajoWhite));
}

Picture windmill()
{
    // The triangle points up when built, and the quarter turn aims it at -x, away from the tower.
    // Centring it puts the sails' crossing in its middle.
    const Picture cap = centred(filled(regularTriangle(0.4), firebrick).rotated(0.25));
    return beside(over(saltire(0.5, whiteSmoke, 0.05), cap), east,
                  block(centredBox(0.15, 0.4), firebrick));
}

Picture ship()
{
    // The long side at y = 0.125 is the deck, on which the mast and deckhouse stand towards -y.
    const auto hull = polygon({{-0.375, 0.125}, {-0.375, 0.375}, {0.125, 0.375}, {0.375, 0.125}});
    const Picture mast = line({-0.2125, 0.125}, {-0.2125, -0.375}, whiteSmoke, 0.01);
    const Picture deckhouse = block({{-0.1125, -0.075}, {0.0875, 0.125}}, dimGray);
    return over(filled(hull, chocolate), mast, deckhouse);
}

Picture joes()
{
    // The text is shrunk and turned before it is moved, so the translation is in tiles and lands
    // on the board's centre, (-0.125, 0.2).
    const Picture lettering = picture::centredText("Joe's").styled({.fill = picture::Fill{violet}});
    const Picture board = block({{-0.25, -0.05}, {0, 0.45}}, dimGray);
    const Picture post =
        line({0, 0.2}, {0.25, 0.2}, dimGray, 0.1).styled({.lineCap = LineCap::Square});

    constexpr double eaves = -1.0 / 12;
    // The roof rises from the eaves towards -x, to about -0.246. Roof, wall and door share the
    // centre line y = -0.075, and the roof overhangs the wall by 0.075 on each side.
    constexpr double ridge = eaves - 3 * std::numbers::sqrt3 / 32;
    const Picture roof =
        filled(polygon({{eaves, -0.45}, {eaves, 0.3}, {ridge, -0.075}}), chocolate);
    const Picture door = block({{0.05, -0.225}, {0.25, 0.075}}, chocolate);
    const Picture wall = block({{eaves, -0.375}, {0.25, 0.225}}, sandyBrown);
    return over(lettering.scaled(1.0 / 6).rotated(0.25).translated({-0.125, 0.2}), board, post,
                roof, door, wall);
}

} // namespace

Picture sceneryPicture(ElementType type)
{
    using enum ElementType;
    // Filled on the first call and shared by later ones. A new kind of scenery needs an entry
    // here.
    static const std::map<ElementType, Picture> pictures = {
        {PlayerGhost, carMarkerShape(blue)},
        {OpponentGhost, carMarkerShape(red)},
        {Palm, palm()},
        {Cactus, cactus()},
        {Pine, pine()},
        {TennisCourt, tennisCourt()},
        {GasStation, gasStation()},
        {Barn, barn()},
        {OfficeBuilding, officeBuilding()},
        {Windmill, windmill()},
        {Ship, ship()},
        {Joes, joes()},
    };
    const auto entry = pictures.find(type);
    // A type without an entry gives an empty picture rather than an error, so a forgotten entry
    // shows up only as a missing object.
    return entry == pictures.end() ? Picture() : entry->second;
}

} // namespace velmira::drawing
