// The records of a game-state dump. Their fields stand in file order; what they mean is the game's
// business, and only the player's position and rotations are ever looked at.
#pragma once

#include "text/text_form.h"
#include "text/unicode.h"
#include "traceconv/decoder.h"

namespace velmira::traceconv {

/// Bytes that are kept but not interpreted.
template <std::size_t size>
struct Block {
    std::array<char, size> bytes{};
};

/// 210 bytes in the file. Positions are 16.16 fixed point, rotations count 1024 to the turn.
struct CarState {
    // The lap trace shows these raw: 1.5 is stored and printed as 98304, which is 1.5 * 65536.
    Triple<std::uint32_t> pos1{};
    Triple<std::uint32_t> pos2{};
    std::int16_t rotXZ = 0;
    std::int16_t rotYZ = 0;
    std::int16_t rotXY = 0;
    std::int16_t grav = 0;
    std::int16_t steer = 0;
    std::uint16_t curRpm = 0;
    std::uint16_t lastRpm = 0;
    std::uint16_t idleRpm = 0;
    std::int16_t speedDiff = 0;
    std::uint16_t speed = 0;
    std::uint16_t speed2 = 0;
    std::uint16_t lastSpeed = 0;
    std::uint16_t rawGearRatio = 0;
    std::uint16_t gearRatio = 0;
    std::uint16_t knobX = 0;
    std::int16_t whlAngle36 = 0;
    std::uint16_t knobY = 0;
    std::uint16_t knobX2 = 0;
    std::uint16_t knobY2 = 0;
    std::uint16_t angleZ = 0;
    std::int16_t frontWhlAngle40 = 0;
    std::uint16_t field42 = 0;
    std::uint16_t demandedGrip = 0;
    std::uint16_t surfaceGripSum = 0;
    std::int16_t field48 = 0;
    // Fills the record up: 24 bytes of positions and 25 fields of 2 bytes come before it, and 74 +
    // 136 = 210.
    Block<136> csData;
};

/// 1120 bytes in the file.
struct GameState {
    // The layout in memory differs from the file, as a flag shrinks to a bool and padding may be
    // added, so a record has to be decoded field by field.
    Block<288> gsData1;
    Triple<std::uint16_t> v1{};
    Triple<std::uint16_t> v2{};
    Triple<std::uint16_t> v3{};
    Triple<std::uint16_t> v4{};
    std::uint16_t fis = 0;
    std::uint16_t fps = 0;
    std::uint32_t dist = 0;
    std::uint16_t frame = 0;
    std::uint16_t unk1 = 0;
    std::uint16_t unk2 = 0;
    // Takes 2 bytes in the file, where any value but 0 means true; the exact word is not kept.
    bool playerFinish = false;
    bool oppFinish = false;
    std::uint16_t fpsCount = 0;
    std::uint16_t impactSpeed = 0;
    std::uint16_t topSpeed = 0;
    std::uint16_t jumps = 0;
    // Begins 338 bytes into the record, so in a dump the first player's pos1 stands at byte 340,
    // after the count.
    CarState player;
    CarState opponent;
    // Begins at byte 758, after both cars of 210 bytes, and 758 + 362 = 1120.
    Block<362> gsData2;
};

// traceLine unpacks these by position, so the order here fixes the last three columns of the lap
// trace.
inline Triple<std::int16_t> carRotations(const CarState& car)
{
    return {car.rotXZ, car.rotYZ, car.rotXY};
}

// Found through the namespace of Block, and tried before the other forms in valueText. A string
// literal is a single word, so the precedence never calls for parentheses.
template <std::size_t size>
std::string textForm(const Block<size>& block, int /*precedence*/)
{
    // The bytes need not be UTF-8, so each is taken for the character of its own code: E9 becomes
    // U+00E9, not U+FFFD. The explicit size keeps zero bytes in.
    return text::stringLiteralText(text::fromLatin1({block.bytes.data(), size}));
}

// These two tables drive the decoding as well as the text forms.
// clang-format off
constexpr auto formOf(text::Of<CarState>)
{
    using text::Field;
    // The rows must follow the file: swapping two rows of the same type swaps their values, and
    // leaving one out shifts all that come after it. The labels matter only for the text form.
    return text::recordForm("CarState",
        Field{"pos1", &CarState::pos1},
        Field{"pos2", &CarState::pos2},
        Field{"rotXZ", &CarState::rotXZ},
        Field{"rotYZ", &CarState::rotYZ},
        Field{"rotXY", &CarState::rotXY},
        Field{"grav", &CarState::grav},
        Field{"steer", &CarState::steer},
        Field{"curRpm", &CarState::curRpm},
        Field{"lastRpm", &CarState::lastRpm},
        Field{"idleRpm", &CarState::idleRpm},
        Field{"speedDiff", &CarState::speedDiff},
        Field{"speed", &CarState::speed},
        Field{"speed2", &CarState::speed2},
        Field{"lastSpeed", &CarState::lastSpeed},
        Field{"rawGearRatio", &CarState::rawGearRatio},
        Field{"gearRatio", &CarState::gearRatio},
        Field{"knobX", &CarState::knobX},
        Field{"whlAngle36", &CarState::whlAngle36},
        Field{"knobY", &CarState::knobY},
        Field{"knobX2", &CarState::knobX2},
        Field{"knobY2", &CarState::knobY2},
        Field{"angleZ", &CarState::angleZ},
        Field{"frontWhlAngle40", &CarState::frontWhlAngle40},
        Field{"field42", &CarState::field42},
        Field{"demandedGrip", &CarState::demandedGrip},
        Field{"surfaceGripSum", &CarState::surfaceGripSum},
        Field{"field48", &CarState::field48},
        Field{"csData", &CarState::csData});
}

// player and opponent are read and shown through the table of CarState, so a field added there
// widens this record twice.
constexpr auto formOf(text::Of<GameState>)
{
    using text::Field;
    return text::recordForm("GameState",
        Field{"gsData1", &GameState::gsData1},
        Field{"v1", &GameState::v1},
        Field{"v2", &GameState::v2},
        Field{"v3", &GameState::v3},
        Field{"v4", &GameState::v4},
        Field{"fis", &GameState::fis},
        Field{"fps", &GameState::fps},
        Field{"dist", &GameState::dist},
        Field{"frame", &GameState::frame},
        Field{"unk1", &GameState::unk1},
        Field{"unk2", &GameState::unk2},
        Field{"playerFinish", &GameState::playerFinish},
        Field{"oppFinish", &GameState::oppFinish},
        Field{"fpsCount", &GameState::fpsCount},
        Field{"impactSpeed", &GameState::impactSpeed},
        Field{"topSpeed", &GameState::topSpeed},
        Field{"jumps", &GameState::jumps},
        Field{"player", &GameState::player},
        Field{"opponent", &GameState::opponent},
        Field{"gsData2", &GameState::gsData2});
}
// clang-format on

inline constexpr auto showCarState = text::show<CarState>;
// A function pointer carries no default arguments, so callers must pass the following text, even
// if it is empty.
inline constexpr auto showCarStatePrec = text::showPrec<CarState>;
inline constexpr auto showCarStateList = text::showList<std::span<const CarState>>;
inline constexpr auto showGameState = text::show<GameState>;
inline constexpr auto showGameStatePrec = text::showPrec<GameState>;
inline constexpr auto showGameStateList = text::showList<std::span<const GameState>>;

} // namespace velmira::traceconv
