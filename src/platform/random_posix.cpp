// Random bytes on Linux and its kin.

#include "platform/process.h"
#include "platform/system_posix.h"

#include <unistd.h>

#include <cstddef>
#include <span>
#include <system_error>

namespace velmira::platform {

void fillRandomly(std::span<std::byte> bytes)
{
    if (getentropy(bytes.data(), bytes.size()) != 0)
        throw std::system_error(lastError(), "cannot get random bytes");
}

} // namespace velmira::platform
