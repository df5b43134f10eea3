/*
 * Checks the track model's enumerations and records: their text, their order, the properties that
 * element types share, and the ranges that can be made of them. Two kinds of stepping are set
 * against each other. Ordinary enumerations stop or fail at their ends, while orientations go
 * round in a circle of four unless a range is given a limit.
 */
#include "support/scratch.h"
#include "track/orientation.h"
#include "track/properties.h"

#include <gtest/gtest.h>

#include <set>

namespace velmira::track {
namespace {

using enum ElementType;
using enum Horizon;
using enum Orientation;
using support::errorOf;
using text::show;
using text::showList;

TEST(TextForms, NestRecordsWithoutParentheses)
{
    // Precedence 11 asks for brackets round a record, and only the outermost gets them. At 10,
    // further down, there are none.
    EXPECT_EQ(text::showPrec(11, blankTile, "!"),
              "(Tile {tileElement = Element {elementType = Blank, elementSurface = Tarmac, "
              "elementChirality = Achiral, elementOrientation = Q1}, tileTerrain = Terrain "
              "{terrainType = Plain, terrainOrientation = Q1}})!");
    EXPECT_EQ(text::showPrec(11, Joes), "Joe's");
    EXPECT_EQ(text::showPrec(10, elementProperties(SolidRamp)),
              "ElementProperties {elementConnectivity = Linear, elementAttributes = "
              "[Solid,Ramp,Transition], elementSize = Small}");
}

TEST(Ordering, GoesFieldByField)
{
    using enum Chirality;
    using enum ElementSurface;
    // In these cases the left side has the last orientation, Q4, yet comes first, because an
    // earlier field already decides.
    EXPECT_TRUE(compareElement({Road, Ice, Sinistral, Q4}, {Crossroad}) < 0);
    EXPECT_TRUE(compareElement({Road, Tarmac, Sinistral, Q4}, {Road, Dirt}) < 0);
    EXPECT_TRUE(compareElement({Road, Dirt, Dextral, Q4}, {Road, Dirt, Sinistral}) < 0);
    EXPECT_TRUE(compareTerrain({TerrainType::Water, Q4}, {TerrainType::AngledMargin}) < 0);
}

TEST(Properties, FormTwentyTwoGroupsWithEightLargeTypes)
{
    std::set<const ElementProperties*> groups;
    std::vector<ElementType> squares;
    std::vector<ElementType> pairs;
    for (const ElementType type : enumFrom(Blank)) {
        // The set holds addresses, so types of one group must share a single object; equal copies
        // would be counted apart.
        groups.insert(&elementProperties(type));
        // What is neither one tile nor two by two goes to the pairs: six squares and two pairs
        // make the eight large types.
        if (const Footprint footprint = tileFootprint({{type}}); footprint != Footprint{1, 1})
            (footprint == Footprint{2, 2} ? squares : pairs).push_back(type);
    }
    EXPECT_EQ(groups.size(), 22);
    EXPECT_EQ(show(squares),
              "[CorkUpDown,LargeCorner,BankedCorner,ElevatedCorner,LargeSplit,Chicane]");
    EXPECT_EQ(show(pairs), "[Looping,CorkLeftRight]");
    EXPECT_TRUE(elementTypeHasAttribute(ElementAttribute::Scenery, UnknownElement));
    EXPECT_FALSE(elementTypeHasAttribute(ElementAttribute::Banked, BankedRoad));
}

TEST(Enumerations, RangesStopAtTheirEnds)
{
    EXPECT_EQ(showList(enumFrom(FillerQ3)), "[FillerQ3,FillerQ4,UnknownElement]");
    EXPECT_EQ(showList(enumFromTo(Country, Alpine)), "[]");
    // The distance between the first two is kept for the rest, upwards here and downwards in the
    // next line.
    EXPECT_EQ(showList(enumFromThen(Desert, Alpine)), "[Desert,Alpine,Country]");
    EXPECT_EQ(showList(enumFromThen(Country, Alpine)), "[Country,Alpine,Desert]");
    EXPECT_EQ(showList(enumFromThenTo(Alpine, Tropical, Alpine)), "[Alpine]");
    // The step goes down but the limit lies above the start, so not even the start is given.
    EXPECT_EQ(showList(enumFromThenTo(Alpine, Desert, Country)), "[]");
}

TEST(Enumerations, SteppingOffAnEndFails)
{
    EXPECT_EQ(succ(Country), UnknownHorizon);
    EXPECT_EQ(pred(ElementSize::Large), ElementSize::Small);
    EXPECT_EQ(errorOf([] { toEnum<Chirality>(-1); }),
              "toEnum{Chirality}: tag (-1) is outside of enumeration's range (0,2)");
    EXPECT_EQ(errorOf([] { succ(UnknownElement); }),
              "succ{ElementType}: tried to take `succ' of last tag in enumeration");
    EXPECT_EQ(errorOf([] { pred(Desert); }),
              "pred{Horizon}: tried to take `pred' of first tag in enumeration");
}

TEST(Orientations, GoRoundButBoundedRangesDoNot)
{
    // Tags count modulo 4 from Q1 as 0, and never come out negative: -5 gives 3, which is Q4.
    EXPECT_EQ(orientationToEnum(-5), Q4);
    EXPECT_EQ(orientationToEnum(INT32_MIN), Q1);
    // INT32_MAX leaves 3, and Q2 adds 1, which comes round to Q1. The plain sum would not fit in
    // 32 bits.
    EXPECT_EQ(addOrientation(INT32_MAX, Q2), Q1);
    EXPECT_EQ(orientationPred(Q1), Q4);

    // These ranges have no end of their own, so five are taken, enough to see them come round.
    const auto five = std::views::take(5);
    EXPECT_EQ(showList(orientationsFrom(Q4) | five), "[Q4,Q1,Q2,Q3,Q4]");
    EXPECT_EQ(showList(orientationsFromThen(Q2, Q1) | five), "[Q2,Q1,Q4,Q3,Q2]");
    // A step of zero repeats the start for ever if the limit is not below it, and gives nothing if
    // it is, as in the next line.
    EXPECT_EQ(showList(orientationsFromThenTo(Q2, Q2, Q2) | five), "[Q2,Q2,Q2,Q2,Q2]");
    EXPECT_EQ(showList(orientationsFromThenTo(Q2, Q2, Q1)), "[]");
    // With a limit there is no going round: the step after Q3 would pass Q4, so the range ends.
    EXPECT_EQ(showList(orientationsFromThenTo(Q1, Q3, Q4)), "[Q1,Q3]");
    EXPECT_EQ(showList(orientationsFromTo(Q4, Q1)), "[]");
}

} // namespace
} // namespace velmira::track
