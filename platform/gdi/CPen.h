#pragma once
// A cosmetic pen. Lines are drawn one pixel wide whatever width is asked for:
// the module only ever draws one-pixel lines, and a wider cosmetic pen would
// need the Windows wide-line rules, which nothing here relies on.
#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/gdi/CGdiObject.h"

namespace platform {

constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;

class PLATFORM_API CPen : public CGdiObject {
 public:
  CPen() : CGdiObject(GdiObjectKind::Pen) {}
  // A created pen at once, as the class library's constructor does.
  CPen(int style, int width, COLORREF color);

  // PS_SOLID or PS_NULL; other styles draw as PS_SOLID. FALSE when already
  // created.
  BOOL CreatePen(int style, int width, COLORREF color);
  BOOL CreateStockObject(int stock);

  int style() const { return style_; }
  int width() const { return width_; }
  COLORREF color() const { return color_; }

 private:
  int style_ = PS_SOLID;
  int width_ = 1;
  COLORREF color_ = 0;
};

}  // namespace platform
