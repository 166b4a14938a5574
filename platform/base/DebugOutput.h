#pragma once
// Debugger output: single diagnostic lines. With no debugger attached they go
// nowhere; tests capture them, and PLATFORM_DEBUGGER=stderr shows them.
#include <string>
#include <vector>

#include "platform/api/PlatformApi.h"

namespace platform {

PLATFORM_API void OutputDebugStringA(const char* text);


}  // namespace platform
