#include "render/zip_records.h"

#include <algorithm>

namespace velmira::render::zip {
namespace {

using Word = std::uint16_t;
using DoubleWord = std::uint32_t;

constexpr std::string_view endSignature = "PK\5\6";
constexpr std::size_t endRecordSize = 22;

std::string littleEndian(std::unsigned_integral auto... fields)
{
    std::string bytes;
    const auto append = [&](auto field) {
        for (std::size_t i = 0; i < sizeof field; ++i)
            bytes += static_cast<char>(field >> (8 * i));
    };
    (append(fields), ...);
    return bytes;
}

template <class Field>
Field fieldAt(std::string_view bytes, std::size_t offset)
{
    DoubleWord value = 0;
    for (std::size_t i = 0; i < sizeof(Field); ++i)
        value |= DoubleWord{static_cast<unsigned char>(bytes.at(offset + i))} << (8 * i);
    return static_cast<Field>(value);
}

/// The MS-DOS time in the low word and the date in the high one.
DoubleWord dosTimestamp(std::chrono::system_clock::time_point moment)
{
    using namespace std::chrono;
    const auto midnight = floor<days>(moment);
    const year_month_day date(midnight);
    const hh_mm_ss time(floor<seconds>(moment - midnight));
    const auto years = static_cast<DoubleWord>(std::max(0, static_cast<int>(date.year()) - 1980));
    return years << 25 | static_cast<unsigned>(date.month()) << 21
           | static_cast<unsigned>(date.day()) << 16
           | static_cast<DoubleWord>(time.hours().count() << 11 | time.minutes().count() << 5
                                     | time.seconds().count() / 2);
}

/// What the local and the central header have in common.
std::string description(const Entry& entry)
{
    constexpr Word versionNeeded = 20;
    constexpr Word flags = 2;
    constexpr Word deflated = 8;
    constexpr Word extraLength = 0;
    return littleEndian(versionNeeded, flags, deflated, dosTimestamp(entry.modified), entry.crc,
                        entry.compressedSize, entry.size, static_cast<Word>(entry.name.size()),
                        extraLength);
}

} // namespace

std::string localHeader(const Entry& entry)
{
    return "PK\3\4" + description(entry) + entry.name;
}

std::string centralHeader(const Entry& entry)
{
    constexpr Word versionMadeBy = 0;
    const std::string noCommentDiskOrAttributes(10, '\0');
    return "PK\1\2" + littleEndian(versionMadeBy) + description(entry) + noCommentDiskOrAttributes
           + littleEndian(entry.offset) + entry.name;
}

std::string endRecord(const Directory& directory)
{
    constexpr Word disk = 0;
    constexpr Word commentLength = 0;
    return std::string(endSignature)
           + littleEndian(disk, disk, directory.entryCount, directory.entryCount, directory.size,
                          directory.offset, commentLength);
}

std::optional<Directory> findDirectory(std::string_view archive)
{
    if (archive.size() < endRecordSize)
        return std::nullopt;
    const std::size_t end = archive.rfind(endSignature, archive.size() - endRecordSize);
    if (end == std::string_view::npos)
        return std::nullopt;

    const Directory directory{fieldAt<Word>(archive, end + 10),
                              fieldAt<DoubleWord>(archive, end + 12),
                              fieldAt<DoubleWord>(archive, end + 16)};
    if (std::uint64_t{directory.offset} + directory.size != end)
        return std::nullopt;
    return directory;
}

} // namespace velmira::render::zip
