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
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/api/PlatformApi.h"
#include "platform/api/RectOps.h"
#include "platform/api/WinDef.h"
#include "platform/api/WinGdi.h"
#include "platform/headless/gdi/GdiObjects.h"
#include "platform/headless/gdi/Region.h"
#include "platform/image/Surface.h"

namespace platform {

class RealizedFont;
struct ShapedLine;

class PLATFORM_API DeviceContext {
 public:
  // A context without a target: every drawing call does nothing until a
  // surface is attached or the context is made a memory context. Every
  // context enters the handle table here and leaves it when destroyed.
  DeviceContext();
  // A window context: see AttachSurface.
  DeviceContext(Surface* target, POINT origin, const Region& visible);
  virtual ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  // The handle callers know this context by, for its whole life.
  HDC GetSafeHdc() const { return handle_; }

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
  // Right-to-left layout, the context of a mirrored window: logical x = 0 is
  // the right edge of a device `width` wide and x grows leftwards. Edges map
  // as width - x and pixels as width - 1 - x, so a rectangle keeps the
  // pixels it covers. Text keeps its glyphs readable: a line's box is
  // mirrored, not its characters. A block transfer between a mirrored and a
  // plain context reflects the picture, as on Windows.
  void SetMirrored(bool mirrored, int width);
  bool IsMirrored() const { return mirrored_; }
  // As the SetLayout call: LAYOUT_RTL mirrors the context (a memory
  // context about its bitmap's width), LAYOUT_BITMAPORIENTATIONPRESERVED
  // keeps transfers from reflecting. Returns the previous layout, GDI_ERROR
  // for unknown bits.
  DWORD SetLayout(DWORD layout);
  DWORD GetLayout() const;

  // Turns a context without a target into a memory context. `dc` only stands
  // for the pixel format and may be null. Until a bitmap is selected it
  // draws into a 1 x 1 default bitmap of its own, as on Windows.
  BOOL CreateCompatibleDC(DeviceContext* dc);

  bool IsMemoryDC() const { return memory_; }

  // --- Objects ------------------------------------------------------------
  // As the SelectObject call: returns the object of that kind selected
  // before (at first the black stock pen, the white stock brush, the system
  // font and the memory context's own 1 x 1 bitmap), null for a handle that
  // is no live object and changes nothing then. Pens and brushes are read
  // when selected. A bitmap goes into memory contexts only and fails when it
  // is selected into another one; a region is copied as the clip region and
  // its complexity comes back as the handle.
  HGDIOBJ SelectObject(HGDIOBJ object);
  // OBJ_PEN, OBJ_BRUSH, OBJ_FONT or OBJ_BITMAP; null for other kinds (and
  // for the bitmap of a window context).
  HGDIOBJ GetCurrentObject(UINT kind) const;

  // The objects in effect: the default pen is black and solid, the default
  // brush white.
  int PenStyle() const { return penStyle_; }
  COLORREF PenColor() const { return penColor_; }
  bool BrushHollow() const { return brushHollow_; }
  COLORREF BrushColor() const { return brushIsDc_ ? dcBrushColor_ : brushColor_; }

  // Text attributes: kept for the text-drawing calls.
  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const { return textColor_; }
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const { return bkColor_; }
  int SetBkMode(int mode);
  int GetBkMode() const { return bkMode_; }
  // The colour DC_BRUSH paints with here; white at first.
  COLORREF SetDCBrushColor(COLORREF color);
  COLORREF GetDCBrushColor() const { return dcBrushColor_; }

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
  // Fills r (right and bottom excluded) with the brush; 0 for a handle that
  // is no live brush, and a hollow brush paints nothing.
  int FillRect(const RECT* r, HBRUSH brush);
  // Fills with a colour without any brush, leaving the background colour
  // set to that colour (the window system's own painting uses this).
  void FillSolidRect(const RECT* r, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  // A one-pixel border just inside r in the brush's colour. Nothing is drawn
  // when r is empty.
  int FrameRect(const RECT* r, HBRUSH brush);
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

  // --- Text ---------------------------------------------------------------------
  // As the calls of platform/api/WinGdi.h and DrawTextA of WinUser.h: texts
  // in the ANSI code page, `count` bytes.
  BOOL TextOut(int x, int y, const char* text, int count);
  BOOL GetTextExtentPoint(const char* text, int count, SIZE* size) const;
  BOOL GetTextMetrics(TEXTMETRICA* metrics) const;
  int DrawText(const char* text, int count, RECT* rect, UINT format);
  // The selected font as realised: chosen when first needed after it was
  // selected, and kept while it stays selected.
  std::shared_ptr<const RealizedFont> Font() const;

  // --- For the window system, the video stretch and the presentation path --
  // The surface drawn on (the selected bitmap's for a memory context), or
  // null when there is none.
  Surface* GetSurface() const;
  // Where logical (0, 0) lies on the surface (a mirrored context: the
  // surface position of its right edge, see SetMirrored).
  // Saturated at the ends of the integer range.
  POINT LogicalToSurfaceOffset() const;
  // A logical rectangle on the surface, mirrored contexts included.
  RECT ToSurface(const RECT& logical) const;
  // The surface column of logical pixel column x, and the surface row of
  // logical row y.
  long long SurfaceColumn(long long x) const;
  long long SurfaceRow(long long y) const { return y + origin_.y + viewportOrg_.y; }
  // The width a mirrored context reflects about.
  int MirrorWidth() const;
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

  // For the handle table, which holds its lock: the selected bitmap is being
  // deleted, so the context falls back to its own bitmap.
  void BitmapGoneLocked(const BitmapObject* bitmap);

 private:
  void ReleaseSelectionsLocked();
  void UpdateClip();
  void FillSurfaceRect(const RECT& surfaceRect, std::uint32_t xrgb);
  void FillSurfaceFrame(const RECT& surfaceRect, std::uint32_t xrgb);
  int FillWithBrush(const RECT* r, HBRUSH brush, bool frame);
  void LineWithPen(int x0, int y0, int x1, int y1);
  BOOL Transfer(int x, int y, int w, int h, DeviceContext* src, int xSrc, int ySrc, int wSrc, int hSrc, bool keyed,
                std::uint32_t key);
  // One line of text with its cell's top left at (x, top), logical; `limit`
  // (logical, may be null) clips on top of the context's clip. `prefixLeft`
  // < `prefixRight` underline that stretch of the line.
  void PaintLine(const RealizedFont& font, const ShapedLine& line, int x, int top, const RECT* limit,
                 int prefixLeft = 0, int prefixRight = 0);
  void FillSurfaceRectWithin(const RECT& surfaceRect, const RECT& limit, std::uint32_t xrgb);

  HDC handle_ = nullptr;
  Surface* target_ = nullptr;  // window contexts
  std::recursive_mutex* surfaceLock_ = nullptr;
  // Read by other threads that ask a handle's kind (GetObjectType).
  std::atomic<bool> memory_{false};
  POINT origin_{0, 0};
  POINT viewportOrg_{0, 0};
  POINT position_{0, 0};
  Region visible_;     // surface coordinates
  Region appClip_;     // device coordinates (relative to origin_)
  bool hasAppClip_ = false;
  bool mirrored_ = false;
  int mirrorWidth_ = 0;  // window contexts: the client's (or window's) width
  bool keepBitmapOrientation_ = false;
  Region clip_;        // effective, surface coordinates

  // Memory contexts: the bitmap drawn into, and the context's own one.
  std::shared_ptr<BitmapObject> bitmap_;
  HBITMAP bitmapHandle_ = nullptr;
  std::shared_ptr<BitmapObject> defaultBitmap_;
  HBITMAP defaultBitmapHandle_ = nullptr;

  HPEN pen_ = nullptr;
  HBRUSH brush_ = nullptr;
  HFONT font_ = nullptr;
  mutable std::shared_ptr<const RealizedFont> realizedFont_;
  int penStyle_ = PS_SOLID;
  COLORREF penColor_ = 0x000000;
  bool brushHollow_ = false;
  bool brushIsDc_ = false;
  COLORREF brushColor_ = 0xFFFFFF;
  COLORREF dcBrushColor_ = 0xFFFFFF;
  COLORREF textColor_ = 0x000000;
  COLORREF bkColor_ = 0xFFFFFF;
  int bkMode_ = OPAQUE;
};

}  // namespace platform
