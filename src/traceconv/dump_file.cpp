/*
 * Decodes a dump into records by walking the field tables that formOf gives. getRecord picks a
 * decode overload by the type of each field, and a nested CarState leads back into getRecord
 * through getCarState. readStates supplies the bytes from a file in chunks.
 */
#include "traceconv/dump_file.h"

#include "platform/files.h"

#include <fmt/core.h>

namespace velmira::traceconv {
namespace {

// clang-format off
void decode(Decoder& in, bool& field)                  { field = getBool16(in); }
void decode(Decoder& in, std::int16_t& field)          { field = getS16(in); }
void decode(Decoder& in, std::uint16_t& field)         { field = getU16(in); }
void decode(Decoder& in, std::uint32_t& field)         { field = getU32(in); }
void decode(Decoder& in, Triple<std::uint16_t>& field) { field = getU16Triple(in); }
void decode(Decoder& in, Triple<std::uint32_t>& field) { field = getU32Triple(in); }
void decode(Decoder& in, CarState& field)              { field = getCarState(in); }
// clang-format on

template <std::size_t size>
void decode(Decoder& in, Block<size>& field)
{
    // Counts as reads of one byte, so a shortage names the first missing byte: with 10 bytes after
    // the count, position 12.
    in.takeBytes(field.bytes);
}

template <class Record>
Record getRecord(Decoder& in)
{
    static constexpr auto form = formOf(text::Of<Record>{});
    Record record;
    // The fold over the comma operator runs from left to right, so the table's order is the order
    // of reading.
    std::apply([&](const auto&... fields) { (decode(in, record.*fields.member), ...); },
               form.fields);
    return record;
}

} // namespace

std::string getBlock(Decoder& in, int count)
{
    // A negative count is raised to 0 before the cast, which would otherwise make it enormous.
    std::string bytes(static_cast<std::size_t>(std::max(count, 0)), '\0');
    in.takeBytes(bytes);
    return bytes;
}

CarState getCarState(Decoder& in)
{
    return getRecord<CarState>(in);
}

GameState getGameState(Decoder& in)
{
    return getRecord<GameState>(in);
}

std::vector<GameState> getStates(Decoder& in)
{
    // At most 65535, which bounds the reservation whatever the dump claims.
    const std::size_t count = getU16(in);
    std::vector<GameState> states;
    states.reserve(count);
    while (states.size() < count)
        states.push_back(getGameState(in));
    return states;
}

std::vector<GameState> readStates(const std::string& path)
{
    platform::InputFile file(path);
    std::vector<char> buffer(65536);
    // The chunk is a view of buffer, which the next read overwrites; Decoder asks again only when
    // it has used the chunk up.
    Decoder in([&]() -> std::optional<std::string_view> {
        const std::string_view chunk = file.read(buffer);
        return chunk.empty() ? std::nullopt : std::optional(chunk);
    });
    try {
        return getStates(in);
    } catch (const ShortageOfInput& shortage) {
        throw ShortageOfInput(fmt::format("{}: cannot decode: {}", path, shortage.what()));
    }
}

} // namespace velmira::traceconv
