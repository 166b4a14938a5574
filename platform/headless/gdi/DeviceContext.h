#pragma once
// A device context: where drawing goes, through which transformation and
// clip. Two kinds, as on Windows:
//   - a window context: a target surface (the screen or a window's backing
//     store), the origin of the window's client area on it, and the region
//     of that surface the window may paint (its visible region, in surface
//     coordinates). The window system builds these; the context never owns
//     the surface.
//   - a memory context (CreateCompatibleDC): draws into the bitmap selected
//     into it, clipped to that bitmap.
// Every primitive maps logical to surface coordinates (client origin plus
// viewport origin), intersects with the clip rectangles, returns early when
// nothing is left and then walks the rows by pitch.
//
// Rectangles follow the Windows rules: right and bottom are excluded.
#include <cstdint>
#include <mutex>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/CPen.h"
#include "platform/headless/gdi/Region.h"
#include "platform/api/RectOps.h"
#include "platform/image/Surface.h"

namespace platform {

class DeviceContext;
class CFont;

// Raster operations: only plain copying is supported.
constexpr DWORD SRCCOPY = 0x00CC0020u;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

// Background modes (kept for text output).
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

class PLATFORM_API DeviceContext {
 public:
  // A context without a target: every drawing call does nothing until a
  // surface is attached or the context is made a memory context.
  DeviceContext();
  // A window context: see AttachSurface.
  DeviceContext(Surface* target, POINT origin, const Region& visible);
  virtual ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  // --- Setting up ---------------------------------------------------------
  // Makes this a window context on `target`: logical (0, 0) lies at `origin`
  // on the surface, and drawing is limited to `visible` (surface
  // coordinates; it is also cut to the surface's bounds). Resets the
  // viewport origin, the application clip and the current position; the
  // selected objects stay. FALSE for a null target or a memory context.
  BOOL AttachSurface(Surface* target, POINT origin, const Region& visible);
  // Leaves the target; drawing does nothing afterwards.
  void DetachSurface();
  // Window contexts share their target, the screen, with every other window
  // and thread: each drawing call holds the target's lock for its own
  // duration, never from one call to the next.
  void SetSurfaceLock(std::recursive_mutex* lock) { surfaceLock_ = lock; }
  std::recursive_mutex* SurfaceLock() const { return surfaceLock_; }
  std::unique_lock<std::recursive_mutex> LockSurface() const {
    return surfaceLock_ ? std::unique_lock<std::recursive_mutex>(*surfaceLock_) : std::unique_lock<std::recursive_mutex>();
  }
  // Replaces the visible region of a window context (the window moved or
  // a sibling came over it) without touching anything else.
  void SetVisibleRegion(const Region& visible);

  // Turns a context without a target into a memory context. `dc` only stands
  // for the pixel format and may be null. Until a bitmap is selected it
  // draws into a 1 x 1 default bitmap of its own, as on Windows.
  BOOL CreateCompatibleDC(DeviceContext* dc);
  // Takes the selected bitmap out and returns to the context without a
  // target.
  BOOL DeleteDC();

  bool IsMemoryDC() const { return memory_; }
  HDC GetSafeHdc() { return reinterpret_cast<HDC>(this); }
  static DeviceContext* FromHandle(HDC dc) { return reinterpret_cast<DeviceContext*>(dc); }

  // --- Objects ------------------------------------------------------------
  // Each returns the object selected before: at first the context's
  // defaults (the black stock pen, the white stock brush, the memory
  // context's own 1 x 1 bitmap), so that the usual "select, draw, select the
  // old one back" restores them. Selecting null, or an object that was never
  // created, fails with null and changes nothing. Pens and brushes are read
  // when selected: changing one afterwards does not change the context.
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  // Memory contexts only. Fails with null when the bitmap is selected into
  // another context. The previous bitmap is taken out.
  CBitmap* SelectObject(CBitmap* bitmap);
  // Remembered for text output; the context does not look inside it.
  CFont* SelectObject(CFont* font);
  // Routes pens, brushes and bitmaps; fonts go through the CFont overload.
  CGdiObject* SelectObject(CGdiObject* object);
  // Selects a stock pen or brush (WHITE_BRUSH ... NULL_PEN). Returns the
  // previous object of that kind.
  CGdiObject* SelectStockObject(int stock);

  // The objects in effect: the default pen is black and solid, the default
  // brush white.
  int PenStyle() const { return penStyle_; }
  COLORREF PenColor() const { return penColor_; }
  bool BrushHollow() const { return brushHollow_; }
  COLORREF BrushColor() const { return brushColor_; }
  CPen* GetCurrentPen() const { return pen_; }
  CBrush* GetCurrentBrush() const { return brush_; }
  CBitmap* GetCurrentBitmap() const { return bitmap_; }
  CFont* GetCurrentFont() const { return font_; }

  // Text attributes: kept for the text-drawing calls.
  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const { return textColor_; }
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const { return bkColor_; }
  int SetBkMode(int mode);
  int GetBkMode() const { return bkMode_; }

  // --- Coordinates and clipping --------------------------------------------
  POINT SetViewportOrg(int x, int y);
  POINT SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
  POINT OffsetViewportOrg(int dx, int dy);
  POINT GetViewportOrg() const { return viewportOrg_; }

  // The application clip region, in device units relative to the client
  // origin (the viewport origin does not move it), as on Windows. Null
  // removes it. Returns the complexity of the resulting clip.
  int SelectClipRgn(const Region* region);
  // Logical coordinates.
  int IntersectClipRect(int left, int top, int right, int bottom);
  int IntersectClipRect(const RECT* r);
  int ExcludeClipRect(int left, int top, int right, int bottom);
  int ExcludeClipRect(const RECT* r);
  // The smallest rectangle around the drawable area, in logical
  // coordinates; returns the clip's complexity (NULLREGION when nothing can
  // be drawn).
  int GetClipBox(RECT* box) const;
  BOOL PtVisible(int x, int y) const;
  BOOL RectVisible(const RECT* r) const;

  // --- Drawing --------------------------------------------------------------
  // Fills r (right and bottom excluded) with the brush; a null or hollow brush
  // paints nothing.
  int FillRect(const RECT* r, CBrush* brush);
  // Fills with a colour without any brush. Like the class library's version, it leaves the
  // background colour set to that colour.
  void FillSolidRect(const RECT* r, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  // A one-pixel border just inside r in the brush's colour. Nothing is drawn
  // when r is empty.
  int FrameRect(const RECT* r, CBrush* brush);
  // Outline with the selected pen (the right and bottom lines lie at
  // right - 1 and bottom - 1), inside filled with the selected brush. With
  // the null pen the fill covers (left, top, right - 1, bottom - 1), as on
  // Windows.
  BOOL Rectangle(int left, int top, int right, int bottom);
  BOOL Rectangle(const RECT* r);

  // Returns the previous current position.
  POINT MoveTo(int x, int y);
  POINT MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  // Draws from the current position towards (x, y) with the selected pen,
  // leaving out the end point, and makes (x, y) the current position.
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
  POINT GetCurrentPosition() const { return position_; }

  // CLR_INVALID outside the clip.
  COLORREF GetPixel(int x, int y) const;
  COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
  // The colour set, CLR_INVALID outside the clip.
  COLORREF SetPixel(int x, int y, COLORREF color);
  COLORREF SetPixel(POINT p, COLORREF color) { return SetPixel(p.x, p.y, color); }

  // Copies w x h pixels from (xSrc, ySrc) of `src` (logical coordinates of
  // src; its clip does not limit reading, its surface does). Pixels whose
  // source lies outside the source surface are left alone. The source may be
  // this very context, overlapping or not. FALSE for a null source, a
  // raster operation other than SRCCOPY or a context without pixels.
  BOOL BitBlt(int x, int y, int w, int h, DeviceContext* src, int xSrc, int ySrc, DWORD rop);
  // Nearest-neighbour scaling of a source rectangle to a destination
  // rectangle (same rules as BitBlt; no mirroring: negative sizes fail).
  BOOL StretchBlt(int x, int y, int w, int h, DeviceContext* src, int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop);
  // As StretchBlt, but source pixels of colour `transparent` are skipped.
  // The source rectangle must lie inside the source surface and both sizes
  // be positive, as the Windows call requires.
  BOOL TransparentBlt(int x, int y, int w, int h, DeviceContext* src, int xSrc, int ySrc, int wSrc, int hSrc,
                      UINT transparent);

  // --- For the window system, the video stretch and the presentation path --
  // The surface drawn on (the selected bitmap's for a memory context), or
  // null when there is none.
  Surface* GetSurface() const;
  // Where logical (0, 0) lies on the surface.
  POINT LogicalToSurfaceOffset() const {
    return POINT{origin_.x + viewportOrg_.x, origin_.y + viewportOrg_.y};
  }
  // The effective clip in surface coordinates: visible region, application
  // clip and surface bounds together.
  const Region& SurfaceClip() const { return clip_; }

  // Calls fn(const RECT&) for each clip rectangle cut to `surfaceRect`
  // (surface coordinates), top to bottom; nothing for an empty result.
  template <typename Fn>
  void ForEachClipRect(const RECT& surfaceRect, Fn&& fn) const {
    if (IsRectEmpty(&surfaceRect)) return;
    for (const RECT& c : clip_.Rects()) {
      if (c.top >= surfaceRect.bottom) return;
      RECT piece;
      if (IntersectRect(&piece, &c, &surfaceRect)) fn(piece);
    }
  }

 private:
  friend class CBitmap;
  // The selected bitmap is being deleted: fall back to no pixels.
  void BitmapGone(CBitmap* bitmap);
  void UpdateClip();
  void ResetObjects();
  RECT ToSurface(const RECT& logical) const;
  void FillSurfaceRect(const RECT& surfaceRect, std::uint32_t xrgb);
  void LineWithPen(int x0, int y0, int x1, int y1);
  BOOL Transfer(int x, int y, int w, int h, DeviceContext* src, int xSrc, int ySrc, int wSrc, int hSrc, bool keyed,
                std::uint32_t key);

  Surface* target_ = nullptr;  // window contexts
  std::recursive_mutex* surfaceLock_ = nullptr;
  bool memory_ = false;
  POINT origin_{0, 0};
  POINT viewportOrg_{0, 0};
  POINT position_{0, 0};
  Region visible_;     // surface coordinates
  Region appClip_;     // device coordinates (relative to origin_)
  bool hasAppClip_ = false;
  Region clip_;        // effective, surface coordinates

  CBitmap defaultBitmap_;  // memory contexts
  CPen* pen_ = nullptr;
  CBrush* brush_ = nullptr;
  CBitmap* bitmap_ = nullptr;
  CFont* font_ = nullptr;
  int penStyle_ = PS_SOLID;
  COLORREF penColor_ = 0x000000;
  bool brushHollow_ = false;
  COLORREF brushColor_ = 0xFFFFFF;
  COLORREF textColor_ = 0x000000;
  COLORREF bkColor_ = 0xFFFFFF;
  int bkMode_ = OPAQUE;
};

}  // namespace platform
