// The drawing calls of platform/api/WinGdi.h: each resolves its handles
// through the table, refuses what does not resolve, and hands the work to
// the device context or the object.
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <utility>

#include "platform/api/WinGdi.h"
#include "platform/api/WinUser.h"
#include "platform/headless/gdi/DeviceContext.h"
#include "platform/headless/gdi/GdiHandles.h"

namespace platform {

// Index: contexts - objects - creating objects - regions - clipping and
// coordinates - attributes - drawing - text.

namespace {

// Memory contexts made by CreateCompatibleDC, until DeleteDC. Kept apart
// from the table so that a context is destroyed outside the table lock (its
// destructor takes it).
struct OwnedContexts {
  // Guards the map and nothing else. The handle table has its own lock, which a context's
  // destructor takes, so DeleteDC lets this one go before the context is destroyed.
  std::mutex lock;
  // Keyed by the handle the context got from GetSafeHdc. Contexts created elsewhere, such as
  // window contexts, are not in here, which is how DeleteDC tells them apart.
  std::unordered_map<HDC, std::unique_ptr<DeviceContext>> contexts;
};

// Built on first use; C++ makes that initialisation thread-safe, so two threads may arrive here
// first together.
OwnedContexts& Owned() {
  static OwnedContexts* owned = new OwnedContexts;  // contexts may be deleted at exit
  return *owned;
}

// Kind 0 accepts every kind of object. With another kind, T must be the struct that goes with it,
// because gdi::Find casts without a run-time check. The returned reference keeps the object whole
// if another thread deletes the handle meanwhile.
template <typename T>
std::shared_ptr<T> Object(HGDIOBJ h, UINT kind) {
  return gdi::Find<T>(h, kind);
}

std::shared_ptr<RegionObject> RegionOf(HRGN h) { return Object<RegionObject>(h, OBJ_REGION); }

// The region is filled in before gdi::Add publishes it, so no other thread can reach a half-built
// one. The result is null when the table cannot take it.
HRGN NewRegion(Region region) {
  auto r = std::make_shared<RegionObject>();
  r->region = std::move(region);
  return static_cast<HRGN>(gdi::Add(std::move(r)));
}

}  // namespace

// ---------------------------------------------------------------- contexts

HDC CreateCompatibleDC(HDC hdc) {
  // A null hdc is allowed and leaves `like` null; a handle that is given but does not resolve
  // fails the call.
  DeviceContext* like = nullptr;
  if (hdc && !(like = DcFromHandle(hdc))) return nullptr;
  // Until the map takes it over, `dc` owns the context, so each early return destroys it again and
  // its handle leaves the table with it.
  std::unique_ptr<DeviceContext> dc(new (std::nothrow) DeviceContext());
  if (!dc || !dc->GetSafeHdc() || !dc->CreateCompatibleDC(like)) return nullptr;
  // Read before the move below, which leaves `dc` empty.
  const HDC handle = dc->GetSafeHdc();
  OwnedContexts& owned = Owned();
  std::lock_guard<std::mutex> hold(owned.lock);
  try {
    owned.contexts.emplace(handle, std::move(dc));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return handle;
}

BOOL DeleteDC(HDC hdc) {
  // Declared outside the inner block so that the context moved into it is destroyed at the return,
  // when owned.lock is already free.
  std::unique_ptr<DeviceContext> gone;
  {
    OwnedContexts& owned = Owned();
    std::lock_guard<std::mutex> hold(owned.lock);
    auto it = owned.contexts.find(hdc);
    // Window contexts and handles that were deleted before are not in the map and end here.
    // Erasing the entry makes a second DeleteDC on the same handle return FALSE.
    if (it == owned.contexts.end()) return FALSE;
    gone = std::move(it->second);
    owned.contexts.erase(it);
  }
  return TRUE;
}

// ---------------------------------------------------------------- objects

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  // Only the context is resolved here. The object goes on as a handle, and
  // DeviceContext::SelectObject has to look it up.
  DeviceContext* dc = DcFromHandle(hdc);
  return dc ? dc->SelectObject(h) : nullptr;
}

BOOL DeleteObject(HGDIOBJ h) {
  std::shared_ptr<GdiObject> last;  // freed after the lock
  // One hold covers the lookup, the checks and the removal, so the selection state cannot change
  // between being tested and being acted on. FindLocked and RemoveLocked are used because the
  // mutex is not recursive: gdi::Find or gdi::Remove would deadlock here.
  std::lock_guard<std::mutex> hold(gdi::TableLock());
  last = gdi::FindLocked(h, 0);
  if (!last) return FALSE;
  // Reports success but keeps the entry, so a stock handle still works after a caller deletes it.
  if (last->permanent) return TRUE;
  // A pen selected into two contexts has a count of 2 and is refused until both have let it go.
  if (last->selections > 0) return FALSE;
  // Bitmaps are not refused while selected. The context that holds this one is told first, with
  // the table lock already held, and the link is cleared because a call in flight may keep the
  // object alive after its handle is gone.
  if (last->kind == OBJ_BITMAP) {
    auto& bitmap = static_cast<BitmapObject&>(*last);
    if (bitmap.selectedInto) bitmap.selectedInto->BitmapGoneLocked(&bitmap);
    bitmap.selectedInto = nullptr;
  }
  gdi::RemoveLocked(h);
  return TRUE;
}

// Stock handles are the same on every call. An index out of range, or one with no stock object,
// gives null.
HGDIOBJ GetStockObject(int i) { return gdi::StockObject(i); }

int GetObjectA(HANDLE h, int c, void* pv) {
  const auto object = Object<GdiObject>(h, 0);
  if (!object) return 0;
  // Answers in three ways: a null pv asks for the size, a buffer smaller than the record gets 0
  // and is left untouched, and otherwise the whole record is copied. A larger c is accepted, but
  // no more than the record is written.
  auto give = [&](const auto& record) -> int {
    const int size = static_cast<int>(sizeof record);
    if (!pv) return size;
    if (c < size) return 0;
    std::memcpy(pv, &record, sizeof record);
    return size;
  };
  switch (object->kind) {
    case OBJ_PEN: {
      const auto& pen = static_cast<const PenObject&>(*object);
      // LOGPEN keeps the width in the x of a POINT; y is unused and set to 0.
      return give(LOGPEN{static_cast<UINT>(pen.style), POINT{pen.width, 0}, pen.color});
    }
    case OBJ_BRUSH: {
      const auto& brush = static_cast<const BrushObject&>(*object);
      // The DC_BRUSH object reports BS_SOLID with its own stored colour. The colour set by
      // SetDCBrushColor belongs to a context, and there is none in this call.
      return give(LOGBRUSH{brush.hollow ? BS_NULL : BS_SOLID, brush.color, 0});
    }
    case OBJ_FONT: return give(static_cast<const FontObject&>(*object).record);
    case OBJ_BITMAP: {
      auto& bitmap = static_cast<BitmapObject&>(*object);
      const Surface& s = bitmap.surface;
      // One plane of 32 bits, whatever the device. The pixel address is given out only for DIB
      // sections; other bitmaps report null there.
      return give(BITMAP{0, s.width(), s.height(), s.pitch(), 1, 32,
                         bitmap.dibSection ? bitmap.surface.bits() : nullptr});
    }
    // Regions end up here: they have no fixed-size record to copy.
    default: return 0;
  }
}

DWORD GetObjectType(HGDIOBJ h) {
  // Objects are tried first, then contexts. The cast below is harmless for a handle of any kind,
  // since the lookup uses it as a number and never follows it.
  if (const auto object = Object<GdiObject>(h, 0)) return object->kind;
  return ContextObjectType(static_cast<HDC>(h));
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  const DeviceContext* dc = DcFromHandle(hdc);
  return dc ? dc->GetCurrentObject(type) : nullptr;
}

// ---------------------------------------------------------------- creating objects

HBRUSH CreateSolidBrush(COLORREF color) {
  auto brush = std::make_shared<BrushObject>();
  // Keeps the three colour bytes and clears the top one: 0xFF102030 is stored as 0x00102030.
  brush->color = color & 0x00FFFFFFu;
  return static_cast<HBRUSH>(gdi::Add(std::move(brush)));
}

HPEN CreatePen(int iStyle, int cWidth, COLORREF color) {
  auto pen = std::make_shared<PenObject>();
  // Two styles are kept apart. PS_DASH, for instance, is stored as PS_SOLID, and GetObjectA will
  // report it as that.
  pen->style = iStyle == PS_NULL ? PS_NULL : PS_SOLID;
  pen->width = cWidth;
  pen->color = color & 0x00FFFFFFu;
  return static_cast<HPEN>(gdi::Add(std::move(pen)));
}

HFONT CreateFontIndirectA(const LOGFONTA* lplf) {
  // The face name must end inside its array, or later string reads would run past it. The record
  // is copied whole once that is known.
  if (!lplf || !std::memchr(lplf->lfFaceName, '\0', LF_FACESIZE)) return nullptr;
  auto font = std::make_shared<FontObject>();
  font->record = *lplf;
  return static_cast<HFONT>(gdi::Add(std::move(font)));
}

HFONT CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                  DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                  DWORD iQuality, DWORD iPitchAndFamily, const char* pszFaceName) {
  // Zeroed at the start, which gives an empty face name when pszFaceName is null and the
  // terminator after the copied characters otherwise.
  LOGFONTA font{};
  font.lfHeight = cHeight;
  font.lfWidth = cWidth;
  font.lfEscapement = cEscapement;
  font.lfOrientation = cOrientation;
  font.lfWeight = cWeight;
  // The record stores these as bytes, so just the low 8 bits of each argument survive: 1 stays 1,
  // but 0x100 becomes 0.
  font.lfItalic = static_cast<BYTE>(bItalic);
  font.lfUnderline = static_cast<BYTE>(bUnderline);
  font.lfStrikeOut = static_cast<BYTE>(bStrikeOut);
  font.lfCharSet = static_cast<BYTE>(iCharSet);
  font.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
  font.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
  font.lfQuality = static_cast<BYTE>(iQuality);
  font.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
  if (pszFaceName) {
    const std::size_t length = std::strlen(pszFaceName);
    // One place is needed for the terminator. With an LF_FACESIZE of 32, a name of 31 characters
    // fits and one of 32 is refused rather than cut short.
    if (length >= LF_FACESIZE) return nullptr;
    std::memcpy(font.lfFaceName, pszFaceName, length);
  }
  return CreateFontIndirectA(&font);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
  // The context is checked but not otherwise used, because bitmaps here have one pixel format.
  if (hdc && !DcFromHandle(hdc)) return nullptr;
  if (cx <= 0 || cy <= 0) return nullptr;
  auto bitmap = std::make_shared<BitmapObject>();
  if (!bitmap->surface.Resize(cx, cy)) return nullptr;
  return static_cast<HBITMAP>(gdi::Add(std::move(bitmap)));
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection,
                         DWORD /*offset*/) {
  // Cleared before any check, so that every refusal leaves the caller with null instead of an old
  // pointer.
  if (ppvBits) *ppvBits = nullptr;
  if (hdc && !DcFromHandle(hdc)) return nullptr;
  if (!pbmi || usage != DIB_RGB_COLORS || hSection) return nullptr;
  const BITMAPINFOHEADER& h = pbmi->bmiHeader;
  // A biSize above the basic header is accepted, so longer header versions pass; the fields read
  // here are those of the basic one.
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biBitCount != 32 || h.biCompression != BI_RGB) return nullptr;
  // Only top-down sections are made: biHeight must be negative, and -240 gives a surface of 240
  // rows. INT32_MIN is refused because its negation does not fit.
  if (h.biWidth <= 0 || h.biHeight >= 0 || h.biHeight == INT32_MIN) return nullptr;
  auto bitmap = std::make_shared<BitmapObject>();
  if (!bitmap->surface.Resize(h.biWidth, -h.biHeight)) return nullptr;
  bitmap->dibSection = true;
  // Fetched before the move into the table empties `bitmap`. It is handed out only if a handle was
  // made, since otherwise the surface is freed with the object.
  void* bits = bitmap->surface.bits();
  const HBITMAP handle = static_cast<HBITMAP>(gdi::Add(std::move(bitmap)));
  if (handle && ppvBits) *ppvBits = bits;
  return handle;
}

// ---------------------------------------------------------------- regions

HRGN CreateRectRgn(int x1, int y1, int x2, int y2) {
  Region r;
  r.CreateRectRgn(x1, y1, x2, y2);
  return NewRegion(std::move(r));
}

HRGN CreateRectRgnIndirect(const RECT* lprect) {
  // The rectangle is taken as given, with no ordering of its edges at this level.
  return lprect ? CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int x1, int y1, int x2, int y2) {
  Region r;
  r.CreateEllipticRgn(x1, y1, x2, y2);
  return NewRegion(std::move(r));
}

HRGN CreateEllipticRgnIndirect(const RECT* lprect) {
  return lprect ? CreateEllipticRgn(lprect->left, lprect->top, lprect->right, lprect->bottom) : nullptr;
}

int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode) {
  // The destination must be a live region already: its contents are replaced and no handle is
  // created. It may also be one of the sources, and then the same Region object is passed in both
  // roles.
  const auto dst = RegionOf(hrgnDst);
  const auto a = RegionOf(hrgnSrc1);
  if (!dst || !a) return ERROR;
  // Done before the second source is looked up, so a copy works with a null or stale hrgnSrc2.
  if (iMode == RGN_COPY) return dst->region.CombineRgn(&a->region, nullptr, RGN_COPY);
  const auto b = RegionOf(hrgnSrc2);
  if (!b) return ERROR;
  return dst->region.CombineRgn(&a->region, &b->region, iMode);
}

int OffsetRgn(HRGN hrgn, int x, int y) {
  const auto r = RegionOf(hrgn);
  // ERROR is a different value from NULLREGION, so a dead handle cannot be mistaken for an empty
  // region.
  return r ? r->region.OffsetRgn(x, y) : ERROR;
}

BOOL PtInRegion(HRGN hrgn, int x, int y) {
  const auto r = RegionOf(hrgn);
  return r ? r->region.PtInRegion(x, y) : FALSE;
}

BOOL RectInRegion(HRGN hrgn, const RECT* lprect) {
  const auto r = RegionOf(hrgn);
  return r ? r->region.RectInRegion(lprect) : FALSE;
}

BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2) {
  const auto a = RegionOf(hrgn1);
  const auto b = RegionOf(hrgn2);
  // Compares contents, so two handles with the same area are equal. If either handle does not
  // resolve the answer is FALSE, even when both are the same stale value.
  return a && b && a->region == b->region ? TRUE : FALSE;
}

int GetRgnBox(HRGN hrgn, RECT* lprc) {
  const auto r = RegionOf(hrgn);
  return r && lprc ? r->region.GetRgnBox(lprc) : ERROR;
}

BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom) {
  const auto r = RegionOf(hrgn);
  // Rebuilds the region in place, so the handle stays the same and other holders of it see the new
  // rectangle.
  return r ? r->region.CreateRectRgn(left, top, right, bottom) : FALSE;
}

// ---------------------------------------------------------------- clipping and coordinates

int SelectClipRgn(HDC hdc, HRGN hrgn) {
  DeviceContext* dc = DcFromHandle(hdc);
  if (!dc) return ERROR;
  // A null region is a valid request and is passed on as null. A region handle that does not
  // resolve is an error and must not be treated the same way.
  if (!hrgn) return dc->SelectClipRgn(nullptr);
  const auto r = RegionOf(hrgn);
  if (!r) return ERROR;
  // The context works on a snapshot, apart from the caller's region. The snapshot ends with this
  // call, so the context must not keep its address.
  const Region copy = r->region;
  return dc->SelectClipRgn(&copy);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = DcFromHandle(hdc);
  return dc ? dc->IntersectClipRect(left, top, right, bottom) : ERROR;
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = DcFromHandle(hdc);
  return dc ? dc->ExcludeClipRect(left, top, right, bottom) : ERROR;
}

int GetClipBox(HDC hdc, RECT* lprect) {
  const DeviceContext* dc = DcFromHandle(hdc);
  return dc ? dc->GetClipBox(lprect) : ERROR;
}

BOOL PtVisible(HDC hdc, int x, int y) {
  const DeviceContext* dc = DcFromHandle(hdc);
  return dc ? dc->PtVisible(x, y) : FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* lprect) {
  const DeviceContext* dc = DcFromHandle(hdc);
  return dc ? dc->RectVisible(lprect) : FALSE;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* lppt) {
  DeviceContext* dc = DcFromHandle(hdc);
  if (!dc) return FALSE;
  // The move happens whether or not the caller wants the old origin; lppt may be null here and in
  // OffsetViewportOrgEx, but not in GetViewportOrgEx.
  const POINT previous = dc->SetViewportOrg(x, y);
  if (lppt) *lppt = previous;
  return TRUE;
}

BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, POINT* lppt) {
  DeviceContext* dc = DcFromHandle(hdc);
  if (!dc) return FALSE;
  const POINT previous = dc->OffsetViewportOrg(x, y);
  if (lppt) *lppt = previous;
  return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, POINT* lppoint) {
  const DeviceContext* dc = DcFromHandle(hdc);
  if (!dc || !lppoint) return FALSE;
  *lppoint = dc->GetViewportOrg();
  return TRUE;
}

// ---------------------------------------------------------------- attributes

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = DcFromHandle(hdc);
  // CLR_INVALID lies outside the 24-bit colours, so failure cannot be confused with black, which
  // is 0.
  return dc ? dc->SetTextColor(color) : CLR_INVALID;
}

COLORREF GetTextColor(HDC hdc) {
  const DeviceContext* dc = DcFromHandle(hdc);
  return dc ? dc->GetTextColor() : CLR_INVALID;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = DcFromHandle(hdc);
  return dc ? dc->SetBkColor(color) : CLR_INVALID;
}

COLORREF GetBkColor(HDC hdc) {
  const DeviceContext* dc = DcFromHandle(hdc);
  return dc ? dc->GetBkColor() : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode) {
  DeviceContext* dc = DcFromHandle(hdc);
  // 0 is neither TRANSPARENT nor OPAQUE, so it can stand for failure.
  return dc ? dc->SetBkMode(mode) : 0;
}

DWORD SetLayout(HDC hdc, DWORD layout) {
  DeviceContext* dc = DcFromHandle(hdc);
  // Here 0 would be a valid layout, plain left to right, so failure is GDI_ERROR instead.
  return dc ? dc->SetLayout(layout) : GDI_ERROR;
}

DWORD GetLayout(HDC hdc) {
  const DeviceContext* dc = DcFromHandle(hdc);
  return dc ? dc->GetLayout() : GDI_ERROR;
}

int GetBkMode(HDC hdc) {
  const DeviceContext* dc = DcFromHandle(hdc);
  return dc ? dc->GetBkMode() : 0;
}

COLORREF SetDCBrushColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = DcFromHandle(hdc);
  return dc ? dc->SetDCBrushColor(color) : CLR_INVALID;
}

COLORREF GetDCBrushColor(HDC hdc) {
  const DeviceContext* dc = DcFromHandle(hdc);
  return dc ? dc->GetDCBrushColor() : CLR_INVALID;
}

// ---------------------------------------------------------------- drawing

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  DeviceContext* dc = DcFromHandle(hDC);
  // The brush travels as a handle and is left for the context to resolve, as in FrameRect.
  return dc ? dc->FillRect(lprc, hbr) : 0;
}

int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  DeviceContext* dc = DcFromHandle(hDC);
  return dc ? dc->FrameRect(lprc, hbr) : 0;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = DcFromHandle(hdc);
  return dc ? dc->Rectangle(left, top, right, bottom) : FALSE;
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* lppt) {
  DeviceContext* dc = DcFromHandle(hdc);
  if (!dc) return FALSE;
  const POINT previous = dc->MoveTo(x, y);
  if (lppt) *lppt = previous;
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  DeviceContext* dc = DcFromHandle(hdc);
  return dc ? dc->LineTo(x, y) : FALSE;
}

BOOL GetCurrentPositionEx(HDC hdc, POINT* lppt) {
  const DeviceContext* dc = DcFromHandle(hdc);
  if (!dc || !lppt) return FALSE;
  *lppt = dc->GetCurrentPosition();
  return TRUE;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  const DeviceContext* dc = DcFromHandle(hdc);
  return dc ? dc->GetPixel(x, y) : CLR_INVALID;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DeviceContext* dc = DcFromHandle(hdc);
  return dc ? dc->SetPixel(x, y, color) : CLR_INVALID;
}

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
  DeviceContext* dc = DcFromHandle(hdc);
  DeviceContext* src = DcFromHandle(hdcSrc);
  // Both contexts must resolve before anything is drawn. Copying within one context is possible:
  // the same handle gives the same pointer twice.
  return dc && src ? dc->BitBlt(x, y, cx, cy, src, x1, y1, rop) : FALSE;
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop) {
  DeviceContext* dc = DcFromHandle(hdcDest);
  DeviceContext* src = DcFromHandle(hdcSrc);
  return dc && src ? dc->StretchBlt(xDest, yDest, wDest, hDest, src, xSrc, ySrc, wSrc, hSrc, rop) : FALSE;
}

BOOL TransparentBlt(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest, HDC hdcSrc, int xoriginSrc,
                    int yoriginSrc, int wSrc, int hSrc, UINT crTransparent) {
  DeviceContext* dc = DcFromHandle(hdcDest);
  DeviceContext* src = DcFromHandle(hdcSrc);
  return dc && src ? dc->TransparentBlt(xoriginDest, yoriginDest, wDest, hDest, src, xoriginSrc, yoriginSrc, wSrc,
                                        hSrc, crTransparent)
                   : FALSE;
}

// ---------------------------------------------------------------- text

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
  DeviceContext* dc = DcFromHandle(hdc);
  // The length is passed through as given; this layer neither measures the string nor checks it
  // for null.
  return dc ? dc->TextOut(x, y, lpString, c) : FALSE;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, SIZE* psizl) {
  const DeviceContext* dc = DcFromHandle(hdc);
  return dc ? dc->GetTextExtentPoint(lpString, c, psizl) : FALSE;
}

BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* lptm) {
  const DeviceContext* dc = DcFromHandle(hdc);
  return dc ? dc->GetTextMetrics(lptm) : FALSE;
}

// A user32 call on Windows; here it lives with the drawing it is made of.
int DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, RECT* lprc, UINT format) {
  DeviceContext* dc = DcFromHandle(hdc);
  // The rectangle is passed on writable, unlike in FillRect, because DT_CALCRECT returns the
  // measured size through it.
  return dc ? dc->DrawText(lpchText, cchText, lprc, format) : 0;
}

}  // namespace platform
