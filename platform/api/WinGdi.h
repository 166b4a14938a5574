#pragma once
// The drawing calls of the platform with their Windows names, signatures and
// rules: device contexts, pens, brushes, fonts, bitmaps (device-dependent
// and DIB sections), regions, clipping, fills, lines and block transfers.
//
// Handles are opaque. A call given a null, stale, deleted or wrong-kind
// handle fails the way Windows reports it (null, FALSE, CLR_INVALID or
// ERROR) and touches nothing; handles are never reused, so a stale one can
// never reach a newer object.
//
// Built for Windows, every name here is the system's own, brought into
// namespace platform; the constants are then <windows.h> macros.
#if defined(_WIN32)
#include <windows.h>

#include "platform/api/WinDef.h"

namespace platform {
using ::HBITMAP;
using ::HBRUSH;
using ::HDC;
using ::HFONT;
using ::HGDIOBJ;
using ::HPEN;
using ::HRGN;

using ::BITMAP;
using ::BITMAPINFO;
using ::LOGBRUSH;
using ::LOGFONTA;
using ::LOGPEN;
using ::RGBQUAD;
using ::TEXTMETRICA;

using ::CreateCompatibleDC;
using ::DeleteDC;
using ::DeleteObject;
using ::GetCurrentObject;
using ::GetObjectA;
using ::GetObjectType;
using ::GetStockObject;
using ::SelectObject;

using ::CreateCompatibleBitmap;
using ::CreateDIBSection;
using ::LoadBitmapA;
using ::CreateFontA;
using ::CreateFontIndirectA;
using ::CreatePen;
using ::CreateSolidBrush;

using ::CombineRgn;
using ::CreateEllipticRgn;
using ::CreateEllipticRgnIndirect;
using ::CreateRectRgn;
using ::CreateRectRgnIndirect;
using ::EqualRgn;
using ::GetRgnBox;
using ::OffsetRgn;
using ::PtInRegion;
using ::RectInRegion;
using ::SetRectRgn;

using ::ExcludeClipRect;
using ::GetClipBox;
using ::IntersectClipRect;
using ::PtVisible;
using ::RectVisible;
using ::SelectClipRgn;
using ::GetViewportOrgEx;
using ::OffsetViewportOrgEx;
using ::SetViewportOrgEx;

using ::GetBkColor;
using ::GetBkMode;
using ::GetDCBrushColor;
using ::GetTextColor;
using ::SetBkColor;
using ::SetBkMode;
using ::SetLayout;
using ::GetLayout;
using ::SetDCBrushColor;
using ::SetTextColor;

using ::BitBlt;
using ::FillRect;
using ::FrameRect;
using ::GetCurrentPositionEx;
using ::GetPixel;
using ::LineTo;
using ::MoveToEx;
using ::Rectangle;
using ::SetPixel;
using ::StretchBlt;
using ::TransparentBlt;

using ::GetTextExtentPoint32A;
using ::GetTextMetricsA;
using ::TextOutA;
}  // namespace platform

#else

#include <cstdint>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"

namespace platform {

// ---- handles --------------------------------------------------------------
// Distinct types for each kind, all convertible to the generic HGDIOBJ
// (HDC, HBRUSH and HRGN come with the basic types, as the window calls
// take them too).
using HGDIOBJ = void*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
struct HPEN__;
using HPEN = HPEN__*;
struct HFONT__;
using HFONT = HFONT__*;

// ---- records --------------------------------------------------------------
struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  void* bmBits;  // DIB sections only; null for a device-dependent bitmap
};

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

struct LOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;  // x is the width; y is not used
  COLORREF lopnColor;
};

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  std::uintptr_t lbHatch;
};

constexpr int LF_FACESIZE = 32;

struct LOGFONTA {
  LONG lfHeight;  // negative: character height in pixels; positive: cell height
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  char lfFaceName[LF_FACESIZE];  // bytes in the character set's code page
};

// Metrics of the font selected into a context, in its logical units.
struct TEXTMETRICA {
  LONG tmHeight;  // tmAscent + tmDescent: one line's cell
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;  // accent room inside the cell, above the em
  LONG tmExternalLeading;  // room the designer puts between lines
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;  // TMPF_ flags and the FF_ family
  BYTE tmCharSet;
};

static_assert(sizeof(RGBQUAD) == 4, "RGBQUAD is 4 bytes");
static_assert(sizeof(BITMAPINFO) == 44, "BITMAPINFO is the header and one colour");
static_assert(sizeof(LOGPEN) == 16, "LOGPEN is 16 bytes");
static_assert(sizeof(LOGFONTA) == 60, "LOGFONTA is 60 bytes");
static_assert(sizeof(TEXTMETRICA) == 56, "TEXTMETRICA is 56 bytes");

// ---- constants ------------------------------------------------------------
// Raster operations: only plain copying is supported.
constexpr DWORD SRCCOPY = 0x00CC0020u;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
constexpr DWORD GDI_ERROR = 0xFFFFFFFFu;
constexpr DWORD LAYOUT_RTL = 0x00000001;
constexpr DWORD LAYOUT_BITMAPORIENTATIONPRESERVED = 0x00000008;
// The error result of the calls that return a region complexity.
constexpr int ERROR = 0;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;
// Paints with the colour of the context it is used on (SetDCBrushColor).
constexpr int DC_BRUSH = 18;

// Pen styles. Every style but PS_NULL draws solid here.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;

// Brush styles (LOGBRUSH).
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;

// Region complexities.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
constexpr int RGN_ERROR = ERROR;

// CombineRgn modes.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Object kinds (GetObjectType, GetCurrentObject).
constexpr UINT OBJ_PEN = 1;
constexpr UINT OBJ_BRUSH = 2;
constexpr UINT OBJ_DC = 3;
constexpr UINT OBJ_FONT = 6;
constexpr UINT OBJ_BITMAP = 7;
constexpr UINT OBJ_REGION = 8;
constexpr UINT OBJ_MEMDC = 10;

// Colour tables of CreateDIBSection.
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;

// Fonts.
constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_LIGHT = 300;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_MEDIUM = 500;
constexpr LONG FW_BOLD = 700;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SHIFTJIS_CHARSET = 128;
constexpr BYTE GB2312_CHARSET = 134;
constexpr BYTE CHINESEBIG5_CHARSET = 136;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE ARABIC_CHARSET = 178;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
// tmPitchAndFamily. TMPF_FIXED_PITCH set means a variable-pitch font: the
// name keeps a mistake of the first Windows versions.
constexpr BYTE TMPF_FIXED_PITCH = 0x01;
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;

// ---- device contexts and objects ------------------------------------------
// A memory context. `hdc` only stands for the pixel format (always 32-bit
// XRGB here) and may be null. It starts with a 1 x 1 bitmap of its own, the
// black pen, the white brush and the system font selected.
PLATFORM_API HDC CreateCompatibleDC(HDC hdc);
// Memory contexts only: a context handed out for a window goes back with
// ReleaseDC. Whatever was selected is taken out.
PLATFORM_API BOOL DeleteDC(HDC hdc);
// Returns the object of that kind selected before. Bitmaps go into memory
// contexts only, and into one context at a time. A region is copied as the
// clip region; the result is then its complexity cast to a handle.
PLATFORM_API HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
// FALSE for a pen, brush or font still selected into a context. A selected
// bitmap is taken out of its context first, which falls back to its own
// 1 x 1 bitmap. Deleting a stock object does no harm and nothing.
PLATFORM_API BOOL DeleteObject(HGDIOBJ h);
PLATFORM_API HGDIOBJ GetStockObject(int i);
// Fills LOGPEN, LOGBRUSH, BITMAP or LOGFONTA; with a null buffer, returns
// the size needed. 0 for a buffer smaller than the record or an object
// without one (a region).
PLATFORM_API int GetObjectA(HANDLE h, int c, void* pv);
// OBJ_PEN ... OBJ_MEMDC; 0 for anything that is not a live object.
PLATFORM_API DWORD GetObjectType(HGDIOBJ h);
PLATFORM_API HGDIOBJ GetCurrentObject(HDC hdc, UINT type);

PLATFORM_API HBRUSH CreateSolidBrush(COLORREF color);
// One pixel wide whatever the width asked for: nothing here draws wider
// cosmetic lines.
PLATFORM_API HPEN CreatePen(int iStyle, int cWidth, COLORREF color);
// The record is kept as given, for the drawing code to pick glyphs by. Null
// when the face name is not terminated within LF_FACESIZE.
PLATFORM_API HFONT CreateFontIndirectA(const LOGFONTA* lplf);
// Null when the face does not fit LF_FACESIZE with its terminating zero; a
// null face leaves the choice to the drawing code.
PLATFORM_API HFONT CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                               DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                               DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily,
                               const char* pszFaceName);
// Black pixels. Null for a non-positive size or an invalid (non-null) hdc.
PLATFORM_API HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
// A new bitmap made from the bitmap resource `name` of `instance` (a user32
// call on Windows); the caller deletes it with DeleteObject. Null when there
// is no such bitmap.
PLATFORM_API HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);
// 32-bit BI_RGB, top-down (negative biHeight): the layout of every surface
// here, so *ppvBits points at the pixels the drawing calls use. Other
// formats, file mappings (hSection) and palette colours fail with null.
PLATFORM_API HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection,
                                      DWORD offset);

// ---- regions ----------------------------------------------------------------
PLATFORM_API HRGN CreateRectRgn(int x1, int y1, int x2, int y2);
PLATFORM_API HRGN CreateRectRgnIndirect(const RECT* lprect);
// A pixel belongs to the ellipse inscribed in the box when its centre lies
// inside or on it.
PLATFORM_API HRGN CreateEllipticRgn(int x1, int y1, int x2, int y2);
PLATFORM_API HRGN CreateEllipticRgnIndirect(const RECT* lprect);
// hrgnDst = hrgnSrc1 (mode) hrgnSrc2; hrgnSrc2 is not read for RGN_COPY.
// Returns the result's complexity, ERROR (destination unchanged) otherwise.
PLATFORM_API int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode);
PLATFORM_API int OffsetRgn(HRGN hrgn, int x, int y);
PLATFORM_API BOOL PtInRegion(HRGN hrgn, int x, int y);
PLATFORM_API BOOL RectInRegion(HRGN hrgn, const RECT* lprect);
PLATFORM_API BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2);
PLATFORM_API int GetRgnBox(HRGN hrgn, RECT* lprc);
PLATFORM_API BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom);

// ---- clipping and coordinates ---------------------------------------------------
// The region is copied, in device units from the window's client origin (the
// viewport origin does not move it); null removes the clip region.
PLATFORM_API int SelectClipRgn(HDC hdc, HRGN hrgn);
// Logical coordinates.
PLATFORM_API int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
PLATFORM_API int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
PLATFORM_API int GetClipBox(HDC hdc, RECT* lprect);
PLATFORM_API BOOL PtVisible(HDC hdc, int x, int y);
PLATFORM_API BOOL RectVisible(HDC hdc, const RECT* lprect);
// The previous origin goes to lppt when it is not null.
PLATFORM_API BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* lppt);
PLATFORM_API BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, POINT* lppt);
PLATFORM_API BOOL GetViewportOrgEx(HDC hdc, POINT* lppoint);

// ---- attributes -------------------------------------------------------------------
// The setters return the previous value, CLR_INVALID (or 0 for the modes)
// for an invalid context.
PLATFORM_API COLORREF SetTextColor(HDC hdc, COLORREF color);
PLATFORM_API COLORREF GetTextColor(HDC hdc);
PLATFORM_API COLORREF SetBkColor(HDC hdc, COLORREF color);
PLATFORM_API COLORREF GetBkColor(HDC hdc);
PLATFORM_API int SetBkMode(HDC hdc, int mode);
PLATFORM_API int GetBkMode(HDC hdc);
// The context's layout: LAYOUT_RTL puts x = 0 at its right edge with x
// growing leftwards (a mirrored window's contexts start so);
// LAYOUT_BITMAPORIENTATIONPRESERVED stops block transfers between a
// mirrored and a plain context from reflecting the picture. SetLayout
// returns the previous layout, GDI_ERROR for a handle that is no context.
PLATFORM_API DWORD SetLayout(HDC hdc, DWORD layout);
PLATFORM_API DWORD GetLayout(HDC hdc);
PLATFORM_API COLORREF SetDCBrushColor(HDC hdc, COLORREF color);
PLATFORM_API COLORREF GetDCBrushColor(HDC hdc);

// ---- text --------------------------------------------------------------------------
// Texts are bytes in the ANSI code page (GetACP), `c` of them. They are
// drawn with the font selected into the context (the system font until one
// is), shaped and, where they hold right-to-left characters, reordered for
// display with a left-to-right paragraph direction.
//
// (x, y) is the top left of the text's cell; the baseline lies tmAscent
// below it. In OPAQUE mode the cell is first filled with the background
// colour; the glyphs are blended over the surface in the text colour with
// grey-scale antialiasing. Escapement and orientation are not honoured.
PLATFORM_API BOOL TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c);
// Width of the text as TextOutA draws it, and the font's tmHeight. FALSE for
// an invalid context, a null string with c > 0, or a negative c.
PLATFORM_API BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, SIZE* psizl);
PLATFORM_API BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* lptm);

// ---- drawing ------------------------------------------------------------------------
// Right and bottom are excluded. 0 for an invalid context or brush.
PLATFORM_API int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
// A one-pixel border just inside the rectangle; nothing for an empty one.
PLATFORM_API int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
// Outline with the selected pen (right and bottom lines at right - 1 and
// bottom - 1), filled with the selected brush.
PLATFORM_API BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
PLATFORM_API BOOL MoveToEx(HDC hdc, int x, int y, POINT* lppt);
// Leaves out the end point, which becomes the current position.
PLATFORM_API BOOL LineTo(HDC hdc, int x, int y);
PLATFORM_API BOOL GetCurrentPositionEx(HDC hdc, POINT* lppt);
// CLR_INVALID outside the clip.
PLATFORM_API COLORREF GetPixel(HDC hdc, int x, int y);
PLATFORM_API COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
// SRCCOPY only. The source's clip does not limit reading, its surface does;
// source and destination may be one context, overlapping.
PLATFORM_API BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
// Nearest neighbour; negative sizes (mirroring) fail.
PLATFORM_API BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                             int ySrc, int wSrc, int hSrc, DWORD rop);
// As StretchBlt, skipping source pixels of the colour crTransparent. The
// source rectangle must lie on the source surface.
PLATFORM_API BOOL TransparentBlt(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest, HDC hdcSrc,
                                 int xoriginSrc, int yoriginSrc, int wSrc, int hSrc, UINT crTransparent);

}  // namespace platform

#endif  // _WIN32
