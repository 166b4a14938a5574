#include "platform/gdi/CBrush.h"

namespace platform {

CBrush::CBrush(COLORREF color) : CGdiObject(GdiObjectKind::Brush) { CreateSolidBrush(color); }

BOOL CBrush::CreateSolidBrush(COLORREF color) {
  if (created_) return FALSE;
  color_ = color & 0x00FFFFFFu;
  hollow_ = false;
  created_ = true;
  return TRUE;
}

BOOL CBrush::CreateStockObject(int stock) {
  if (created_) return FALSE;
  switch (stock) {
    case WHITE_BRUSH: return CreateSolidBrush(0xFFFFFF);
    case LTGRAY_BRUSH: return CreateSolidBrush(0xC0C0C0);
    case GRAY_BRUSH: return CreateSolidBrush(0x808080);
    case DKGRAY_BRUSH: return CreateSolidBrush(0x404040);
    case BLACK_BRUSH: return CreateSolidBrush(0x000000);
    case NULL_BRUSH:
      color_ = 0;
      hollow_ = true;
      created_ = true;
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace platform
