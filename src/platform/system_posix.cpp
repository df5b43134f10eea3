// The helpers of the POSIX files of this folder.

#include "platform/system_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace velmira::platform {

// Turns errno and descriptors into what the file code works with: openFlags() before an open call,
// fileOf() on its result.
std::error_code lastError()
{
    return {errno, std::generic_category()};
}

int openFlags(native::Access access)
{
    switch (access) {
    case native::Access::Read: return O_RDONLY | O_NONBLOCK;
    case native::Access::Update: return O_WRONLY | O_NONBLOCK;
    case native::Access::CreateNew: return O_WRONLY | O_CREAT | O_EXCL;
    }
    std::unreachable();
}

std::FILE* fileOf(int descriptor, bool writes)
{
    if (descriptor < 0)
        return nullptr;
    std::FILE* const file = fdopen(descriptor, writes ? "wb" : "rb");
    // The descriptor passes to the stream only if fdopen succeeds; after a failure it would leak
    // if left open.
    if (file == nullptr)
        close(descriptor);
    return file;
}

} // namespace velmira::platform
