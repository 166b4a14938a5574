#include "platform/gdi/CRgn.h"

namespace platform {

namespace {
HRGN HandleOf(const CRgn* r) { return r ? static_cast<HRGN>(r->m_hObject) : nullptr; }
}  // namespace

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
  if (m_hObject) return FALSE;
  return Attach(platform::CreateRectRgn(left, top, right, bottom));
}

BOOL CRgn::CreateRectRgnIndirect(const RECT* r) {
  if (m_hObject) return FALSE;
  return Attach(platform::CreateRectRgnIndirect(r));
}

BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom) {
  if (m_hObject) return FALSE;
  return Attach(platform::CreateEllipticRgn(left, top, right, bottom));
}

BOOL CRgn::CreateEllipticRgnIndirect(const RECT* r) {
  if (m_hObject) return FALSE;
  return Attach(platform::CreateEllipticRgnIndirect(r));
}

void CRgn::SetRectRgn(int left, int top, int right, int bottom) {
  platform::SetRectRgn(*this, left, top, right, bottom);
}

void CRgn::SetRectRgn(const RECT* r) {
  if (r) platform::SetRectRgn(*this, r->left, r->top, r->right, r->bottom);
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
  return platform::CombineRgn(*this, HandleOf(a), HandleOf(b), mode);
}

int CRgn::CopyRgn(const CRgn* src) { return platform::CombineRgn(*this, HandleOf(src), nullptr, RGN_COPY); }

int CRgn::OffsetRgn(int dx, int dy) { return platform::OffsetRgn(*this, dx, dy); }

BOOL CRgn::PtInRegion(int x, int y) const { return platform::PtInRegion(*this, x, y); }

BOOL CRgn::RectInRegion(const RECT* r) const { return platform::RectInRegion(*this, r); }

BOOL CRgn::EqualRgn(const CRgn* other) const { return platform::EqualRgn(*this, HandleOf(other)); }

int CRgn::GetRgnBox(RECT* box) const { return platform::GetRgnBox(*this, box); }

}  // namespace platform
