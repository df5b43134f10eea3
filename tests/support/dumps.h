// Game-state dumps made to order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velmira::support {

struct PlayerPose {
    std::array<std::uint32_t, 3> position{};
    std::array<std::int16_t, 3> rotations{};
};

// Overwrites bytes that are already there, lowest first, so 0x1234 becomes 34 12. It throws if the
// value would reach beyond the end.
inline void putLittleEndian(std::string& bytes, std::size_t offset, std::integral auto value)
{
    for (std::size_t i = 0; i < sizeof value; ++i)
        bytes.at(offset + i) = static_cast<char>(value >> (8 * i));
}

inline std::string dumpOf(const std::vector<PlayerPose>& poses)
{
    // A 16-bit count, then 1120 bytes for each pose. The second of two records starts at 1122,
    // with its position at 1460 and its rotations at 1484, in a dump of 2242 bytes.
    std::string dump(2 + 1120 * poses.size(), '\0');
    putLittleEndian(dump, 0, static_cast<std::uint16_t>(poses.size()));
    for (std::size_t record = 2; const PlayerPose& pose : poses) {
        for (std::size_t i = 0; i < 3; ++i) {
            putLittleEndian(dump, record + 338 + 4 * i, pose.position.at(i));
            putLittleEndian(dump, record + 362 + 2 * i, pose.rotations.at(i));
        }
        record += 1120;
    }
    return dump;
}

} // namespace velmira::support
