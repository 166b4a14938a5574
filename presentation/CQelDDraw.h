#pragma once
// The presentation object: the operations of QelDDrawObject implemented over
// platform surfaces.
//
// The object keeps numbered surfaces: a caller loads a frame's pixels into
// one, scales it into another, draws on that one and shows part of it in the
// bound window. Every operation returns an int32, negative on failure, and
// then has changed nothing. One thread at a time may use an object.
//
// Slots: 6 shut down, 7 initialise, 9 create a surface, 11 re-create it, 14
// load a frame, 15 scale, 16 show, 19 fill, 20 outline, 32 bind the window,
// 34 line. The other slots exist so that the numbers hold, and answer
// kNotSupported - slot.
//
// Objects go through QelDDraw_Release.
#include <cstdint>
#include <map>
#include <memory>

#include "platform/api/Vfw.h"
#include "platform/api/WinDef.h"
#include "presentation/CPresentationSurface.h"
#include "presentation/QelDDrawObject.h"

namespace presentation {

// Results. Success is 0.
constexpr std::int32_t kOk = 0;
constexpr std::int32_t kNotBound = -1;        // no window bound (slot 32), or it is gone
constexpr std::int32_t kNotInitialised = -2;  // slot 7 has not succeeded
constexpr std::int32_t kWrongWindow = -3;     // not the bound window
constexpr std::int32_t kBadArgument = -4;     // null pointer, unknown code, value out of range
constexpr std::int32_t kBadSize = -5;         // non-positive or beyond the limits below
constexpr std::int32_t kUnknownSurface = -6;
constexpr std::int32_t kOutsideSurface = -7;  // a rectangle not wholly on its surface
constexpr std::int32_t kNoResources = -8;     // out of memory, too many surfaces, no device context
constexpr std::int32_t kNotSupported = -256;  // minus the slot number

// Surface formats: the layout of the frames meant for the surface. Pixels
// are kept at 32 bits either way, so any frame may be loaded into any surface.
constexpr std::int32_t kFormatYuy2 = 2;
constexpr std::int32_t kFormatRgb24 = 6;
// Pixel codes of a frame handed to slot 14.
constexpr std::int32_t kPixelsBgr24 = 1;  // 24-bit BGR, bottom-up rows
constexpr std::int32_t kPixelsYuy2 = 8;   // 16-bit YUY2, top-down rows

// A side up to 32767 (the coordinate range of the drawing calls) and up to
// 2^25 pixels (128 MB) per surface; a picture larger than any frame a host
// may hand in (48,000,000 bytes) still fits.
constexpr std::int32_t kMaxSide = 32767;
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 25;
constexpr std::size_t kMaxSurfaces = 64;
// Each unit of width is one more line walked end to end.
constexpr std::int32_t kMaxLineWidth = 64;

class CQelDDraw final : public QelDDrawObject {
 public:
  using HWND = platform::HWND;
  using RECT = platform::RECT;
  using COLORREF = platform::COLORREF;

  CQelDDraw();
  ~CQelDDraw();
  CQelDDraw(const CQelDDraw&) = delete;
  CQelDDraw& operator=(const CQelDDraw&) = delete;

  std::int32_t Unused0() override;
  std::int32_t Unused1() override;
  std::int32_t Unused2() override;
  std::int32_t Unused3() override;
  std::int32_t Unused4() override;
  std::int32_t Unused5() override;
  // 6: drops every surface and the window; initialise again to go on.
  std::int32_t Shutdown() override;
  // 7: after BindWindow, while the window exists.
  std::int32_t Initialise() override;
  std::int32_t Unused8() override;
  // 9: *surfaceId proposes an id; when that id is taken or not positive the
  // object picks one. The id used is written back.
  std::int32_t CreateSurface(std::int32_t format, std::int32_t width, std::int32_t height,
                             std::int32_t* surfaceId) override;
  std::int32_t Unused10() override;
  // 11: a new, black surface of that format and size under the same id.
  std::int32_t RecreateSurface(std::int32_t format, std::int32_t width, std::int32_t height,
                               std::int32_t* surfaceId) override;
  std::int32_t Unused12() override;
  std::int32_t Unused13() override;
  // 14: the frame's pixels are a picture reaching from (0, 0) to the source
  // rectangle's right and bottom edges, rows padded to 4 bytes; the source
  // rectangle of it is copied to the same place on the surface. `reserved`
  // must be 0.
  std::int32_t LoadFrame(HWND window, const void* pixels, std::int32_t reserved, std::int32_t pixelCode,
                         const RECT* source, std::int32_t surfaceId) override;
  // 15: nearest neighbour from a rectangle of one surface (wholly on it) to a
  // rectangle of the other (cut to it).
  std::int32_t ScaleSurface(const RECT* source, const RECT* destination, std::int32_t sourceId,
                            std::int32_t viewId) override;
  // 16: `area` of the surface (wholly on it) to `destination` in the window's
  // client area, scaled when their sizes differ.
  std::int32_t ShowSurface(HWND window, const RECT* destination, const RECT* area, std::int32_t surfaceId) override;
  std::int32_t Unused17() override;
  std::int32_t Unused18() override;
  // 19: red, green, blue 0 to 255; the rectangle is cut to the surface.
  std::int32_t FillRect(HWND window, std::int32_t red, std::int32_t green, std::int32_t blue, const RECT* rect,
                        std::int32_t surfaceId) override;
  // 20: a border `width` pixels deep just inside the rectangle; at width 1
  // the pixels of the drawing layer's one-pixel frame-rectangle call.
  std::int32_t FrameRect(HWND window, const RECT* rect, std::int32_t width, COLORREF color,
                         std::int32_t surfaceId) override;
  std::int32_t Unused21() override;
  std::int32_t Unused22() override;
  std::int32_t Unused23() override;
  std::int32_t Unused24() override;
  std::int32_t Unused25() override;
  std::int32_t Unused26() override;
  std::int32_t Unused27() override;
  std::int32_t Unused28() override;
  std::int32_t Unused29() override;
  std::int32_t Unused30() override;
  std::int32_t Unused31() override;
  // 32: the window every later call names and slot 16 shows in.
  std::int32_t BindWindow(HWND window) override;
  std::int32_t Unused33() override;
  // 34: from (x0, y0) towards (x1, y1), the end point left out as the
  // drawing layer's lines do; a wider line is that many parallel lines side
  // by side across its direction, at most kMaxLineWidth.
  std::int32_t DrawLine(HWND window, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                        std::int32_t width, COLORREF color, std::int32_t surfaceId) override;

  // Not a slot: the test drivers' view of a surface (QelDDraw_ReadSurface).
  const CPresentationSurface* SurfaceForReading(std::int32_t surfaceId);

 private:
  // kOk when the object is ready and `window` is the bound one.
  std::int32_t Ready(HWND window) const;
  CPresentationSurface* Find(std::int32_t surfaceId);
  static std::int32_t CheckSurfaceArguments(std::int32_t format, std::int32_t width, std::int32_t height,
                                            const std::int32_t* surfaceId);

  HWND window_ = nullptr;
  bool initialised_ = false;
  // Loads frames; null only when out of memory.
  platform::HDRAWDIB drawDib_ = nullptr;
  std::map<std::int32_t, std::unique_ptr<CPresentationSurface>> surfaces_;
};

}  // namespace presentation
