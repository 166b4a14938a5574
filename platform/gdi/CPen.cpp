#include "platform/gdi/CPen.h"

namespace platform {

CPen::CPen(int style, int width, COLORREF color) : CGdiObject(GdiObjectKind::Pen) { CreatePen(style, width, color); }

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
  if (created_) return FALSE;
  style_ = style == PS_NULL ? PS_NULL : PS_SOLID;
  width_ = width;
  color_ = color & 0x00FFFFFFu;
  created_ = true;
  return TRUE;
}

BOOL CPen::CreateStockObject(int stock) {
  switch (stock) {
    case WHITE_PEN: return CreatePen(PS_SOLID, 1, 0xFFFFFF);
    case BLACK_PEN: return CreatePen(PS_SOLID, 1, 0x000000);
    case NULL_PEN: return CreatePen(PS_NULL, 1, 0x000000);
    default: return FALSE;
  }
}

}  // namespace platform
