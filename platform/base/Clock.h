#pragma once
// The system tick count and sleeping. The tick count is a 32-bit number of
// milliseconds that wraps after about 49.7 days; compare ticks by unsigned
// difference. Tests replace the clock with a manual one and advance it.
#include "platform/api/PlatformApi.h"
#include "platform/api/WinBase.h"
#include "platform/api/WinDef.h"

namespace platform {



// Manual clock for tests and drivers.
PLATFORM_API void UseManualClock(DWORD startTick);
PLATFORM_API void AdvanceManualClock(DWORD ms);
PLATFORM_API void UseSystemClock();
PLATFORM_API bool IsManualClock();

}  // namespace platform
