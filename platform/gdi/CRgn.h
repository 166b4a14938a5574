#pragma once
// A region handle with the region calls as members. Every creator makes a
// new region and fails when this wrapper holds one already; the other
// members act on the region held (ERROR or FALSE without one).
#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/api/WinGdi.h"
#include "platform/gdi/CGdiObject.h"

namespace platform {

class PLATFORM_API CRgn : public CGdiObject {
 public:
  CRgn() = default;

  operator HRGN() const { return static_cast<HRGN>(m_hObject); }

  BOOL CreateRectRgn(int left, int top, int right, int bottom);
  BOOL CreateRectRgnIndirect(const RECT* r);
  // The ellipse inscribed in the box: a 90 x 90 box gives the round
  // 90-pixel disc of a circular window.
  BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
  BOOL CreateEllipticRgnIndirect(const RECT* r);

  void SetRectRgn(int left, int top, int right, int bottom);
  void SetRectRgn(const RECT* r);
  // this = a (mode) b; b is not read for RGN_COPY. Either may be this.
  int CombineRgn(const CRgn* a, const CRgn* b, int mode);
  int CopyRgn(const CRgn* src);
  int OffsetRgn(int dx, int dy);
  int OffsetRgn(POINT p) { return OffsetRgn(p.x, p.y); }

  BOOL PtInRegion(int x, int y) const;
  BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
  BOOL RectInRegion(const RECT* r) const;
  BOOL EqualRgn(const CRgn* other) const;
  int GetRgnBox(RECT* box) const;
};

}  // namespace platform
