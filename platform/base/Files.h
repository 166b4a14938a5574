#pragma once
// Whole-file reads and atomic whole-file replacement.
#include <string>

#include "platform/api/PlatformApi.h"

namespace platform {

// Reads the whole file. False when it cannot be opened or read.
PLATFORM_API bool ReadFileBytes(const std::string& path, std::string& bytes);

// Replaces path with bytes: a sibling temporary file is written, flushed to
// disk and renamed over the old file, so the old file stays whole until the
// new one is complete and a reader sees one or the other, never a mixture.
// False, with the old file untouched and no temporary left, on any failure.
PLATFORM_API bool ReplaceFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace platform
