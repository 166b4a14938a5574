#pragma once
// A solid brush (or the hollow stock brush, which paints nothing).
#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/gdi/CGdiObject.h"

namespace platform {

class PLATFORM_API CBrush : public CGdiObject {
 public:
  CBrush() : CGdiObject(GdiObjectKind::Brush) {}
  // A created solid brush at once, as the class library's constructor does.
  explicit CBrush(COLORREF color);

  // FALSE when already created.
  BOOL CreateSolidBrush(COLORREF color);
  BOOL CreateStockObject(int stock);

  bool hollow() const { return hollow_; }
  COLORREF color() const { return color_; }

 private:
  COLORREF color_ = 0;
  bool hollow_ = false;
};

}  // namespace platform
