#pragma once
// Transitional: the region class of the class layer.
#include "platform/headless/gdi/Region.h"

namespace platform {
using CRgn = Region;
// A handle to a copy of the region, owned by whoever it is given to, and a
// handle through which the region itself is filled in.
inline HRGN HandleCopyOfRgn(const CRgn* region) { return region ? reinterpret_cast<HRGN>(new Region(*region)) : nullptr; }
inline HRGN HandleOfRgn(CRgn* region) { return reinterpret_cast<HRGN>(region); }
}  // namespace platform
