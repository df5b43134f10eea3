// Random bytes on Windows.

#include "platform/process.h"

#include <windows.h> // must precede the other system headers

#include <bcrypt.h>

#include <cstddef>
#include <span>
#include <stdexcept>

namespace velmira::platform {

void fillRandomly(std::span<std::byte> bytes)
{
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(bytes.data()),
                                        static_cast<ULONG>(bytes.size()),
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        throw std::runtime_error("cannot get random bytes");
}

} // namespace velmira::platform
