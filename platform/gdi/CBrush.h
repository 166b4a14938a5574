#pragma once
// A solid brush, or a stock one (NULL_BRUSH paints nothing).
#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/api/WinGdi.h"
#include "platform/gdi/CGdiObject.h"

namespace platform {

class PLATFORM_API CBrush : public CGdiObject {
 public:
  CBrush() = default;
  // A created solid brush at once, as the class library's constructor does.
  explicit CBrush(COLORREF color);

  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }

  // FALSE when this wrapper holds a brush already.
  BOOL CreateSolidBrush(COLORREF color);
  int GetLogBrush(LOGBRUSH* brush) const;
};

}  // namespace platform
