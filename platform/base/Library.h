#pragma once
// Run-time loading beyond the Windows calls (platform/api/WinBase.h): a
// library that keeps its companions beside itself finds them even when the
// host application lives elsewhere.
#include "platform/api/PlatformApi.h"
#include "platform/api/WinBase.h"

namespace platform {

// As LoadLibraryA, searching `folder` first for a bare name (after the
// libraries already loaded, before the application folder); a null or empty
// folder adds nothing to the search. After it, a bare name is looked for
// only where the system keeps its own and the application's libraries:
// never in the working folder or along PATH, which whoever starts the host
// chooses.
PLATFORM_API HMODULE LoadLibraryInFolderA(const char* folder, const char* fileName);

}  // namespace platform
