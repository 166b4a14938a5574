#include "platform/gdi/CPen.h"

namespace platform {

CPen::CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
  if (m_hObject) return FALSE;
  return Attach(platform::CreatePen(style, width, color));
}

int CPen::GetLogPen(LOGPEN* pen) const { return GetObject(static_cast<int>(sizeof(LOGPEN)), pen); }

}  // namespace platform
