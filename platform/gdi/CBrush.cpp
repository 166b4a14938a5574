#include "platform/gdi/CBrush.h"

namespace platform {

CBrush::CBrush(COLORREF color) { CreateSolidBrush(color); }

BOOL CBrush::CreateSolidBrush(COLORREF color) {
  if (m_hObject) return FALSE;
  return Attach(platform::CreateSolidBrush(color));
}

int CBrush::GetLogBrush(LOGBRUSH* brush) const { return GetObject(static_cast<int>(sizeof(LOGBRUSH)), brush); }

}  // namespace platform
