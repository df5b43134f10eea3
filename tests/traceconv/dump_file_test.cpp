/*
 * Checks the decoding of game state dumps and the text form of what is decoded. The bytes reach
 * the decoder through a source that hands them out in small pieces, so that fields get split
 * between chunks. The tests go from single fields to a dump cut at every length, and then to the
 * text of a car and of a whole state, where each field can be told from its neighbours.
 */
#include "traceconv/dump_file.h"

#include "support/dumps.h"
#include "support/scratch.h"

#include <gmock/gmock.h>

namespace velmira::traceconv {
namespace {

using namespace std::literals;
using support::dumpOf;
using support::repeated;

/// Delivers the bytes in chunks of the size, with an empty chunk before each.
Decoder decoderOver(std::string_view bytes, std::size_t chunkSize = 4096)
{
    // The flag flips on each call, so the first chunk is empty, the second has bytes, and so on.
    // An empty chunk is thus not the end; only nullopt is. The view is copied but not its bytes,
    // which must outlive the decoder.
    return Decoder([=, empty = false]() mutable -> std::optional<std::string_view> {
        if (bytes.empty())
            return std::nullopt;
        empty = !empty;
        const std::string_view chunk = bytes.substr(0, empty ? 0 : chunkSize);
        bytes.remove_prefix(chunk.size());
        return chunk;
    });
}

TEST(FieldReaders, AreLittleEndianWhereverChunksEnd)
{
    // The flag's bytes are 0 and 1, which make 256: a reader that looked at the low byte alone
    // would take it for false.
    const auto bytes = "\x34\x12\0\x80\xFF\xFF\xFF\xFF\0\0\0\x80\0\1\1\0\2\0\xFF\xFFxy"sv;
    for (const std::size_t chunkSize : {1U, 3U, 100U}) {
        Decoder in = decoderOver(bytes, chunkSize);
        EXPECT_EQ(getU16(in), 4660);
        EXPECT_EQ(getS16(in), -32768);
        EXPECT_EQ(getU32(in), 4294967295);
        EXPECT_EQ(getS32(in), INT32_MIN);
        EXPECT_TRUE(getBool16(in));
        EXPECT_EQ(getS16Triple(in), (Triple<std::int16_t>{1, 2, -1}));
        EXPECT_EQ(getBlock(in, 2), "xy");
        // A negative length gives an empty block, even with no bytes left.
        EXPECT_EQ(getBlock(in, -1), "");
    }
}

TEST(Dump, CutAtAnyByteFailsWhereTheFailingReadBegan)
{
    // Gives the size of the read that starts at an offset in a state of 1120 bytes. Blocks are
    // read byte by byte. Two cars of 210 bytes lie from 338 to 758, each with 24 bytes of
    // four-byte fields, then words up to 74, then a block.
    const auto readWidthAt = [](std::size_t offset) -> std::size_t {
        if (offset < 288 || offset >= 758)
            return 1;
        if (offset < 338)
            return offset >= 316 && offset < 320 ? 4 : 2;
        const std::size_t inCar = (offset - 338) % 210;
        return inCar < 24 ? 4 : inCar < 74 ? 2 : 1;
    };
    const std::string dump = dumpOf({{}, {}});
    std::size_t readStart = 0;
    std::size_t readEnd = 2;
    for (std::size_t length = 0; length < dump.size(); ++length) {
        // The dump opens with a count of two bytes, hence the 2 taken off. A new read begins where
        // the last one ended: at length 290, offset 288 of the first state, a word starts, so
        // lengths 290 and 291 both fail at position 290.
        if (length == readEnd)
            readStart = std::exchange(readEnd, length + readWidthAt((length - 2) % 1120));
        Decoder in = decoderOver(std::string_view(dump).substr(0, length), 7);
        ASSERT_EQ(support::errorOf([&] { getStates(in); }),
                  "not enough bytes at position " + std::to_string(readStart));
    }
}

TEST(Dump, ShowsEveryFieldFromItsOwnOffset)
{
    // Each word holds its own offset in the car, with the top bit set to show signedness.
    std::string bytes(210, 'x');
    // The word at 24 is 0x8018, shown as -32744 because it is signed; the one at 34 is 0x8022,
    // shown as 32802. The first four-byte field joins 0x8000 and 0x8002, low word first, to
    // 2147647488.
    for (std::uint16_t offset = 0; offset < 74; offset += 2)
        support::putLittleEndian(bytes, offset, static_cast<std::uint16_t>(0x8000 + offset));
    Decoder in = decoderOver(bytes);

    EXPECT_EQ(showCarState(getCarState(in)),
              "CarState {pos1 = (2147647488,2147909636,2148171784), pos2 = (2148433932,2148696080,"
              "2148958228), rotXZ = -32744, rotYZ = -32742, rotXY = -32740, grav = -32738, steer = "
              "-32736, curRpm = 32802, lastRpm = 32804, idleRpm = 32806, speedDiff = -32728, speed "
              "= 32810, speed2 = 32812, lastSpeed = 32814, rawGearRatio = 32816, gearRatio = "
              "32818, knobX = 32820, whlAngle36 = -32714, knobY = 32824, knobX2 = 32826, knobY2 = "
              "32828, angleZ = 32830, frontWhlAngle40 = -32704, field42 = 32834, demandedGrip = "
              "32836, surfaceGripSum = 32838, field48 = -32696, csData = \""
                  + std::string(136, 'x') + "\"}");
}

TEST(Dump, AGameStateShowsItsCarsWithoutParentheses)
{
    GameState state;
    // Byte 200 before a digit makes the block's text need \& too.
    state.gsData1.bytes[0] = '\xC8';
    state.gsData1.bytes[1] = '1';
    state.oppFinish = true;
    const std::string car = showCarState({});

    // Precedence 11 puts brackets round the state itself, but the cars within it have none. The
    // last argument is text that follows.
    EXPECT_EQ(showGameStatePrec(11, state, "."),
              R"((GameState {gsData1 = "\200\&1)" + repeated("\\NUL", 286)
                  + "\", v1 = (0,0,0), v2 = (0,0,0), v3 = (0,0,0), v4 = (0,0,0), fis = 0, fps = 0, "
                    "dist = 0, frame = 0, unk1 = 0, unk2 = 0, playerFinish = False, oppFinish = "
                    "True, fpsCount = 0, impactSpeed = 0, topSpeed = 0, jumps = 0, player = "
                  + car + ", opponent = " + car + ", gsData2 = \"" + repeated("\\NUL", 362)
                  + "\"}).");
    EXPECT_EQ(showCarStateList(std::vector<CarState>(2), ""), '[' + car + ',' + car + ']');
}

} // namespace
} // namespace velmira::traceconv
