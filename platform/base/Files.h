#pragma once
// Whole-file reads and atomic whole-file replacement.
#include <string>

#include "platform/api/PlatformApi.h"

namespace platform {

// How a whole-file read went. A file that is there but cannot be read is not
// a missing one: whoever would write it back must not, or it loses what the
// file held.
enum class FileRead {
  kRead,
  kMissing,  // no file at the path, nor a folder for it
  kFailed,   // something is there and could not be read whole
};

// Reads the whole file into bytes (empty unless kRead).
PLATFORM_API FileRead ReadWholeFile(const std::string& path, std::string& bytes);
// The same, true only for kRead.
PLATFORM_API bool ReadFileBytes(const std::string& path, std::string& bytes);

// Replaces path with bytes: a temporary file beside it is written, flushed to
// disk and renamed over the old file, so the old file stays whole until the
// new one is complete and a reader sees one or the other, never a mixture.
// The temporary has no name until it is complete where the system allows
// it, so a process killed while writing leaves nothing; otherwise, or when
// it dies between naming and renaming, it leaves one temporary
// ("<name>.tmp" and six characters), which the next replacement of the same
// path removes. False, with the old file untouched and no temporary of this
// call left, on any failure.
PLATFORM_API bool ReplaceFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace platform
