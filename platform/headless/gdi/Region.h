#pragma once
// A region: a set of pixels kept as y-x banded rectangles, the way the
// Windows graphics engine keeps them. Rectangles are sorted by top, then by
// left; rectangles of one band share top and bottom, never touch or overlap
// within the band, and vertically adjacent bands with identical spans are
// merged. So a clip walk visits each covered pixel exactly once, in scan
// order, and equal regions have equal rectangle lists.
//
// Values, not handles: copy, move and compare freely.
#include <cstddef>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/api/RectOps.h"
#include "platform/api/WinGdi.h"

namespace platform {

// The rectangles of a region. A paint makes and drops many regions of one
// to a few rectangles (a window's area, an update area, a clip); those stay
// inside the object, and only larger ones take memory from the heap.
class PLATFORM_API RectList {
 public:
  using value_type = RECT;
  using iterator = RECT*;
  using const_iterator = const RECT*;

  RectList() = default;
  RectList(const RectList& other) { assign(other.begin(), other.end()); }
  RectList(RectList&& other) noexcept { TakeFrom(other); }
  RectList& operator=(const RectList& other) {
    if (this != &other) assign(other.begin(), other.end());
    return *this;
  }
  RectList& operator=(RectList&& other) noexcept {
    if (this != &other) {
      Release();
      TakeFrom(other);
    }
    return *this;
  }
  ~RectList() { Release(); }

  const RECT* begin() const { return data_; }
  const RECT* end() const { return data_ + size_; }
  RECT* begin() { return data_; }
  RECT* end() { return data_ + size_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const RECT& operator[](std::size_t i) const { return data_[i]; }
  RECT& operator[](std::size_t i) { return data_[i]; }
  const RECT& front() const { return data_[0]; }
  const RECT& back() const { return data_[size_ - 1]; }

  void clear() { size_ = 0; }
  // `r` may be one of the list's own rectangles.
  void push_back(const RECT& r) {
    const RECT copy = r;
    if (size_ == capacity_) Grow(size_ + 1);
    data_[size_++] = copy;
  }
  // Replaces the content with [first, last), which may not lie inside it.
  void assign(const RECT* first, const RECT* last);
  // Keeps the first n rectangles (n no more than there are).
  void truncate(std::size_t n) { size_ = n; }

  friend bool operator==(const RectList& a, const RectList& b) {
    if (a.size_ != b.size_) return false;
    for (std::size_t i = 0; i < a.size_; ++i) {
      const RECT& x = a.data_[i];
      const RECT& y = b.data_[i];
      if (x.left != y.left || x.top != y.top || x.right != y.right || x.bottom != y.bottom) return false;
    }
    return true;
  }
  friend bool operator!=(const RectList& a, const RectList& b) { return !(a == b); }

 private:
  static constexpr std::size_t kInline = 4;
  void Grow(std::size_t atLeast);
  void Release();
  void TakeFrom(RectList& other) noexcept;

  RECT inline_[kInline];
  RECT* data_ = inline_;
  std::size_t size_ = 0;
  std::size_t capacity_ = kInline;
};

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
  const RectList& Rects() const { return rects_; }

  friend bool operator==(const Region& a, const Region& b) { return a.rects_ == b.rects_; }
  friend bool operator!=(const Region& a, const Region& b) { return !(a == b); }

 private:
  RectList rects_;
};

}  // namespace platform
