#pragma once
// A region: a set of pixels kept as y-x banded rectangles, the way the
// Windows graphics engine keeps them. Rectangles are sorted by top, then by
// left; rectangles of one band share top and bottom, never touch or overlap
// within the band, and vertically adjacent bands with identical spans are
// merged. So a clip walk visits each covered pixel exactly once, in scan
// order, and equal regions have equal rectangle lists.
//
// Values, not handles: copy, move and compare freely.
#include <vector>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/api/RectOps.h"
#include "platform/api/WinGdi.h"

namespace platform {

class PLATFORM_API Region {
 public:
  Region() = default;  // the empty region

  static Region FromRect(const RECT& r);
  static Region FromRect(int left, int top, int right, int bottom);

  // The class-style creators replace the content; TRUE on success (an empty
  // rectangle is a valid, empty region).
  BOOL CreateRectRgn(int left, int top, int right, int bottom);
  BOOL CreateRectRgnIndirect(const RECT* r);
  // The ellipse inscribed in the bounding box: a pixel belongs to it when
  // its centre lies inside or on the ellipse. A 90 x 90 box gives the round
  // 90-pixel disc of a circular window.
  BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
  BOOL CreateEllipticRgnIndirect(const RECT* r);
  void SetRectRgn(int left, int top, int right, int bottom) { CreateRectRgn(left, top, right, bottom); }
  void SetRectRgn(const RECT* r) { CreateRectRgnIndirect(r); }

  // this = a (mode) b; RGN_COPY copies a. Either argument may be *this.
  // Returns the complexity of the result, RGN_ERROR for a null argument or an
  // unknown mode (the region is then unchanged).
  int CombineRgn(const Region* a, const Region* b, int mode);
  int CopyRgn(const Region* src) { return CombineRgn(src, nullptr, RGN_COPY); }

  // Moves the region; returns its complexity.
  int OffsetRgn(int dx, int dy);
  int OffsetRgn(POINT p) { return OffsetRgn(p.x, p.y); }
  // The region reflected across a device `width` wide (x becomes width - x),
  // as a mirrored window or context sees it.
  Region Mirrored(int width) const;

  BOOL PtInRegion(int x, int y) const;
  BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
  // TRUE when any pixel of r is in the region.
  BOOL RectInRegion(const RECT* r) const;
  BOOL EqualRgn(const Region* other) const { return other && rects_ == other->rects_; }
  // Bounding box ((0, 0, 0, 0) when empty); returns the complexity.
  int GetRgnBox(RECT* box) const;

  int Complexity() const;
  bool IsEmpty() const { return rects_.empty(); }
  // The banded rectangles, for clipping walks.
  const std::vector<RECT>& Rects() const { return rects_; }

  friend bool operator==(const Region& a, const Region& b) { return a.rects_ == b.rects_; }
  friend bool operator!=(const Region& a, const Region& b) { return !(a == b); }

 private:
  std::vector<RECT> rects_;
};

}  // namespace platform
