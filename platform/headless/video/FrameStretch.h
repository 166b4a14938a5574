#pragma once
// The pixel work under DrawDibDraw, usable on a bare surface (the
// presentation library loads and scales frames this way).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/headless/gdi/Region.h"
#include "platform/image/Surface.h"

namespace platform {

enum class FrameFormat { Invalid, Bgr24, Yuy2 };

// A validated view of a frame's rows.
struct FrameLayout {
  FrameFormat format = FrameFormat::Invalid;
  int width = 0;
  int height = 0;
  std::size_t stride = 0;     // bytes per row, a multiple of 4
  std::size_t imageSize = 0;  // stride x height
  bool bottomUp = false;
};

// Bytes of one row of `width` pixels at `bitCount` bits, padded to 4 bytes;
// 0 when width or bitCount is not positive or the result overflows.
PLATFORM_API std::size_t DibStride(LONG width, int bitCount);

// Reads the header: 24-bit BI_RGB with positive height, or 16-bit YUY2.
// Invalid for anything else, for non-positive sizes, for a size whose bytes
// overflow, and when biSizeImage is set but smaller than the rows need.
PLATFORM_API FrameLayout DescribeFrame(const BITMAPINFOHEADER* header);

// What a stretch works out from the rectangles before it draws a row (the
// column map and what the row set needs of it), kept from one draw to the
// next: a view draws every frame at the same size, most of it straight
// into the window and the pixels under its overlay in bands of rows off
// screen, so two plans are kept, the one used last first. A draw that finds
// the cache in use by another thread works alone.
class PLATFORM_API StretchCache {
 public:
  StretchCache();
  ~StretchCache();
  StretchCache(const StretchCache&) = delete;
  StretchCache& operator=(const StretchCache&) = delete;

  // For the stretch itself.
  struct Plan;
  std::mutex lock;
  std::unique_ptr<Plan> plans[2];
};

// Scales `src` (picture coordinates, inside the frame) of the frame to
// `dst` on the surface, drawing only pixels inside `clip` (surface
// coordinates; it is cut to the surface). False, with nothing drawn, when the
// layout is invalid, a pointer is null or a rectangle is empty or outside.
// Destination pixel i of a row shows source column src.left + (2i + 1) x
// width(src) / (2 x width(dst)), the one under its centre; rows likewise.
PLATFORM_API bool StretchFrameToSurface(const FrameLayout& layout, const void* bits, const RECT& src,
                                        Surface& surface, const RECT& dst, const RECT& clip);
// The same through a clip region (surface coordinates), with the work of
// earlier draws in `cache` where one is given and still fits.
PLATFORM_API bool StretchFrameToRegion(const FrameLayout& layout, const void* bits, const RECT& src,
                                       Surface& surface, const RECT& dst, const Region& clip,
                                       StretchCache* cache = nullptr);

}  // namespace platform
