#include "platform/headless/gdi/DeviceContext.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/api/WinUser.h"
#include "platform/headless/gdi/FontLibrary.h"
#include "platform/headless/gdi/GdiHandles.h"
#include "platform/headless/gdi/RealizedFont.h"
#include "platform/headless/gdi/TextBox.h"
#include "platform/headless/gdi/TextLayout.h"

namespace platform {

// Index:
//   - coordinate helpers
//   - setting up
//   - objects
//   - coordinates and clipping
//   - fills, frames, rectangles
//   - lines and pixels
//   - pixel runs: the copy and fill under blits and fills
//   - block transfers
//   - text

// ---------------------------------------------------------------- coordinate helpers

namespace {

// Far beyond any surface, yet offsets of it cannot overflow.
constexpr LONG kUnlimited = 1 << 29;

LONG Clamp32(long long v) {
  constexpr long long lo = std::numeric_limits<LONG>::min();
  constexpr long long hi = std::numeric_limits<LONG>::max();
  return static_cast<LONG>(v < lo ? lo : (v > hi ? hi : v));
}

RECT Offset(const RECT& r, long long dx, long long dy) {
  return RECT{Clamp32(r.left + dx), Clamp32(r.top + dy), Clamp32(r.right + dx), Clamp32(r.bottom + dy)};
}

// A rectangle of 64-bit edges, saturated.
RECT Saturated(long long left, long long top, long long right, long long bottom) {
  return RECT{Clamp32(left), Clamp32(top), Clamp32(right), Clamp32(bottom)};
}

// Selection counts keep a selected pen, brush or font from being deleted.
void CountSelection(HGDIOBJ h, int delta) {
  auto object = gdi::FindLocked(h, 0);
  if (object && !object->permanent) object->selections += delta;
}

}  // namespace

// ---------------------------------------------------------------- setting up

DeviceContext::DeviceContext() {
  pen_ = static_cast<HPEN>(gdi::StockObject(BLACK_PEN));
  brush_ = static_cast<HBRUSH>(gdi::StockObject(WHITE_BRUSH));
  font_ = static_cast<HFONT>(gdi::StockObject(SYSTEM_FONT));
  handle_ = gdi::AddContext(this);
}

DeviceContext::DeviceContext(Surface* target, POINT origin, const Region& visible) : DeviceContext() {
  AttachSurface(target, origin, visible);
}

DeviceContext::~DeviceContext() {
  gdi::RemoveContext(handle_);
  std::lock_guard<std::mutex> hold(gdi::TableLock());
  ReleaseSelectionsLocked();
  if (defaultBitmapHandle_) gdi::RemoveLocked(defaultBitmapHandle_);
}

void DeviceContext::ReleaseSelectionsLocked() {
  CountSelection(pen_, -1);
  CountSelection(brush_, -1);
  CountSelection(font_, -1);
  if (bitmap_ && bitmap_->selectedInto == this) bitmap_->selectedInto = nullptr;
  bitmap_.reset();
  bitmapHandle_ = nullptr;
}

BOOL DeviceContext::AttachSurface(Surface* target, POINT origin, const Region& visible) {
  if (!target || memory_) return FALSE;
  target_ = target;
  origin_ = origin;
  viewportOrg_ = POINT{0, 0};
  position_ = POINT{0, 0};
  visible_ = visible;
  appClip_ = Region();
  hasAppClip_ = false;
  UpdateClip();
  return TRUE;
}

void DeviceContext::DetachSurface() {
  surfaceLock_ = nullptr;
  target_ = nullptr;
  UpdateClip();
}

void DeviceContext::SetVisibleRegion(const Region& visible) {
  visible_ = visible;
  UpdateClip();
}

BOOL DeviceContext::CreateCompatibleDC(DeviceContext* /*dc*/) {
  if (memory_ || target_) return FALSE;
  auto own = std::make_shared<BitmapObject>();
  if (!own->surface.Resize(1, 1)) return FALSE;
  own->permanent = true;
  const HBITMAP handle = static_cast<HBITMAP>(gdi::Add(own));
  if (!handle) return FALSE;
  std::lock_guard<std::mutex> hold(gdi::TableLock());
  defaultBitmap_ = own;
  defaultBitmapHandle_ = handle;
  bitmap_ = own;
  bitmapHandle_ = handle;
  own->selectedInto = this;
  memory_ = true;
  origin_ = POINT{0, 0};
  UpdateClip();
  return TRUE;
}

void DeviceContext::BitmapGoneLocked(const BitmapObject* bitmap) {
  if (bitmap_.get() != bitmap) return;
  bitmap_.reset();
  bitmapHandle_ = nullptr;
  if (memory_ && defaultBitmap_ && defaultBitmap_.get() != bitmap) {
    bitmap_ = defaultBitmap_;
    bitmapHandle_ = defaultBitmapHandle_;
    defaultBitmap_->selectedInto = this;
  }
  UpdateClip();
}

Surface* DeviceContext::GetSurface() const {
  if (memory_) return bitmap_ ? &bitmap_->surface : nullptr;
  return target_;
}

// ---------------------------------------------------------------- objects

HGDIOBJ DeviceContext::SelectObject(HGDIOBJ h) {
  Region clip;
  // Released after the table lock: the last holder of a font closes its faces.
  std::shared_ptr<const RealizedFont> previousFont;
  {
    std::lock_guard<std::mutex> hold(gdi::TableLock());
    const std::shared_ptr<GdiObject> object = gdi::FindLocked(h, 0);
    if (!object) return nullptr;
    switch (object->kind) {
      case OBJ_PEN: {
        const auto& pen = static_cast<const PenObject&>(*object);
        const HGDIOBJ previous = pen_;
        CountSelection(previous, -1);
        CountSelection(h, +1);
        pen_ = static_cast<HPEN>(h);
        penStyle_ = pen.style;
        penColor_ = pen.color;
        return previous;
      }
      case OBJ_BRUSH: {
        const auto& brush = static_cast<const BrushObject&>(*object);
        const HGDIOBJ previous = brush_;
        CountSelection(previous, -1);
        CountSelection(h, +1);
        brush_ = static_cast<HBRUSH>(h);
        brushHollow_ = brush.hollow;
        brushIsDc_ = brush.dcBrush;
        brushColor_ = brush.color;
        return previous;
      }
      case OBJ_FONT: {
        const HGDIOBJ previous = font_;
        CountSelection(previous, -1);
        CountSelection(h, +1);
        font_ = static_cast<HFONT>(h);
        if (previous != h) previousFont = std::move(realizedFont_);
        return previous;
      }
      case OBJ_BITMAP: {
        auto bitmap = std::static_pointer_cast<BitmapObject>(object);
        if (!memory_) return nullptr;
        if (bitmap->selectedInto && bitmap->selectedInto != this) return nullptr;
        const HGDIOBJ previous = bitmapHandle_;
        if (bitmap_) bitmap_->selectedInto = nullptr;
        bitmap_ = bitmap;
        bitmapHandle_ = static_cast<HBITMAP>(h);
        bitmap->selectedInto = this;
        UpdateClip();
        return previous;
      }
      case OBJ_REGION:
        clip = static_cast<const RegionObject&>(*object).region;
        break;
      default:
        return nullptr;
    }
  }
  // Selecting a region is SelectClipRgn, whose result comes back in the
  // handle's place.
  return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(SelectClipRgn(&clip)));
}

HGDIOBJ DeviceContext::GetCurrentObject(UINT kind) const {
  switch (kind) {
    case OBJ_PEN: return pen_;
    case OBJ_BRUSH: return brush_;
    case OBJ_FONT: return font_;
    case OBJ_BITMAP: return bitmapHandle_;
    default: return nullptr;
  }
}

COLORREF DeviceContext::SetTextColor(COLORREF color) {
  const COLORREF previous = textColor_;
  textColor_ = color & 0x00FFFFFFu;
  return previous;
}

COLORREF DeviceContext::SetBkColor(COLORREF color) {
  const COLORREF previous = bkColor_;
  bkColor_ = color & 0x00FFFFFFu;
  return previous;
}

int DeviceContext::SetBkMode(int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  const int previous = bkMode_;
  bkMode_ = mode;
  return previous;
}

COLORREF DeviceContext::SetDCBrushColor(COLORREF color) {
  const COLORREF previous = dcBrushColor_;
  dcBrushColor_ = color & 0x00FFFFFFu;
  return previous;
}

// ---------------------------------------------------------------- coordinates and clipping

POINT DeviceContext::SetViewportOrg(int x, int y) {
  const POINT previous = viewportOrg_;
  viewportOrg_ = POINT{x, y};
  return previous;
}

POINT DeviceContext::OffsetViewportOrg(int dx, int dy) {
  const POINT previous = viewportOrg_;
  viewportOrg_ = POINT{Clamp32(static_cast<long long>(previous.x) + dx),
                       Clamp32(static_cast<long long>(previous.y) + dy)};
  return previous;
}

void DeviceContext::SetMirrored(bool mirrored, int width) {
  mirrored_ = mirrored;
  mirrorWidth_ = width < 0 ? 0 : width;
}

POINT DeviceContext::LogicalToSurfaceOffset() const {
  return POINT{Clamp32(static_cast<long long>(origin_.x) + viewportOrg_.x),
               Clamp32(static_cast<long long>(origin_.y) + viewportOrg_.y)};
}

RECT DeviceContext::ToSurface(const RECT& logical) const {
  if (!mirrored_)
    return RECT{Clamp32(SurfaceColumn(logical.left)), Clamp32(SurfaceRow(logical.top)),
                Clamp32(SurfaceColumn(logical.right)), Clamp32(SurfaceRow(logical.bottom))};
  // The right edge of the device is logical 0; the viewport origin moves
  // logical coordinates before they are reflected.
  const long long edge = static_cast<long long>(origin_.x) + MirrorWidth() - viewportOrg_.x;
  const long long dy = static_cast<long long>(origin_.y) + viewportOrg_.y;
  return RECT{Clamp32(edge - logical.right), Clamp32(dy + logical.top), Clamp32(edge - logical.left),
              Clamp32(dy + logical.bottom)};
}

int DeviceContext::MirrorWidth() const {
  if (!memory_) return mirrorWidth_;
  const Surface* surface = GetSurface();
  return surface ? surface->width() : 0;
}

DWORD DeviceContext::SetLayout(DWORD layout) {
  if (layout & ~(LAYOUT_RTL | LAYOUT_BITMAPORIENTATIONPRESERVED)) return GDI_ERROR;
  const DWORD previous = GetLayout();
  mirrored_ = (layout & LAYOUT_RTL) != 0;
  keepBitmapOrientation_ = (layout & LAYOUT_BITMAPORIENTATIONPRESERVED) != 0;
  UpdateClip();
  return previous;
}

DWORD DeviceContext::GetLayout() const {
  return (mirrored_ ? LAYOUT_RTL : 0) | (keepBitmapOrientation_ ? LAYOUT_BITMAPORIENTATIONPRESERVED : 0);
}

long long DeviceContext::SurfaceColumn(long long x) const {
  if (!mirrored_) return x + origin_.x + viewportOrg_.x;
  return static_cast<long long>(origin_.x) + MirrorWidth() - 1 - (x + viewportOrg_.x);
}

void DeviceContext::UpdateClip() {
  const Surface* surface = GetSurface();
  if (!surface || surface->empty()) {
    clip_ = Region();
    return;
  }
  const Region bounds = Region::FromRect(surface->bounds());
  if (memory_) {
    clip_ = bounds;
  } else {
    clip_.CombineRgn(&visible_, &bounds, RGN_AND);
  }
  if (hasAppClip_) {
    Region app = appClip_;
    app.OffsetRgn(origin_);
    clip_.CombineRgn(&clip_, &app, RGN_AND);
  }
}

int DeviceContext::SelectClipRgn(const Region* region) {
  if (region) {
    // A mirrored context reads the region in its own mirrored device units.
    appClip_ = mirrored_ ? region->Mirrored(MirrorWidth()) : *region;
    hasAppClip_ = true;
  } else {
    appClip_ = Region();
    hasAppClip_ = false;
  }
  UpdateClip();
  return clip_.Complexity();
}

int DeviceContext::IntersectClipRect(int left, int top, int right, int bottom) {
  // The application clip is kept in device units; without one, it starts as
  // the whole current clip.
  Region piece = Region::FromRect(Offset(ToSurface(RECT{left, top, right, bottom}), -static_cast<long long>(origin_.x), -static_cast<long long>(origin_.y)));
  if (!hasAppClip_) {
    // No application clip yet means no limit of its own; the visible region
    // stays a separate layer, so a later move of the window keeps working.
    appClip_ = Region::FromRect(-kUnlimited, -kUnlimited, kUnlimited, kUnlimited);
    hasAppClip_ = true;
  }
  appClip_.CombineRgn(&appClip_, &piece, RGN_AND);
  UpdateClip();
  return clip_.Complexity();
}

int DeviceContext::IntersectClipRect(const RECT* r) {
  if (!r) return RGN_ERROR;
  return IntersectClipRect(r->left, r->top, r->right, r->bottom);
}

int DeviceContext::ExcludeClipRect(int left, int top, int right, int bottom) {
  Region piece = Region::FromRect(Offset(ToSurface(RECT{left, top, right, bottom}), -static_cast<long long>(origin_.x), -static_cast<long long>(origin_.y)));
  if (!hasAppClip_) {
    // No application clip yet means no limit of its own; the visible region
    // stays a separate layer, so a later move of the window keeps working.
    appClip_ = Region::FromRect(-kUnlimited, -kUnlimited, kUnlimited, kUnlimited);
    hasAppClip_ = true;
  }
  appClip_.CombineRgn(&appClip_, &piece, RGN_DIFF);
  UpdateClip();
  return clip_.Complexity();
}

int DeviceContext::ExcludeClipRect(const RECT* r) {
  if (!r) return RGN_ERROR;
  return ExcludeClipRect(r->left, r->top, r->right, r->bottom);
}

int DeviceContext::GetClipBox(RECT* box) const {
  if (!box) return RGN_ERROR;
  RECT b;
  const int complexity = clip_.GetRgnBox(&b);
  if (complexity == NULLREGION) {
    *box = RECT{0, 0, 0, 0};
    return NULLREGION;
  }
  const long long dx = static_cast<long long>(origin_.x) + viewportOrg_.x;
  const long long dy = static_cast<long long>(origin_.y) + viewportOrg_.y;
  if (mirrored_) {
    const long long edge = static_cast<long long>(origin_.x) + MirrorWidth() - viewportOrg_.x;
    *box = RECT{Clamp32(edge - b.right), Clamp32(b.top - dy), Clamp32(edge - b.left), Clamp32(b.bottom - dy)};
    return complexity;
  }
  *box = RECT{Clamp32(b.left - dx), Clamp32(b.top - dy), Clamp32(b.right - dx), Clamp32(b.bottom - dy)};
  return complexity;
}

BOOL DeviceContext::PtVisible(int x, int y) const {
  return clip_.PtInRegion(Clamp32(SurfaceColumn(x)), Clamp32(SurfaceRow(y)));
}

BOOL DeviceContext::RectVisible(const RECT* r) const {
  if (!r) return FALSE;
  const RECT s = ToSurface(*r);
  return clip_.RectInRegion(&s);
}

// ---------------------------------------------------------------- pixel runs

namespace {

// Every paint copies whole views and fills bars, so these runs are the bulk
// of a frame's memory traffic. The C library's copy picks a string move for
// runs this long, which slows down many times over when the destination
// lies a little after the source modulo 4096 bytes, as rows of two surfaces
// of different pitches do every few rows; and a fill loop the compiler left
// scalar stores one pixel at a time. Both go through here instead, with
// unaligned loads and stores aligned to 32 bytes.
#if defined(__x86_64__)
__attribute__((target("avx2"))) void CopyRunAvx2(std::uint32_t* out, const std::uint32_t* in, std::size_t count) {
  std::size_t i = 0;
  while (i < count && (reinterpret_cast<std::uintptr_t>(out + i) & 31) != 0) {
    out[i] = in[i];
    ++i;
  }
  for (; i + 32 <= count; i += 32) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + 8));
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + 16));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + 24));
    _mm256_store_si256(reinterpret_cast<__m256i*>(out + i), a);
    _mm256_store_si256(reinterpret_cast<__m256i*>(out + i + 8), b);
    _mm256_store_si256(reinterpret_cast<__m256i*>(out + i + 16), c);
    _mm256_store_si256(reinterpret_cast<__m256i*>(out + i + 24), d);
  }
  for (; i + 8 <= count; i += 8)
    _mm256_store_si256(reinterpret_cast<__m256i*>(out + i),
                       _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i)));
  for (; i < count; ++i) out[i] = in[i];
}

void CopyRunSse2(std::uint32_t* out, const std::uint32_t* in, std::size_t count) {
  std::size_t i = 0;
  while (i < count && (reinterpret_cast<std::uintptr_t>(out + i) & 15) != 0) {
    out[i] = in[i];
    ++i;
  }
  for (; i + 16 <= count; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 4));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 8));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 12));
    _mm_store_si128(reinterpret_cast<__m128i*>(out + i), a);
    _mm_store_si128(reinterpret_cast<__m128i*>(out + i + 4), b);
    _mm_store_si128(reinterpret_cast<__m128i*>(out + i + 8), c);
    _mm_store_si128(reinterpret_cast<__m128i*>(out + i + 12), d);
  }
  for (; i < count; ++i) out[i] = in[i];
}

__attribute__((target("avx2"))) void FillRunAvx2(std::uint32_t* out, std::size_t count, std::uint32_t value) {
  std::size_t i = 0;
  while (i < count && (reinterpret_cast<std::uintptr_t>(out + i) & 31) != 0) out[i++] = value;
  const __m256i v = _mm256_set1_epi32(static_cast<int>(value));
  for (; i + 8 <= count; i += 8) _mm256_store_si256(reinterpret_cast<__m256i*>(out + i), v);
  for (; i < count; ++i) out[i] = value;
}

void FillRunSse2(std::uint32_t* out, std::size_t count, std::uint32_t value) {
  std::size_t i = 0;
  while (i < count && (reinterpret_cast<std::uintptr_t>(out + i) & 15) != 0) out[i++] = value;
  const __m128i v = _mm_set1_epi32(static_cast<int>(value));
  for (; i + 4 <= count; i += 4) _mm_store_si128(reinterpret_cast<__m128i*>(out + i), v);
  for (; i < count; ++i) out[i] = value;
}

struct Runs {
  void (*copy)(std::uint32_t*, const std::uint32_t*, std::size_t);
  void (*fill)(std::uint32_t*, std::size_t, std::uint32_t);
};

Runs ChooseRuns() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return Runs{CopyRunAvx2, FillRunAvx2};
  return Runs{CopyRunSse2, FillRunSse2};
}

const Runs& PixelRuns() {
  static const Runs runs = ChooseRuns();
  return runs;
}

// The source and destination must not overlap.
void CopyRun(std::uint32_t* out, const std::uint32_t* in, std::size_t count) { PixelRuns().copy(out, in, count); }
void FillRun(std::uint32_t* out, std::size_t count, std::uint32_t value) { PixelRuns().fill(out, count, value); }
#else
void CopyRun(std::uint32_t* out, const std::uint32_t* in, std::size_t count) { std::memcpy(out, in, count * 4); }
void FillRun(std::uint32_t* out, std::size_t count, std::uint32_t value) { std::fill_n(out, count, value); }
#endif

}  // namespace

// ---------------------------------------------------------------- fills, frames, rectangles

void DeviceContext::FillSurfaceRect(const RECT& surfaceRect, std::uint32_t xrgb) {
  auto guard = LockSurface();
  Surface* surface = GetSurface();
  if (!surface) return;
  ForEachClipRect(surfaceRect, [&](const RECT& piece) {
    const int count = piece.right - piece.left;
    for (int y = piece.top; y < piece.bottom; ++y) FillRun(surface->Row(y) + piece.left, count, xrgb);
  });
}

// The brush is read when used: a hollow one paints nothing, DC_BRUSH paints
// with this context's colour.
int DeviceContext::FillWithBrush(const RECT* r, HBRUSH h, bool frame) {
  if (!r) return 0;
  const auto brush = gdi::Find<BrushObject>(h, OBJ_BRUSH);
  if (!brush) return 0;
  if (frame && IsRectEmpty(r)) return 0;
  if (brush->hollow) return 1;
  const std::uint32_t c = XrgbFromColorref(brush->dcBrush ? dcBrushColor_ : brush->color);
  const RECT s = ToSurface(*r);
  if (!frame) {
    FillSurfaceRect(s, c);
    return 1;
  }
  FillSurfaceFrame(s, c);
  return 1;
}

// The one-pixel border just inside a surface rectangle.
void DeviceContext::FillSurfaceFrame(const RECT& s, std::uint32_t xrgb) {
  const long long l = s.left, t = s.top, r = s.right, b = s.bottom;
  FillSurfaceRect(Saturated(l, t, r, t + 1), xrgb);
  FillSurfaceRect(Saturated(l, b - 1, r, b), xrgb);
  FillSurfaceRect(Saturated(l, t + 1, l + 1, b - 1), xrgb);
  FillSurfaceRect(Saturated(r - 1, t + 1, r, b - 1), xrgb);
}

int DeviceContext::FillRect(const RECT* r, HBRUSH brush) { return FillWithBrush(r, brush, false); }

void DeviceContext::FillSolidRect(const RECT* r, COLORREF color) {
  if (!r) return;
  SetBkColor(color);
  FillSurfaceRect(ToSurface(*r), XrgbFromColorref(color));
}

void DeviceContext::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  const RECT r{x, y, Clamp32(static_cast<long long>(x) + cx), Clamp32(static_cast<long long>(y) + cy)};
  FillSolidRect(&r, color);
}

int DeviceContext::FrameRect(const RECT* r, HBRUSH brush) { return FillWithBrush(r, brush, true); }

BOOL DeviceContext::Rectangle(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const RECT s = ToSurface(RECT{left, top, right, bottom});
  const bool pen = penStyle_ != PS_NULL;
  if (!brushHollow_) {
    const long long inset = pen ? 1 : 0;
    const RECT inside = Saturated(static_cast<long long>(s.left) + inset, static_cast<long long>(s.top) + inset,
                                  static_cast<long long>(s.right) - 1, static_cast<long long>(s.bottom) - 1);
    FillSurfaceRect(inside, XrgbFromColorref(BrushColor()));
  }
  if (pen && s.right > s.left && s.bottom > s.top) FillSurfaceFrame(s, XrgbFromColorref(penColor_));
  return TRUE;
}

BOOL DeviceContext::Rectangle(const RECT* r) {
  if (!r) return FALSE;
  return Rectangle(r->left, r->top, r->right, r->bottom);
}

// ---------------------------------------------------------------- lines and pixels

POINT DeviceContext::MoveTo(int x, int y) {
  const POINT previous = position_;
  position_ = POINT{x, y};
  return previous;
}

BOOL DeviceContext::LineTo(int x, int y) {
  const POINT from = position_;
  position_ = POINT{x, y};
  if (penStyle_ == PS_NULL) return TRUE;
  LineWithPen(Clamp32(SurfaceColumn(from.x)), Clamp32(SurfaceRow(from.y)), Clamp32(SurfaceColumn(x)),
              Clamp32(SurfaceRow(y)));
  return TRUE;
}

// Surface coordinates; the end point is left out, as on Windows, so that
// polylines do not paint their joints twice.
void DeviceContext::LineWithPen(int x0, int y0, int x1, int y1) {
  auto guard = LockSurface();
  if (x0 == x1 && y0 == y1) return;
  const std::uint32_t c = XrgbFromColorref(penColor_);
  const long long lx0 = x0, ly0 = y0, lx1 = x1, ly1 = y1;
  if (y0 == y1) {
    FillSurfaceRect(x0 < x1 ? Saturated(lx0, ly0, lx1, ly0 + 1) : Saturated(lx1 + 1, ly0, lx0 + 1, ly0 + 1), c);
    return;
  }
  if (x0 == x1) {
    FillSurfaceRect(y0 < y1 ? Saturated(lx0, ly0, lx0 + 1, ly1) : Saturated(lx0, ly1 + 1, lx0 + 1, ly0 + 1), c);
    return;
  }
  Surface* surface = GetSurface();
  if (!surface || clip_.IsEmpty()) return;
  RECT box;
  clip_.GetRgnBox(&box);
  const bool simple = clip_.Complexity() == SIMPLEREGION;
  // One pixel per step along the major axis, at the minor coordinate
  // nearest the true line. Where the line passes exactly between two pixels
  // the upper one is lit (the left one, for a mostly vertical line),
  // whichever way the line runs, as the system's cosmetic lines do: a line
  // lights the same pixels drawn either way. The steps are limited to those
  // whose major coordinate lies inside the clip box, so a line of any length
  // costs what it shows.
  const bool xMajor = std::llabs(static_cast<long long>(x1) - x0) >= std::llabs(static_cast<long long>(y1) - y0);
  const long long a0 = xMajor ? x0 : y0, a1 = xMajor ? x1 : y1;  // major axis
  const long long b0 = xMajor ? y0 : x0, b1 = xMajor ? y1 : x1;  // minor axis
  const long long da = std::llabs(a1 - a0), db = std::llabs(b1 - b0);
  const long long sa = a0 < a1 ? 1 : -1, sb = b0 < b1 ? 1 : -1;
  const long long lo = xMajor ? box.left : box.top, hi = xMajor ? box.right : box.bottom;  // [lo, hi)
  // Steps i in [0, da) with a0 + sa * i in [lo, hi).
  long long first = sa > 0 ? lo - a0 : a0 - hi + 1;
  long long last = sa > 0 ? hi - a0 : a0 - lo + 1;  // exclusive
  first = std::max(first, 0LL);
  last = std::min(last, da);
  for (long long i = first; i < last; ++i) {
    // i < da <= 2^32 and db <= 2^32: the product fits 64 unsigned bits.
    const unsigned long long t = static_cast<unsigned long long>(i) * static_cast<unsigned long long>(db);
    const long long q = static_cast<long long>(t / static_cast<unsigned long long>(da));
    const unsigned long long twice = 2 * (t % static_cast<unsigned long long>(da));
    long long off;
    if (twice < static_cast<unsigned long long>(da)) {
      off = sb * q;
    } else if (twice > static_cast<unsigned long long>(da)) {
      off = sb * (q + 1);
    } else {
      off = sb > 0 ? q : -(q + 1);  // a tie: the smaller coordinate
    }
    const long long a = a0 + sa * i, b = b0 + off;
    const long long px = xMajor ? a : b, py = xMajor ? b : a;
    if (px < box.left || px >= box.right || py < box.top || py >= box.bottom) continue;
    const POINT p{static_cast<LONG>(px), static_cast<LONG>(py)};
    if (simple || clip_.PtInRegion(p)) surface->Row(p.y)[p.x] = c;
  }
}

COLORREF DeviceContext::GetPixel(int x, int y) const {
  auto guard = LockSurface();
  const Surface* surface = GetSurface();
  const long long sx = SurfaceColumn(x), sy = SurfaceRow(y);
  if (!surface || !clip_.PtInRegion(Clamp32(sx), Clamp32(sy))) return CLR_INVALID;
  return ColorrefFromXrgb(surface->Pixel(static_cast<int>(sx), static_cast<int>(sy)));
}

COLORREF DeviceContext::SetPixel(int x, int y, COLORREF color) {
  auto guard = LockSurface();
  Surface* surface = GetSurface();
  const long long sx = SurfaceColumn(x), sy = SurfaceRow(y);
  if (!surface || !clip_.PtInRegion(Clamp32(sx), Clamp32(sy))) return CLR_INVALID;
  surface->SetPixel(static_cast<int>(sx), static_cast<int>(sy), XrgbFromColorref(color));
  return color & 0x00FFFFFFu;
}

// ---------------------------------------------------------------- block transfers

BOOL DeviceContext::BitBlt(int x, int y, int w, int h, DeviceContext* src, int xSrc, int ySrc, DWORD rop) {
  if (!src || rop != SRCCOPY) return FALSE;
  if (w <= 0 || h <= 0) return TRUE;
  return Transfer(x, y, w, h, src, xSrc, ySrc, w, h, false, 0);
}

BOOL DeviceContext::StretchBlt(int x, int y, int w, int h, DeviceContext* src, int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop) {
  if (!src || rop != SRCCOPY || w < 0 || h < 0 || wSrc < 0 || hSrc < 0) return FALSE;
  if (w == 0 || h == 0 || wSrc == 0 || hSrc == 0) return TRUE;
  return Transfer(x, y, w, h, src, xSrc, ySrc, wSrc, hSrc, false, 0);
}

BOOL DeviceContext::TransparentBlt(int x, int y, int w, int h, DeviceContext* src, int xSrc, int ySrc, int wSrc, int hSrc,
                         UINT transparent) {
  if (!src || w <= 0 || h <= 0 || wSrc <= 0 || hSrc <= 0) return FALSE;
  const Surface* source = src->GetSurface();
  if (!source) return FALSE;
  const RECT s = src->ToSurface(RECT{xSrc, ySrc, Clamp32(static_cast<long long>(xSrc) + wSrc),
                                     Clamp32(static_cast<long long>(ySrc) + hSrc)});
  if (s.left < 0 || s.top < 0 || s.right > source->width() || s.bottom > source->height()) return FALSE;
  return Transfer(x, y, w, h, src, xSrc, ySrc, wSrc, hSrc, true, XrgbFromColorref(transparent));
}

// The common nearest-neighbour copy. Destination pixel i of a row takes the
// source column under its centre, left + (2i + 1) * wSrc / (2w), the same
// rule as the video stretch; columns and rows whose source lies off the
// source surface are skipped.
BOOL DeviceContext::Transfer(int x, int y, int w, int h, DeviceContext* src, int xSrc, int ySrc, int wSrc, int hSrc, bool keyed,
                   std::uint32_t key) {
  auto guard = LockSurface();
  Surface* dest = GetSurface();
  const Surface* source = src->GetSurface();
  if (!dest || !source || source->empty()) return FALSE;

  const RECT d = ToSurface(RECT{x, y, Clamp32(static_cast<long long>(x) + w), Clamp32(static_cast<long long>(y) + h)});
  const RECT sr = src->ToSurface(RECT{xSrc, ySrc, Clamp32(static_cast<long long>(xSrc) + wSrc),
                                      Clamp32(static_cast<long long>(ySrc) + hSrc)});
  const long long srcLeft = sr.left;
  const long long srcTop = sr.top;
  // Between a mirrored and a plain context the picture is reflected.
  const bool reflect = mirrored_ != src->mirrored_ && !keepBitmapOrientation_;
  const int dw = d.right - d.left, dh = d.bottom - d.top;
  if (dw <= 0 || dh <= 0) return TRUE;

  RECT box;
  if (clip_.GetRgnBox(&box) == NULLREGION) return TRUE;
  RECT visible;
  if (!IntersectRect(&visible, &box, &d)) return TRUE;

  // Reading and writing one surface: take the source pixels out first so a
  // move onto itself reads what was there before.
  Surface copy;
  const Surface* read = source;
  long long readLeft = srcLeft, readTop = srcTop;
  if (source == dest) {
    const long long l = std::max(0LL, srcLeft), t = std::max(0LL, srcTop);
    const long long r = std::min<long long>(source->width(), srcLeft + wSrc);
    const long long b = std::min<long long>(source->height(), srcTop + hSrc);
    if (r <= l || b <= t) return TRUE;
    if (!copy.Resize(static_cast<int>(r - l), static_cast<int>(b - t))) return FALSE;
    for (long long row = t; row < b; ++row)
      CopyRun(copy.Row(static_cast<int>(row - t)), source->Row(static_cast<int>(row)) + l,
              static_cast<std::size_t>(r - l));
    read = &copy;
    readLeft = srcLeft - l;
    readTop = srcTop - t;
  }

  if (!keyed && !reflect && wSrc == dw) {
    // One to one across: each row's source columns that exist are one run.
    const long long shift = readLeft - d.left;
    ForEachClipRect(visible, [&](const RECT& piece) {
      const long long a = std::max<long long>(piece.left, -shift);
      const long long b = std::min<long long>(piece.right, read->width() - shift);
      if (a >= b) return;
      for (int row = piece.top; row < piece.bottom; ++row) {
        const long long sy = readTop + ((2LL * (row - d.top) + 1) * hSrc) / (2LL * dh);
        if (sy < 0 || sy >= read->height()) continue;
        CopyRun(dest->Row(row) + a, read->Row(static_cast<int>(sy)) + (a + shift), static_cast<std::size_t>(b - a));
      }
    });
    return TRUE;
  }

  // The column map for the visible part only, stepped by quotient and
  // remainder instead of divided out per column; -1 marks a source outside.
  std::vector<int> cols(static_cast<std::size_t>(visible.right - visible.left));
  {
    const long long den = 2LL * dw;
    const long long num = (2LL * (visible.left - d.left) + 1) * wSrc;
    long long q = num / den, r = num % den;
    const long long stepQ = (2LL * wSrc) / den, stepR = (2LL * wSrc) % den;
    for (std::size_t i = 0; i < cols.size(); ++i) {
      const long long sx = reflect ? readLeft + (wSrc - 1 - q) : readLeft + q;
      cols[i] = (sx >= 0 && sx < read->width()) ? static_cast<int>(sx) : -1;
      q += stepQ;
      r += stepR;
      if (r >= den) {
        r -= den;
        ++q;
      }
    }
  }

  ForEachClipRect(visible, [&](const RECT& piece) {
    for (int row = piece.top; row < piece.bottom; ++row) {
      const long long sy = readTop + ((2LL * (row - d.top) + 1) * hSrc) / (2LL * dh);
      if (sy < 0 || sy >= read->height()) continue;
      const std::uint32_t* in = read->Row(static_cast<int>(sy));
      std::uint32_t* out = dest->Row(row);
      for (int col = piece.left; col < piece.right; ++col) {
        const int sx = cols[static_cast<std::size_t>(col - visible.left)];
        if (sx < 0) continue;
        const std::uint32_t p = in[sx];
        if (keyed && p == key) continue;
        out[col] = p;
      }
    }
  });
  return TRUE;
}

// ---------------------------------------------------------------- text

std::shared_ptr<const RealizedFont> DeviceContext::Font() const {
  if (!realizedFont_) {
    LOGFONTA record{};
    if (!DescribeFont(font_, &record)) record = FontLibrary::SystemFontRecord();
    realizedFont_ = FontLibrary::Instance().Realize(record);
  }
  return realizedFont_;
}

namespace {

std::uint8_t Mix(std::uint32_t over, std::uint32_t under, unsigned coverage) {
  return static_cast<std::uint8_t>((over * coverage + under * (255 - coverage) + 127) / 255);
}

// Grey-scale coverage of the text colour over what is there.
std::uint32_t Blend(std::uint32_t text, std::uint32_t under, unsigned coverage) {
  if (coverage >= 255) return text;
  return (static_cast<std::uint32_t>(Mix((text >> 16) & 0xFF, (under >> 16) & 0xFF, coverage)) << 16) |
         (static_cast<std::uint32_t>(Mix((text >> 8) & 0xFF, (under >> 8) & 0xFF, coverage)) << 8) |
         Mix(text & 0xFF, under & 0xFF, coverage);
}

// Texts of an explicit length, or up to the terminating zero for -1 (the
// DrawTextA rule); false for a negative length or a null text with bytes.
bool TextLength(const char* text, int count, bool untilZero, std::size_t* length) {
  if (count < 0) {
    if (!untilZero || count != -1 || !text) return false;
    *length = std::strlen(text);
    return true;
  }
  if (!text && count > 0) return false;
  *length = static_cast<std::size_t>(count);
  return true;
}

}  // namespace

void DeviceContext::FillSurfaceRectWithin(const RECT& surfaceRect, const RECT& limit, std::uint32_t xrgb) {
  RECT piece;
  if (IntersectRect(&piece, &surfaceRect, &limit)) FillSurfaceRect(piece, xrgb);
}

void DeviceContext::PaintLine(const RealizedFont& font, const ShapedLine& line, int x, int top, const RECT* limit,
                              int prefixLeft, int prefixRight) {
  auto guard = LockSurface();
  Surface* surface = GetSurface();
  if (!surface) return;
  const TEXTMETRICA& tm = font.Metrics();
  const RECT bound = limit ? ToSurface(*limit) : RECT{-kUnlimited, -kUnlimited, kUnlimited, kUnlimited};
  // A mirrored context mirrors the line's box, never its glyphs.
  const long long left = SurfaceColumn(mirrored_ ? static_cast<long long>(x) + line.width - 1 : x);
  const long long cellTop = SurfaceRow(top);
  const LONG baseline = Clamp32(cellTop + tm.tmAscent);
  auto stroke = [&](long long from, long long to, long long y, int thickness, std::uint32_t c) {
    FillSurfaceRectWithin(RECT{Clamp32(left + from), Clamp32(y), Clamp32(left + to), Clamp32(y + thickness)}, bound, c);
  };
  if (bkMode_ == OPAQUE)
    stroke(0, line.width, cellTop, tm.tmHeight, XrgbFromColorref(bkColor_));

  const std::uint32_t color = XrgbFromColorref(textColor_);
  for (const PlacedGlyph& g : line.glyphs) {
    const GlyphImage* image = font.Glyph(g.face, g.glyphId);
    if (!image || image->width <= 0 || image->rows <= 0) continue;
    const long long gx = left + g.x + image->left;
    const long long gy = static_cast<long long>(baseline) + g.y - image->top;
    const RECT area{Clamp32(gx), Clamp32(gy), Clamp32(gx + image->width), Clamp32(gy + image->rows)};
    RECT visible;
    if (!IntersectRect(&visible, &area, &bound)) continue;
    ForEachClipRect(visible, [&](const RECT& piece) {
      for (int row = piece.top; row < piece.bottom; ++row) {
        const std::uint8_t* in = image->coverage.data() +
                                 static_cast<std::size_t>(row - gy) * static_cast<std::size_t>(image->width);
        std::uint32_t* out = surface->Row(row);
        for (int col = piece.left; col < piece.right; ++col) {
          const unsigned c = in[col - gx];
          if (c) out[col] = Blend(color, out[col], c);
        }
      }
    });
  }

  const RealizedFont::Strokes& strokes = font.Decorations();
  if (font.Asked().lfUnderline)
    stroke(0, line.width, static_cast<long long>(baseline) + strokes.underlineOffset, strokes.underlineThickness, color);
  if (font.Asked().lfStrikeOut)
    stroke(0, line.width, static_cast<long long>(baseline) + strokes.strikeOutOffset, strokes.strikeOutThickness, color);
  if (prefixLeft < prefixRight)
    stroke(prefixLeft, prefixRight, static_cast<long long>(baseline) + strokes.underlineOffset,
           strokes.underlineThickness, color);
}

BOOL DeviceContext::TextOut(int x, int y, const char* text, int count) {
  std::size_t length = 0;
  if (!TextLength(text, count, false, &length)) return FALSE;
  const auto font = Font();
  const ShapedLine line = ShapeLine(*font, DecodeAnsi(text, length), false);
  PaintLine(*font, line, x, y, nullptr);
  return TRUE;
}

BOOL DeviceContext::GetTextExtentPoint(const char* text, int count, SIZE* size) const {
  std::size_t length = 0;
  if (!size || !TextLength(text, count, false, &length)) return FALSE;
  const auto font = Font();
  *size = SIZE{ShapeLine(*font, DecodeAnsi(text, length), false).width, font->Metrics().tmHeight};
  return TRUE;
}

BOOL DeviceContext::GetTextMetrics(TEXTMETRICA* metrics) const {
  if (!metrics) return FALSE;
  *metrics = Font()->Metrics();
  return TRUE;
}

int DeviceContext::DrawText(const char* text, int count, RECT* rect, UINT format) {
  std::size_t length = 0;
  if (!rect || !TextLength(text, count, true, &length)) return 0;
  const auto font = Font();
  const TEXTMETRICA& tm = font->Metrics();
  const long long boxWidth = static_cast<long long>(rect->right) - rect->left;
  const TextBox box = LayOutTextBox(*font, DecodeAnsi(text, length),
                                    static_cast<int>(std::min<long long>(std::max(boxWidth, 0LL), INT32_MAX)), format);
  if (box.lines.empty()) {
    if (format & DT_CALCRECT) {
      rect->right = rect->left;
      rect->bottom = rect->top;
    }
    return 0;
  }
  const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  const bool single = (format & DT_SINGLELINE) != 0;
  std::size_t shown = box.lines.size();
  const int total = Clamp32(static_cast<long long>(lineHeight) * static_cast<long long>(shown));
  if (format & DT_CALCRECT) {
    rect->right = Clamp32(static_cast<long long>(rect->left) + box.width);
    rect->bottom = Clamp32(static_cast<long long>(rect->top) + total);
    return total;
  }

  long long top = rect->top;
  if (single && (format & DT_VCENTER)) {
    top += (static_cast<long long>(rect->bottom) - rect->top - lineHeight) / 2;
  } else if (single && (format & DT_BOTTOM)) {
    top = static_cast<long long>(rect->bottom) - lineHeight;
  }
  if ((format & DT_EDITCONTROL) && !single) {
    // An edit control shows no line in part; the first always shows.
    const long long room = static_cast<long long>(rect->bottom) - rect->top;
    shown = static_cast<std::size_t>(std::max(1LL, std::min<long long>(shown, room / std::max(1, lineHeight))));
  }

  const RECT* limit = (format & DT_NOCLIP) ? nullptr : rect;
  for (std::size_t i = 0; i < shown; ++i) {
    const TextBoxLine& line = box.lines[i];
    long long x = rect->left;
    if (format & DT_CENTER) {
      x += (static_cast<long long>(rect->right) - rect->left - line.shaped.width) / 2;
    } else if (format & DT_RIGHT) {
      x = static_cast<long long>(rect->right) - line.shaped.width;
    }
    int prefixLeft = 0, prefixRight = 0;
    if (line.prefix >= 0) line.shaped.CharacterSpan(static_cast<std::size_t>(line.prefix), &prefixLeft, &prefixRight);
    PaintLine(*font, line.shaped, Clamp32(x), Clamp32(top + static_cast<long long>(i) * lineHeight), limit, prefixLeft,
              prefixRight);
  }
  const long long bottom = top + static_cast<long long>(lineHeight) * static_cast<long long>(shown);
  if (single && (format & (DT_VCENTER | DT_BOTTOM))) return Clamp32(bottom - rect->top);
  return Clamp32(bottom - top);
}

}  // namespace platform
