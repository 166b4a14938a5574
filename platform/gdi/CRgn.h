#pragma once
// Transitional: the region class of the class layer.
#include "platform/headless/gdi/Region.h"

namespace platform {
using CRgn = Region;
}  // namespace platform
