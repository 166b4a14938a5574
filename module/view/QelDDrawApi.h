#pragma once
// The maker's presentation library as this module calls it: the two entry
// points, found by name at run time, and the object they hand out. The
// object is reached only through its table of virtual operations, by slot
// number, so the order of the declarations below is the interface: slot n is
// the n-th virtual function, counting from 0. Every operation answers an
// int32 that is negative on failure.
//
// This is the module's own declaration of that table; the library's headers
// are not ours to include. The library declares the same table under the
// same class name and derives its object from it, so the object's run-time
// type has this class as its base and checked builds accept the calls.
#include <cstdint>

#include "platform/api/WinDef.h"

// The interface code both entry points must be given; the library refuses
// any other.
constexpr std::int32_t kQelDDrawLibraryCode = 0x51444432;
constexpr const char* kQelDDrawLibraryFile = "QelDDrawV2.dll";
constexpr const char* kQelDDrawCreateName = "QelDDraw_Create";
constexpr const char* kQelDDrawReleaseName = "QelDDraw_Release";

// Surface formats (slots 9 and 11) and pixel codes (slot 14).
constexpr std::int32_t kQelDDrawFormatYuy2 = 2;
constexpr std::int32_t kQelDDrawFormatRgb24 = 6;
constexpr std::int32_t kQelDDrawPixelsRgb24 = 1;
constexpr std::int32_t kQelDDrawPixelsYuy2 = 8;

class QelDDrawObject {
 public:
  using HWND = platform::HWND;
  using RECT = platform::RECT;
  using COLORREF = platform::COLORREF;

  // Slots 0 to 5: not used by the view.
  virtual std::int32_t Unused0() = 0;
  virtual std::int32_t Unused1() = 0;
  virtual std::int32_t Unused2() = 0;
  virtual std::int32_t Unused3() = 0;
  virtual std::int32_t Unused4() = 0;
  virtual std::int32_t Unused5() = 0;
  // 6: shut down, right before release.
  virtual std::int32_t Shutdown() = 0;
  // 7: initialise, after BindWindow.
  virtual std::int32_t Initialise() = 0;
  virtual std::int32_t Unused8() = 0;
  // 9: create a surface; the id proposed through the address may come back
  // changed.
  virtual std::int32_t CreateSurface(std::int32_t format, std::int32_t width, std::int32_t height,
                                     std::int32_t* surfaceId) = 0;
  virtual std::int32_t Unused10() = 0;
  // 11: re-create an existing surface at a new size.
  virtual std::int32_t RecreateSurface(std::int32_t format, std::int32_t width, std::int32_t height,
                                       std::int32_t* surfaceId) = 0;
  virtual std::int32_t Unused12() = 0;
  virtual std::int32_t Unused13() = 0;
  // 14: load a frame's pixels (the source RECT of the picture) into a
  // surface; the third argument is always 0.
  virtual std::int32_t LoadFrame(HWND window, const void* pixels, std::int32_t zero, std::int32_t pixelCode,
                                 const RECT* source, std::int32_t surfaceId) = 0;
  // 15: scale a rectangle of the source surface into one of the view surface.
  virtual std::int32_t ScaleSurface(const RECT* source, const RECT* destination, std::int32_t sourceId,
                                    std::int32_t viewId) = 0;
  // 16: show a rectangle of the view surface in the window; the view passes
  // its destination rectangle for both.
  virtual std::int32_t ShowSurface(HWND window, const RECT* destination, const RECT* area,
                                   std::int32_t viewId) = 0;
  virtual std::int32_t Unused17() = 0;
  virtual std::int32_t Unused18() = 0;
  // 19: fill a rectangle of a surface with red, green, blue (0 to 255).
  virtual std::int32_t FillRect(HWND window, std::int32_t red, std::int32_t green, std::int32_t blue,
                                const RECT* rect, std::int32_t surfaceId) = 0;
  // 20: outline a rectangle of a surface.
  virtual std::int32_t FrameRect(HWND window, const RECT* rect, std::int32_t lineWidth, COLORREF color,
                                 std::int32_t surfaceId) = 0;
  virtual std::int32_t Unused21() = 0;
  virtual std::int32_t Unused22() = 0;
  virtual std::int32_t Unused23() = 0;
  virtual std::int32_t Unused24() = 0;
  virtual std::int32_t Unused25() = 0;
  virtual std::int32_t Unused26() = 0;
  virtual std::int32_t Unused27() = 0;
  virtual std::int32_t Unused28() = 0;
  virtual std::int32_t Unused29() = 0;
  virtual std::int32_t Unused30() = 0;
  virtual std::int32_t Unused31() = 0;
  // 32: bind the object to the view window.
  virtual std::int32_t BindWindow(HWND window) = 0;
  virtual std::int32_t Unused33() = 0;
  // 34: draw a line on a surface.
  virtual std::int32_t DrawLine(HWND window, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                std::int32_t lineWidth, COLORREF color, std::int32_t surfaceId) = 0;

 protected:
  // Objects are disposed of through the release entry point only; a
  // destructor here would also take slots.
  ~QelDDrawObject() = default;
};

using QelDDrawCreateFunction = QelDDrawObject* (*)(std::int32_t libraryCode);
using QelDDrawReleaseFunction = void (*)(QelDDrawObject* object, std::int32_t libraryCode);
