#include "presentation/CQelDDraw.h"

#include <algorithm>
#include <cstdlib>

#include "platform/api/Vfw.h"
#include "platform/api/WinGdi.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/api/WinUser.h"

// The system's constants are macros in a Windows build, so they are named
// without their namespace here.
using namespace platform;

namespace presentation {

// Index: set-up and surfaces - the frame path (load, scale, show) - drawing
// on a surface - the unused slots.

using platform::RECT;

namespace {

// The rectangle's sides fit the drawing calls, which take widths as int.
bool Drawable(const RECT* r) {
  if (r == nullptr || r->right <= r->left || r->bottom <= r->top) return false;
  return static_cast<long long>(r->right) - r->left <= kMaxSide &&
         static_cast<long long>(r->bottom) - r->top <= kMaxSide;
}

}  // namespace

CQelDDraw::CQelDDraw() : drawDib_(platform::DrawDibOpen()) {}

CQelDDraw::~CQelDDraw() {
  if (drawDib_) platform::DrawDibClose(drawDib_);
}

// ---------------------------------------------------------------- set-up and surfaces

std::int32_t CQelDDraw::BindWindow(HWND window) {
  if (window == nullptr || !platform::IsWindow(window)) return kNotBound;
  window_ = window;
  return kOk;
}

std::int32_t CQelDDraw::Initialise() {
  if (window_ == nullptr) return kNotBound;
  if (!platform::IsWindow(window_)) return kNotBound;
  initialised_ = true;
  return kOk;
}

std::int32_t CQelDDraw::Shutdown() {
  if (!initialised_) return kNotInitialised;
  surfaces_.clear();
  initialised_ = false;
  window_ = nullptr;
  return kOk;
}

std::int32_t CQelDDraw::Ready(HWND window) const {
  if (!initialised_) return kNotInitialised;
  if (window != window_) return kWrongWindow;
  return kOk;
}

const CPresentationSurface* CQelDDraw::SurfaceForReading(std::int32_t surfaceId) { return Find(surfaceId); }

CPresentationSurface* CQelDDraw::Find(std::int32_t surfaceId) {
  auto it = surfaces_.find(surfaceId);
  return it == surfaces_.end() ? nullptr : it->second.get();
}

std::int32_t CQelDDraw::CheckSurfaceArguments(std::int32_t format, std::int32_t width, std::int32_t height,
                                              const std::int32_t* surfaceId) {
  if (surfaceId == nullptr) return kBadArgument;
  if (format != kFormatYuy2 && format != kFormatRgb24) return kBadArgument;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return kBadSize;
  if (static_cast<std::int64_t>(width) * height > kMaxPixels) return kBadSize;
  return kOk;
}

std::int32_t CQelDDraw::CreateSurface(std::int32_t format, std::int32_t width, std::int32_t height,
                                      std::int32_t* surfaceId) {
  if (!initialised_) return kNotInitialised;
  if (std::int32_t r = CheckSurfaceArguments(format, width, height, surfaceId); r != kOk) return r;
  if (surfaces_.size() >= kMaxSurfaces) return kNoResources;
  std::int32_t id = *surfaceId;
  if (id <= 0 || surfaces_.count(id)) {
    id = 1;
    while (surfaces_.count(id)) ++id;
  }
  auto surface = CPresentationSurface::Make(format, width, height);
  if (!surface) return kNoResources;
  surfaces_[id] = std::move(surface);
  *surfaceId = id;
  return kOk;
}

std::int32_t CQelDDraw::RecreateSurface(std::int32_t format, std::int32_t width, std::int32_t height,
                                        std::int32_t* surfaceId) {
  if (!initialised_) return kNotInitialised;
  if (std::int32_t r = CheckSurfaceArguments(format, width, height, surfaceId); r != kOk) return r;
  auto it = surfaces_.find(*surfaceId);
  if (it == surfaces_.end()) return kUnknownSurface;
  // The old surface stays until the new one exists, so a failure loses
  // nothing.
  auto surface = CPresentationSurface::Make(format, width, height);
  if (!surface) return kNoResources;
  it->second = std::move(surface);
  return kOk;
}

// ---------------------------------------------------------------- the frame path

std::int32_t CQelDDraw::LoadFrame(HWND window, const void* pixels, std::int32_t reserved, std::int32_t pixelCode,
                                  const RECT* source, std::int32_t surfaceId) {
  if (std::int32_t r = Ready(window); r != kOk) return r;
  if (pixels == nullptr || source == nullptr || reserved != 0) return kBadArgument;
  if (pixelCode != kPixelsBgr24 && pixelCode != kPixelsYuy2) return kBadArgument;
  CPresentationSurface* surface = Find(surfaceId);
  if (surface == nullptr) return kUnknownSurface;
  if (!surface->Holds(*source)) return kOutsideSurface;

  platform::BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = source->right;
  header.biHeight = source->bottom;
  header.biPlanes = 1;
  header.biBitCount = pixelCode == kPixelsYuy2 ? 16 : 24;
  header.biCompression = pixelCode == kPixelsYuy2 ? FOURCC_YUY2 : BI_RGB;
  if (drawDib_ == nullptr) return kNoResources;
  // One to one: the stretch then converts each pixel once, in place. The
  // frame is only read.
  const RECT& s = *source;
  const int w = s.right - s.left, h = s.bottom - s.top;
  if (!platform::DrawDibDraw(drawDib_, surface->dc.GetSafeHdc(), s.left, s.top, w, h, &header,
                             const_cast<void*>(pixels), s.left, s.top, w, h, 0))
    return kBadArgument;
  return kOk;
}

std::int32_t CQelDDraw::ScaleSurface(const RECT* source, const RECT* destination, std::int32_t sourceId,
                                     std::int32_t viewId) {
  if (!initialised_) return kNotInitialised;
  if (source == nullptr || destination == nullptr) return kBadArgument;
  CPresentationSurface* from = Find(sourceId);
  CPresentationSurface* to = Find(viewId);
  if (from == nullptr || to == nullptr) return kUnknownSurface;
  if (!from->Holds(*source)) return kOutsideSurface;
  if (!Drawable(destination)) return kBadSize;
  const RECT& s = *source;
  const RECT& d = *destination;
  if (!to->dc.StretchBlt(d.left, d.top, d.right - d.left, d.bottom - d.top, &from->dc, s.left, s.top,
                         s.right - s.left, s.bottom - s.top, SRCCOPY))
    return kNoResources;
  return kOk;
}

std::int32_t CQelDDraw::ShowSurface(HWND window, const RECT* destination, const RECT* area,
                                    std::int32_t surfaceId) {
  if (std::int32_t r = Ready(window); r != kOk) return r;
  if (destination == nullptr || area == nullptr) return kBadArgument;
  CPresentationSurface* surface = Find(surfaceId);
  if (surface == nullptr) return kUnknownSurface;
  if (!surface->Holds(*area)) return kOutsideSurface;
  if (!Drawable(destination)) return kBadSize;
  const platform::HDC screen = platform::GetDC(window_);
  if (screen == nullptr) return kNotBound;
  const platform::HDC pixels = surface->dc.GetSafeHdc();
  const RECT& d = *destination;
  const RECT& a = *area;
  const int dw = d.right - d.left, dh = d.bottom - d.top;
  const int aw = a.right - a.left, ah = a.bottom - a.top;
  const platform::BOOL done =
      (dw == aw && dh == ah)
          ? platform::BitBlt(screen, d.left, d.top, dw, dh, pixels, a.left, a.top, SRCCOPY)
          : platform::StretchBlt(screen, d.left, d.top, dw, dh, pixels, a.left, a.top, aw, ah, SRCCOPY);
  platform::ReleaseDC(window_, screen);
  return done ? kOk : kNoResources;
}

// ---------------------------------------------------------------- drawing on a surface

std::int32_t CQelDDraw::FillRect(HWND window, std::int32_t red, std::int32_t green, std::int32_t blue,
                                 const RECT* rect, std::int32_t surfaceId) {
  if (std::int32_t r = Ready(window); r != kOk) return r;
  if (rect == nullptr) return kBadArgument;
  for (std::int32_t c : {red, green, blue})
    if (c < 0 || c > 255) return kBadArgument;
  if (rect->right <= rect->left || rect->bottom <= rect->top) return kBadSize;
  CPresentationSurface* surface = Find(surfaceId);
  if (surface == nullptr) return kUnknownSurface;
  surface->dc.FillSolidRect(rect, RGB(static_cast<platform::BYTE>(red), static_cast<platform::BYTE>(green),
                                                static_cast<platform::BYTE>(blue)));
  return kOk;
}

std::int32_t CQelDDraw::FrameRect(HWND window, const RECT* rect, std::int32_t width, COLORREF color,
                                  std::int32_t surfaceId) {
  if (std::int32_t r = Ready(window); r != kOk) return r;
  if (rect == nullptr) return kBadArgument;
  if (width <= 0 || rect->right <= rect->left || rect->bottom <= rect->top) return kBadSize;
  CPresentationSurface* surface = Find(surfaceId);
  if (surface == nullptr) return kUnknownSurface;
  // The outline is the rectangle less its inside shrunk by `width`, painted
  // as four bands: the cost does not grow with the width, and a width of 1
  // gives the one-pixel frame exactly.
  const long long l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
  const long long w = width;
  const long long innerTop = std::min(t + w, b), innerBottom = std::max(b - w, innerTop);
  const long long innerLeft = std::min(l + w, r), innerRight = std::max(r - w, innerLeft);
  const COLORREF c = color & 0x00FFFFFFu;
  auto band = [&](long long x0, long long y0, long long x1, long long y1) {
    if (x1 <= x0 || y1 <= y0) return;
    const RECT piece{static_cast<platform::LONG>(x0), static_cast<platform::LONG>(y0),
                     static_cast<platform::LONG>(x1), static_cast<platform::LONG>(y1)};
    surface->dc.FillSolidRect(&piece, c);
  };
  band(l, t, r, innerTop);
  band(l, innerBottom, r, b);
  band(l, innerTop, innerLeft, innerBottom);
  band(innerRight, innerTop, r, innerBottom);
  return kOk;
}

std::int32_t CQelDDraw::DrawLine(HWND window, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                 std::int32_t width, COLORREF color, std::int32_t surfaceId) {
  if (std::int32_t r = Ready(window); r != kOk) return r;
  if (width <= 0 || width > kMaxLineWidth) return kBadSize;
  CPresentationSurface* surface = Find(surfaceId);
  if (surface == nullptr) return kUnknownSurface;
  platform::CPen pen(PS_SOLID, 1, color & 0x00FFFFFFu);
  platform::CPen* old = surface->dc.SelectObject(&pen);
  // Copies are shifted across the line's major direction, centred on it.
  const bool mostlyHorizontal = std::llabs(static_cast<long long>(x1) - x0) >= std::llabs(static_cast<long long>(y1) - y0);
  for (std::int32_t i = 0; i < width; ++i) {
    const long long shift = static_cast<long long>(i) - (width - 1) / 2;
    const long long dx = mostlyHorizontal ? 0 : shift;
    const long long dy = mostlyHorizontal ? shift : 0;
    auto clamp = [](long long v) {
      return static_cast<int>(v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : v));
    };
    surface->dc.MoveTo(clamp(x0 + dx), clamp(y0 + dy));
    surface->dc.LineTo(clamp(x1 + dx), clamp(y1 + dy));
  }
  surface->dc.SelectObject(old);
  return kOk;
}

// ---------------------------------------------------------------- the unused slots

std::int32_t CQelDDraw::Unused0() { return kNotSupported - 0; }
std::int32_t CQelDDraw::Unused1() { return kNotSupported - 1; }
std::int32_t CQelDDraw::Unused2() { return kNotSupported - 2; }
std::int32_t CQelDDraw::Unused3() { return kNotSupported - 3; }
std::int32_t CQelDDraw::Unused4() { return kNotSupported - 4; }
std::int32_t CQelDDraw::Unused5() { return kNotSupported - 5; }
std::int32_t CQelDDraw::Unused8() { return kNotSupported - 8; }
std::int32_t CQelDDraw::Unused10() { return kNotSupported - 10; }
std::int32_t CQelDDraw::Unused12() { return kNotSupported - 12; }
std::int32_t CQelDDraw::Unused13() { return kNotSupported - 13; }
std::int32_t CQelDDraw::Unused17() { return kNotSupported - 17; }
std::int32_t CQelDDraw::Unused18() { return kNotSupported - 18; }
std::int32_t CQelDDraw::Unused21() { return kNotSupported - 21; }
std::int32_t CQelDDraw::Unused22() { return kNotSupported - 22; }
std::int32_t CQelDDraw::Unused23() { return kNotSupported - 23; }
std::int32_t CQelDDraw::Unused24() { return kNotSupported - 24; }
std::int32_t CQelDDraw::Unused25() { return kNotSupported - 25; }
std::int32_t CQelDDraw::Unused26() { return kNotSupported - 26; }
std::int32_t CQelDDraw::Unused27() { return kNotSupported - 27; }
std::int32_t CQelDDraw::Unused28() { return kNotSupported - 28; }
std::int32_t CQelDDraw::Unused29() { return kNotSupported - 29; }
std::int32_t CQelDDraw::Unused30() { return kNotSupported - 30; }
std::int32_t CQelDDraw::Unused31() { return kNotSupported - 31; }
std::int32_t CQelDDraw::Unused33() { return kNotSupported - 33; }

}  // namespace presentation
