#include "platform/gdi/CBitmap.h"

#include "platform/api/WinUser.h"
#include "platform/gdi/CDC.h"

namespace platform {

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  if (m_hObject) return FALSE;
  return Attach(platform::CreateCompatibleBitmap(dc ? dc->GetSafeHdc() : nullptr, width, height));
}

BOOL CBitmap::LoadBitmap(HINSTANCE module, UINT id) {
  if (m_hObject) return FALSE;
  return Attach(platform::LoadBitmapA(module, MAKEINTRESOURCEA(static_cast<WORD>(id))));
}

int CBitmap::GetBitmap(BITMAP* out) const { return GetObject(static_cast<int>(sizeof(BITMAP)), out); }

SIZE CBitmap::GetBitmapDimension() const {
  BITMAP info{};
  if (!GetBitmap(&info)) return SIZE{0, 0};
  return SIZE{info.bmWidth, info.bmHeight};
}

}  // namespace platform
