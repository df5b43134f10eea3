// What the POSIX files of this folder share, and nobody else.
#pragma once

#include "platform/native_files.h"

#include <cstdio>
#include <system_error>

namespace velmira::platform {

std::error_code lastError();

int openFlags(native::Access access);

/// A C runtime's file for a descriptor, which it then owns; null if there is none.
std::FILE* fileOf(int descriptor, bool writes);

} // namespace velmira::platform
