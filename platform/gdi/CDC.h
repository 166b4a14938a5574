#pragma once
// Transitional: the device context class of the class layer.
#include "platform/headless/gdi/DeviceContext.h"

namespace platform {
using CDC = DeviceContext;
}  // namespace platform
