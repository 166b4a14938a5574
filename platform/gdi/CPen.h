#pragma once
// A pen (see CreatePen: every style but PS_NULL draws solid, one pixel wide).
#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/api/WinGdi.h"
#include "platform/gdi/CGdiObject.h"

namespace platform {

class PLATFORM_API CPen : public CGdiObject {
 public:
  CPen() = default;
  // A created pen at once, as the class library's constructor does.
  CPen(int style, int width, COLORREF color);

  operator HPEN() const { return static_cast<HPEN>(m_hObject); }

  // FALSE when this wrapper holds a pen already.
  BOOL CreatePen(int style, int width, COLORREF color);
  int GetLogPen(LOGPEN* pen) const;
};

}  // namespace platform
