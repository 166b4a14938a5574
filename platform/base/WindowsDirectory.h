#pragma once
// The Windows directory, where a host installation keeps its system-wide
// configuration files: $WINDIR, else kDefaultWindowsDirectory. The folder is
// reported whether or not it exists, as the system reports its own.
#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"

namespace platform {

constexpr const char* kDefaultWindowsDirectory = "/etc/windows";

// Copies the folder (no trailing separator) into buffer, zero-terminated, and
// returns its length without the zero. When size is too small nothing is
// copied and the size needed, zero included, is returned; callers that get a
// result of size or more must treat it as a failure.
PLATFORM_API UINT GetWindowsDirectoryA(char* buffer, UINT size);

}  // namespace platform
