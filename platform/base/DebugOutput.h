#pragma once
// Debugger output: single diagnostic lines. With no debugger attached they go
// nowhere; tests capture them, and PLATFORM_DEBUGGER=stderr shows them.
#include <string>
#include <vector>

#include "platform/api/PlatformApi.h"

namespace platform {

PLATFORM_API void OutputDebugStringA(const char* text);

// Test side: start collecting (clears what was collected), read, stop.
PLATFORM_API void BeginDebugCapture();
PLATFORM_API std::vector<std::string> DebugCaptured();
PLATFORM_API void EndDebugCapture();

}  // namespace platform
