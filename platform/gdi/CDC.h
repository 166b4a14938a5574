#pragma once
// Transitional: the device context class of the class layer.
#include "platform/headless/gdi/DeviceContext.h"

namespace platform {
using CDC = DeviceContext;
// The class layer's view of a context handle the window system made, and
// back; the context stays the window system's.
inline CDC* TemporaryDC(HDC dc) { return DeviceContext::FromHandle(dc); }
inline HDC HandleOfDC(CDC* dc) { return dc ? dc->GetSafeHdc() : nullptr; }
}  // namespace platform
