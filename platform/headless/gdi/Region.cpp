/*
 * Implements the banded rectangle list behind a region, and the shapes, set operations and queries
 * built on it. A combination is first read off the operands where their boxes allow it; otherwise
 * both lists are unpacked into bands, swept from top to bottom, and each row is swept from left to
 * right. Finished rows go through AppendBand, which keeps the list canonical. Queries rely on that
 * order to stop early, and equality relies on it to compare lists rectangle by rectangle.
 * Intervals are half-open: right and bottom lie outside.
 */
#include "platform/headless/gdi/Region.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace platform {

// ---------------------------------------------------------------- rectangle list

void RectList::assign(const RECT* first, const RECT* last) {
  const std::size_t n = static_cast<std::size_t>(last - first);
  // Emptying the list first means Grow has no old rectangles to carry over.
  size_ = 0;
  if (n > capacity_) Grow(n);
  if (n > 0) std::memcpy(data_, first, n * sizeof(RECT));
  size_ = n;
}

// Callers come here only when atLeast exceeds capacity_, so the new capacity is below twice
// atLeast and the limit checked first also keeps the byte count from overflowing. The fifth
// push_back on an inline list asks for 5 and gets max(5, 8) = 8.
void RectList::Grow(std::size_t atLeast) {
  if (atLeast > static_cast<std::size_t>(-1) / (2 * sizeof(RECT))) throw std::bad_alloc();
  const std::size_t capacity = std::max(atLeast, 2 * capacity_);
  RECT* grown = static_cast<RECT*>(::operator new(capacity * sizeof(RECT)));
  if (size_ > 0) std::memcpy(grown, data_, size_ * sizeof(RECT));
  // The old block may go only after its rectangles are copied. Release resets the pointer and
  // capacity but not size_, so the count survives the move.
  Release();
  data_ = grown;
  capacity_ = capacity;
}

void RectList::Release() {
  if (data_ != inline_) ::operator delete(data_);
  data_ = inline_;
  capacity_ = kInline;
}

// Expects this list to own no heap block: the move constructor starts fresh and move assignment
// calls Release first. Inline rectangles must be copied, since their storage is part of `other`; a
// heap block just changes owner. Either way `other` ends up empty and usable.
void RectList::TakeFrom(RectList& other) noexcept {
  if (other.data_ == other.inline_) {
    std::memcpy(inline_, other.inline_, other.size_ * sizeof(RECT));
    data_ = inline_;
    capacity_ = kInline;
  } else {
    data_ = other.data_;
    capacity_ = other.capacity_;
    other.data_ = other.inline_;
    other.capacity_ = kInline;
  }
  size_ = other.size_;
  other.size_ = 0;
}

// Index:
//   - bands: a region as rows of identical x-spans
//   - span algebra: one row of two regions combined
//   - building, combining, queries

namespace {

struct Span {
  LONG left;
  LONG right;
};

// One row of the region: spans sorted by left, with gaps between them, all sharing top and bottom.
struct Band {
  LONG top;
  LONG bottom;
  std::vector<Span> spans;
};

// ---------------------------------------------------------------- bands

std::vector<Band> ToBands(const RectList& rects) {
  std::vector<Band> bands;
  for (const RECT& r : rects) {
    // A change of top is enough to detect a new band, because rectangles of one band are adjacent
    // in the list and share their top.
    if (bands.empty() || bands.back().top != r.top) bands.push_back(Band{r.top, r.bottom, {}});
    bands.back().spans.push_back(Span{r.left, r.right});
  }
  return bands;
}

// Appends a row of spans, merging it into the previous band when it
// continues it exactly; this is what keeps the form canonical.
void AppendBand(RectList& out, LONG top, LONG bottom, const std::vector<Span>& spans) {
  if (spans.empty() || bottom <= top) return;
  // Find the previous band: the trailing rectangles sharing one top.
  const std::size_t n = out.size();
  std::size_t first = n;
  while (first > 0 && out[first - 1].top == out[n - 1].top) --first;
  // Merging needs the previous band to end exactly where this one starts and to have the same
  // number of spans; a gap of even one row keeps them apart.
  if (n > 0 && out[n - 1].bottom == top && n - first == spans.size()) {
    bool same = true;
    for (std::size_t i = 0; i < spans.size() && same; ++i)
      same = out[first + i].left == spans[i].left && out[first + i].right == spans[i].right;
    if (same) {
      for (std::size_t i = first; i < n; ++i) out[i].bottom = bottom;
      return;
    }
  }
  for (const Span& s : spans) out.push_back(RECT{s.left, top, s.right, bottom});
}

// ---------------------------------------------------------------- span algebra

bool Apply(int mode, bool a, bool b) {
  switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    default: return a;
  }
}

// Cuts the row at every span edge of either operand, so each piece lies wholly inside or outside
// each one, and joins kept pieces that touch. With a = [0,10) and b = [5,15) the cuts are 0, 5,
// 10, 15: RGN_XOR drops the shared [5,10) and leaves [0,5) and [10,15), while RGN_OR joins all
// three pieces into [0,15).
void CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, int mode, std::vector<Span>& out) {
  out.clear();
  std::vector<LONG> xs;
  xs.reserve(2 * (a.size() + b.size()));
  for (const Span& s : a) xs.insert(xs.end(), {s.left, s.right});
  for (const Span& s : b) xs.insert(xs.end(), {s.left, s.right});
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::size_t ia = 0, ib = 0;
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    const LONG x0 = xs[i], x1 = xs[i + 1];
    while (ia < a.size() && a[ia].right <= x0) ++ia;
    while (ib < b.size() && b[ib].right <= x0) ++ib;
    const bool inA = ia < a.size() && a[ia].left <= x0;
    const bool inB = ib < b.size() && b[ib].left <= x0;
    if (!Apply(mode, inA, inB)) continue;
    if (!out.empty() && out.back().right == x0) {
      out.back().right = x1;
    } else {
      out.push_back(Span{x0, x1});
    }
  }
}

// The same sweep in y: between two neighbouring edges neither operand changes, so one CombineSpans
// call settles the whole strip. The result is built in a list of its own, which lets the caller
// assign it over an operand.
RectList Combine(const RectList& ra, const RectList& rb, int mode) {
  const std::vector<Band> a = ToBands(ra);
  const std::vector<Band> b = ToBands(rb);
  std::vector<LONG> ys;
  for (const Band& band : a) ys.insert(ys.end(), {band.top, band.bottom});
  for (const Band& band : b) ys.insert(ys.end(), {band.top, band.bottom});
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  static const std::vector<Span> kNone;
  RectList out;
  std::vector<Span> row;
  std::size_t ia = 0, ib = 0;
  for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
    const LONG y0 = ys[i], y1 = ys[i + 1];
    while (ia < a.size() && a[ia].bottom <= y0) ++ia;
    while (ib < b.size() && b[ib].bottom <= y0) ++ib;
    const std::vector<Span>& sa = (ia < a.size() && a[ia].top <= y0) ? a[ia].spans : kNone;
    const std::vector<Span>& sb = (ib < b.size() && b[ib].top <= y0) ? b[ib].spans : kNone;
    // No mode yields pixels where both operands have none.
    if (sa.empty() && sb.empty()) continue;
    CombineSpans(sa, sb, mode, row);
    AppendBand(out, y0, y1, row);
  }
  return out;
}

// ---------------------------------------------------------------- quick results

// `rects` not empty.
RECT BoxOf(const RectList& rects) {
  // Band order gives top and bottom from the first and last rectangles; left and right can come
  // from any band, so they need the scan.
  RECT b{rects.front().left, rects.front().top, rects.front().right, rects.back().bottom};
  for (const RECT& r : rects) {
    b.left = std::min(b.left, r.left);
    b.right = std::max(b.right, r.right);
  }
  return b;
}

bool Covers(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

// Strict comparisons: boxes that merely share an edge do not meet.
bool Meet(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Most combinations a paint makes are of plain rectangles, of a region and
// an empty one, or of regions whose boxes do not meet or of which one is a
// rectangle covering the other: their results are read off the operands,
// already in the banded form. False leaves `out` alone; it may be either
// operand.
bool CombineQuickly(const RectList& a, const RectList& b, int mode, RectList& out) {
  if (a.empty() || b.empty()) {
    if (mode == RGN_AND || (mode == RGN_DIFF && a.empty())) {
      out.clear();
    } else if (&out != (a.empty() ? &b : &a)) {
      out = a.empty() ? b : a;
    }
    return true;
  }
  const RECT boxA = BoxOf(a), boxB = BoxOf(b);
  if (!Meet(boxA, boxB)) {
    if (mode == RGN_AND) {
      out.clear();
      return true;
    }
    if (mode == RGN_DIFF) {
      if (&out != &a) out = a;
      return true;
    }
    // A union or exclusive-or of separate boxes still needs the sweep: the operands may share
    // rows, whose spans must be interleaved, or touch and have to be merged.
    return false;
  }
  // Only a single rectangle is sure to fill its own box, so the covering operand must be exactly
  // one.
  const bool bCoversA = b.size() == 1 && Covers(b.front(), boxA);
  const bool aCoversB = a.size() == 1 && Covers(a.front(), boxB);
  switch (mode) {
    case RGN_AND:
      if (bCoversA || aCoversB) {
        const RectList& inner = bCoversA ? a : b;
        if (&out != &inner) out = inner;
        return true;
      }
      if (a.size() == 1 && b.size() == 1) {
        // Two rectangles that meet overlap in one non-empty rectangle: (0,0,10,10) and (5,5,20,20)
        // give (5,5,10,10). It is computed from the box copies before `out`, possibly an operand,
        // is cleared.
        const RECT r{std::max(boxA.left, boxB.left), std::max(boxA.top, boxB.top), std::min(boxA.right, boxB.right),
                     std::min(boxA.bottom, boxB.bottom)};
        out.clear();
        out.push_back(r);
        return true;
      }
      return false;
    case RGN_OR:
      if (bCoversA || aCoversB) {
        const RectList& outer = bCoversA ? b : a;
        if (&out != &outer) out = outer;
        return true;
      }
      return false;
    case RGN_DIFF:
      if (bCoversA) {
        out.clear();
        return true;
      }
      // Cutting a hole in a rectangle can leave up to four pieces, so that is left to the sweep.
      return false;
    default:
      return false;
  }
}

}  // namespace

// ---------------------------------------------------------------- building

Region Region::FromRect(const RECT& r) {
  Region rgn;
  rgn.CreateRectRgnIndirect(&r);
  return rgn;
}

Region Region::FromRect(int left, int top, int right, int bottom) {
  Region rgn;
  rgn.CreateRectRgn(left, top, right, bottom);
  return rgn;
}

BOOL Region::CreateRectRgn(int left, int top, int right, int bottom) {
  rects_.clear();
  // Windows orders the corners itself.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // An empty rectangle is not stored, so an empty region is simply an empty list.
  if (left < right && top < bottom) rects_.push_back(RECT{left, top, right, bottom});
  return TRUE;
}

BOOL Region::CreateRectRgnIndirect(const RECT* r) {
  if (!r) return FALSE;
  return CreateRectRgn(r->left, r->top, r->right, r->bottom);
}

BOOL Region::CreateEllipticRgn(int left, int top, int right, int bottom) {
  rects_.clear();
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // A flat box has no pixels, and a zero height would make the division by ry below meaningless.
  if (left == right || top == bottom) return TRUE;
  const double cx = (static_cast<double>(left) + right) / 2.0;
  const double cy = (static_cast<double>(top) + bottom) / 2.0;
  const double rx = (static_cast<double>(right) - left) / 2.0;
  const double ry = (static_cast<double>(bottom) - top) / 2.0;
  // A hair of tolerance so that centres lying exactly on the ellipse count
  // as inside despite rounding.
  constexpr double kEps = 1e-9;
  std::vector<Span> row(1);
  // Each pixel row is tested at its centre, y + 0.5. For a 4 x 4 box at the origin, row 0 has half
  // = 1.32 and covers [1,3); rows 1 and 2 both cover [0,4) and merge, so the disc takes three
  // rectangles.
  for (int y = top; y < bottom; ++y) {
    const double dy = (y + 0.5 - cy) / ry;
    const double q = 1.0 - dy * dy;
    if (q < -kEps) continue;
    const double half = rx * std::sqrt(std::max(q, 0.0));
    // Pixel x is inside when x + 0.5 lies within cx - half to cx + half; solving for x gives the
    // first and last pixel, and the + 1 makes the end exclusive.
    const LONG x0 = static_cast<LONG>(std::ceil(cx - half - 0.5 - kEps));
    const LONG x1 = static_cast<LONG>(std::floor(cx + half - 0.5 + kEps)) + 1;
    // Near the tips of a narrow ellipse a row can pass between pixel centres and cover none.
    if (x1 <= x0) continue;
    row[0] = Span{std::max<LONG>(x0, left), std::min<LONG>(x1, right)};
    AppendBand(rects_, y, y + 1, row);
  }
  return TRUE;
}

BOOL Region::CreateEllipticRgnIndirect(const RECT* r) {
  if (!r) return FALSE;
  return CreateEllipticRgn(r->left, r->top, r->right, r->bottom);
}

// ---------------------------------------------------------------- combining

int Region::CombineRgn(const Region* a, const Region* b, int mode) {
  if (!a) return RGN_ERROR;
  // Handled before `b` is checked, because CopyRgn passes null for it.
  if (mode == RGN_COPY) {
    if (a != this) rects_ = a->rects_;
    return Complexity();
  }
  if (!b || mode < RGN_AND || mode > RGN_DIFF) return RGN_ERROR;
  // rects_ may be an operand here. CombineQuickly leaves it untouched when it returns false, and
  // Combine has finished reading both operands before the assignment.
  if (!CombineQuickly(a->rects_, b->rects_, mode, rects_)) rects_ = Combine(a->rects_, b->rects_, mode);
  return Complexity();
}

int Region::OffsetRgn(int dx, int dy) {
  // Near the ends of the integer range coordinates stop at the end instead of
  // wrapping; what is pushed past it is no longer part of the region.
  auto add = [](LONG v, int d) {
    long long s = static_cast<long long>(v) + d;
    return static_cast<LONG>(s > INT_MAX ? INT_MAX : s < INT_MIN ? INT_MIN : s);
  };
  // Compacts in place: `kept` never passes the rectangle being read, and `m` is complete before
  // anything is overwritten. A rectangle pushed wholly past the end collapses to zero width or
  // height and is dropped.
  std::size_t kept = 0;
  for (const RECT& r : rects_) {
    const RECT m{add(r.left, dx), add(r.top, dy), add(r.right, dx), add(r.bottom, dy)};
    if (m.right > m.left && m.bottom > m.top) rects_[kept++] = m;
  }
  rects_.truncate(kept);
  return Complexity();
}

// ---------------------------------------------------------------- queries

BOOL Region::PtInRegion(int x, int y) const {
  for (const RECT& r : rects_) {
    // Tops never decrease along the list, so no later rectangle can contain the point.
    if (r.top > y) break;
    if (y < r.bottom && x >= r.left && x < r.right) return TRUE;
  }
  return FALSE;
}

BOOL Region::RectInRegion(const RECT* r) const {
  if (!r) return FALSE;
  // Corners are ordered in a copy, leaving the caller's rectangle as it was.
  RECT probe = *r;
  if (probe.left > probe.right) std::swap(probe.left, probe.right);
  if (probe.top > probe.bottom) std::swap(probe.top, probe.bottom);
  RECT unused;
  for (const RECT& c : rects_) {
    if (c.top >= probe.bottom) break;
    if (IntersectRect(&unused, &c, &probe)) return TRUE;
  }
  return FALSE;
}

int Region::GetRgnBox(RECT* box) const {
  if (!box) return RGN_ERROR;
  if (rects_.empty()) {
    *box = RECT{0, 0, 0, 0};
    return NULLREGION;
  }
  *box = BoxOf(rects_);
  return Complexity();
}

int Region::Complexity() const {
  if (rects_.empty()) return NULLREGION;
  return rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Half-open spans swap ends when reflected: with width 100, [10,30) becomes [70,90). Reflection
// also reverses the order within a band, so the pieces are united one by one through CombineRgn,
// which restores the sorted form.
Region Region::Mirrored(int width) const {
  Region out;
  for (const RECT& r : rects_) {
    // Computed in 64 bits so that the subtraction cannot overflow before the range check.
    const long long left = static_cast<long long>(width) - r.right, right = static_cast<long long>(width) - r.left;
    if (left < INT_MIN || right > INT_MAX) continue;
    Region piece = FromRect(static_cast<int>(left), r.top, static_cast<int>(right), r.bottom);
    out.CombineRgn(&out, &piece, RGN_OR);
  }
  return out;
}

}  // namespace platform
