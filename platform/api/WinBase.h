#pragma once
// The system services of the kernel with their Windows names: threads, the
// tick count, sleeping. Pure declarations.
#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"

#if defined(_WIN32)
namespace platform {
using ::GetCurrentThreadId;
using ::GetTickCount;
using ::Sleep;
}  // namespace platform
#else
namespace platform {

PLATFORM_API DWORD GetCurrentThreadId();
// Milliseconds since start-up, wrapping at 2^32 like the Windows counter.
PLATFORM_API DWORD GetTickCount();
PLATFORM_API void Sleep(DWORD ms);

}  // namespace platform
#endif
