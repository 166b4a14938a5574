#pragma once
// A device context wrapper: an HDC and the drawing calls as members. A CDC
// that holds a context owns it, as the class library's does: its destructor
// deletes a memory context (a window context is given back by the class
// that took it, CClientDC or CPaintDC, which lets go of it first).
//
// SelectObject returns the object selected before as a wrapper: its
// permanent wrapper when there is one (the CPen the caller created, say),
// otherwise a temporary one this CDC keeps, one per handle, for selecting it
// back later. Temporary wrappers never own their handle; the ones whose
// handle has gone are dropped as new ones are made.
//
// Coordinates are logical; rectangles exclude right and bottom.
#include <memory>
#include <string>
#include <vector>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/api/WinGdi.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"

namespace platform {

class PLATFORM_API CDC {
 public:
  HDC m_hDC = nullptr;

  CDC();
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  operator HDC() const { return m_hDC; }
  HDC GetSafeHdc() const { return m_hDC; }

  // The CDC attached to hdc, or a temporary one kept while the handle lives
  // (gone at a later call once the handle is released); null for null.
  static CDC* FromHandle(HDC hdc);
  // FALSE for a null handle or when this CDC holds one already.
  BOOL Attach(HDC hdc);
  HDC Detach();

  // A memory context like `dc` (which may be null). FALSE when this CDC holds
  // a context already.
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();

  // ---- objects ----------------------------------------------------------------
  // Null when the object holds no handle or the context refuses it.
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CBitmap* SelectObject(CBitmap* bitmap);
  CFont* SelectObject(CFont* font);
  CGdiObject* SelectObject(CGdiObject* object);
  // The region becomes the clip region; returns its complexity.
  int SelectObject(CRgn* region);
  CGdiObject* SelectStockObject(int index);
  CPen* GetCurrentPen() const;
  CBrush* GetCurrentBrush() const;
  CBitmap* GetCurrentBitmap() const;
  CFont* GetCurrentFont() const;

  // ---- attributes ---------------------------------------------------------------
  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const;
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const;
  int SetBkMode(int mode);
  int GetBkMode() const;

  // ---- coordinates and clipping -------------------------------------------------
  // Each returns the previous origin.
  POINT SetViewportOrg(int x, int y);
  POINT SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
  POINT OffsetViewportOrg(int dx, int dy);
  POINT GetViewportOrg() const;

  // Null removes the clip region.
  int SelectClipRgn(CRgn* region);
  int IntersectClipRect(int left, int top, int right, int bottom);
  int IntersectClipRect(const RECT* r);
  int ExcludeClipRect(int left, int top, int right, int bottom);
  int ExcludeClipRect(const RECT* r);
  int GetClipBox(RECT* box) const;
  BOOL PtVisible(int x, int y) const;
  BOOL PtVisible(POINT p) const { return PtVisible(p.x, p.y); }
  BOOL RectVisible(const RECT* r) const;

  // ---- drawing ------------------------------------------------------------------
  int FillRect(const RECT* r, CBrush* brush);
  // A colour without a brush of the caller's; leaves the background colour
  // set to it, as the class library's version does.
  void FillSolidRect(const RECT* r, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  int FrameRect(const RECT* r, CBrush* brush);
  BOOL Rectangle(int left, int top, int right, int bottom);
  BOOL Rectangle(const RECT* r);
  // Returns the previous current position.
  POINT MoveTo(int x, int y);
  POINT MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
  POINT GetCurrentPosition() const;
  COLORREF GetPixel(int x, int y) const;
  COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
  COLORREF SetPixel(int x, int y, COLORREF color);
  COLORREF SetPixel(POINT p, COLORREF color) { return SetPixel(p.x, p.y, color); }
  BOOL BitBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, DWORD rop);
  BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop);
  BOOL TransparentBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, int wSrc, int hSrc,
                      UINT transparent);

  // ---- text ---------------------------------------------------------------------
  // Texts in the ANSI code page, with the selected font, the text colour and
  // the background mode (TextOutA and DrawTextA).
  BOOL TextOut(int x, int y, const char* text, int count);
  BOOL TextOut(int x, int y, const std::string& text);
  // Returns the height of the text; DT_CALCRECT measures into *r instead.
  int DrawText(const char* text, int count, RECT* r, UINT format);
  int DrawText(const std::string& text, RECT* r, UINT format);
  // Width and height of the text in the selected font; 0 x 0 without a
  // context.
  SIZE GetTextExtent(const char* text, int count) const;
  SIZE GetTextExtent(const std::string& text) const;
  BOOL GetTextMetrics(TEXTMETRICA* metrics) const;

 private:
  // Lets go of a temporary wrapper's handle before destroying it.
  struct TemporaryRelease {
    void operator()(CGdiObject* object) const;
  };
  using Temporary = std::unique_ptr<CGdiObject, TemporaryRelease>;

  // The permanent wrapper of h when it is a T, else this CDC's temporary
  // one; null for a handle that is no live object.
  template <typename T>
  T* Wrap(HGDIOBJ h) const;
  CGdiObject* WrapAny(HGDIOBJ h) const;
  CGdiObject* FindTemporary(HGDIOBJ h) const;
  CGdiObject* KeepTemporary(CGdiObject* fresh, HGDIOBJ h) const;

  mutable std::vector<Temporary> temporaries_;
};

}  // namespace platform
