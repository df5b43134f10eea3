// What the bytes of a track file stand for. Every byte means something, if only "unknown".
#pragma once

#include "track/model.h"

#include <cstdint>

namespace velmira::track {

Horizon decodeHorizon(std::uint8_t byte);
Terrain decodeTerrain(std::uint8_t byte);
Element decodeElement(std::uint8_t byte);

} // namespace velmira::track
