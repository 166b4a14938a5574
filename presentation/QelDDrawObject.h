#pragma once
// The table of operations of a presentation object. Callers find each
// operation by its slot number in the table of virtual functions, so the
// declaration order below is the interface and must never change: slot n is
// the n-th virtual function, counting from 0. Callers keep their own
// declaration of the same table under the same name (the object's run-time
// type then names their class as its base, which is what checkers of calls
// against dynamic types look at); this header is not shared with them.
//
// There is no virtual destructor: it would take slots.
#include <cstdint>

#include "platform/api/WinDef.h"

class QelDDrawObject {
 public:
  using HWND = platform::HWND;
  using RECT = platform::RECT;
  using COLORREF = platform::COLORREF;

  // Slots 0 to 5, 8, 10, 12, 13, 17, 18, 21 to 31 and 33 are not in use.
  virtual std::int32_t Unused0() = 0;
  virtual std::int32_t Unused1() = 0;
  virtual std::int32_t Unused2() = 0;
  virtual std::int32_t Unused3() = 0;
  virtual std::int32_t Unused4() = 0;
  virtual std::int32_t Unused5() = 0;
  virtual std::int32_t Shutdown() = 0;    // 6
  virtual std::int32_t Initialise() = 0;  // 7
  virtual std::int32_t Unused8() = 0;
  virtual std::int32_t CreateSurface(std::int32_t format, std::int32_t width, std::int32_t height,
                                     std::int32_t* surfaceId) = 0;  // 9
  virtual std::int32_t Unused10() = 0;
  virtual std::int32_t RecreateSurface(std::int32_t format, std::int32_t width, std::int32_t height,
                                       std::int32_t* surfaceId) = 0;  // 11
  virtual std::int32_t Unused12() = 0;
  virtual std::int32_t Unused13() = 0;
  virtual std::int32_t LoadFrame(HWND window, const void* pixels, std::int32_t reserved, std::int32_t pixelCode,
                                 const RECT* source, std::int32_t surfaceId) = 0;  // 14
  virtual std::int32_t ScaleSurface(const RECT* source, const RECT* destination, std::int32_t sourceId,
                                    std::int32_t viewId) = 0;  // 15
  virtual std::int32_t ShowSurface(HWND window, const RECT* destination, const RECT* area,
                                   std::int32_t surfaceId) = 0;  // 16
  virtual std::int32_t Unused17() = 0;
  virtual std::int32_t Unused18() = 0;
  virtual std::int32_t FillRect(HWND window, std::int32_t red, std::int32_t green, std::int32_t blue,
                                const RECT* rect, std::int32_t surfaceId) = 0;  // 19
  virtual std::int32_t FrameRect(HWND window, const RECT* rect, std::int32_t width, COLORREF color,
                                 std::int32_t surfaceId) = 0;  // 20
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
  virtual std::int32_t BindWindow(HWND window) = 0;  // 32
  virtual std::int32_t Unused33() = 0;
  virtual std::int32_t DrawLine(HWND window, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                std::int32_t width, COLORREF color, std::int32_t surfaceId) = 0;  // 34

 protected:
  ~QelDDrawObject() = default;
};
