/*
 * Builds the records of an archive as byte strings: a local header, a central header and the end
 * record. The two headers share one run of fields, and all numbers pass through littleEndian,
 * where the type of an argument sets its width in the file. A field of the wrong type or in the
 * wrong place would shift what follows it.
 */
#include "render/zip_records.h"

#include <algorithm>

namespace velmira::render::zip {
namespace {

using Word = std::uint16_t;
using DoubleWord = std::uint32_t;

std::string littleEndian(std::unsigned_integral auto... fields)
{
    // Low byte first: the 16-bit value 300 becomes the bytes 44 and 1.
    std::string bytes;
    const auto append = [&](auto field) {
        for (std::size_t i = 0; i < sizeof field; ++i)
            bytes += static_cast<char>(field >> (8 * i));
    };
    (append(fields), ...);
    return bytes;
}

/// The MS-DOS time in the low word and the date in the high one.
DoubleWord dosTimestamp(std::chrono::system_clock::time_point moment)
{
    using namespace std::chrono;
    const auto midnight = floor<days>(moment);
    const year_month_day date(midnight);
    const hh_mm_ss time(floor<seconds>(moment - midnight));
    const auto years = static_cast<DoubleWord>(std::max(0, static_cast<int>(date.year()) - 1980));
    // Seconds are halved to fit five bits. For 2024-03-05 10:20:31 the date word is 44 << 9 | 3 <<
    // 5 | 5 = 22629 and the time word 10 << 11 | 20 << 5 | 15 = 21135, which reads back as
    // 10:20:30. Years before 1980 count as 1980.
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
    // Built by count, since a literal of nulls would end at the first one.
    const std::string noCommentDiskOrAttributes(10, '\0');
    return "PK\1\2" + littleEndian(versionMadeBy) + description(entry) + noCommentDiskOrAttributes
           + littleEndian(entry.offset) + entry.name;
}

std::string endRecord(const Directory& directory)
{
    constexpr Word disk = 0;
    constexpr Word commentLength = 0;
    return "PK\5\6"
           + littleEndian(disk, disk, directory.entryCount, directory.entryCount, directory.size,
                          directory.offset, commentLength);
}

} // namespace velmira::render::zip
