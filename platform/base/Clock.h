#pragma once
// The system tick count and sleeping. The tick count is a 32-bit number of
// milliseconds that wraps after about 49.7 days; compare ticks by unsigned
// difference. Tests replace the clock with a manual one and advance it.
#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"

namespace platform {

PLATFORM_API DWORD GetTickCount();

// Sleeps for ms milliseconds. Under the manual clock it advances the clock by
// ms instead of waiting, so code that sleeps stays fast and deterministic.
PLATFORM_API void Sleep(DWORD ms);


}  // namespace platform
