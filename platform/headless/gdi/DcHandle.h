#pragma once
// Transitional: device-context and region handles as the window system sees
// them, until the graphics engine keeps its own handle table.
#include "platform/api/WinDef.h"
#include "platform/headless/gdi/DeviceContext.h"
#include "platform/headless/gdi/Region.h"

namespace platform {

inline HDC RegisterDC(DeviceContext* dc) { return reinterpret_cast<HDC>(dc); }
inline DeviceContext* DcFromHandle(HDC dc) { return reinterpret_cast<DeviceContext*>(dc); }
inline void UnregisterDC(HDC) {}
inline const Region* RegionFromHandle(HRGN region) { return reinterpret_cast<const Region*>(region); }
inline void DeleteRegionHandle(HRGN region) { delete reinterpret_cast<Region*>(region); }
inline bool SetRegionOfHandle(HRGN region, const Region& value) {
  if (!region) return false;
  *reinterpret_cast<Region*>(region) = value;
  return true;
}
inline bool SolidBrushColor(HBRUSH, COLORREF*) { return false; }

}  // namespace platform
