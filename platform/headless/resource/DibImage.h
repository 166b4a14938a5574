#pragma once
// A device-independent bitmap as resources carry it: a BITMAPINFOHEADER (or
// one of its longer successors), bit masks, a colour table and the rows,
// packed together without a file header. Bitmaps are stored that way, and
// so are cursor and icon images, whose header counts the rows twice: the
// colour (XOR) rows and then a one-bit AND mask of the same size.
//
// Read: 1, 4 and 8 bits with a colour table, 16 and 32 bits as BI_RGB or
// BI_BITFIELDS, 24 bits; bottom-up rows, and top-down ones (a negative
// height) for bitmaps. Compressed images are refused.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"

namespace platform {

class PLATFORM_API DibImage {
 public:
  static constexpr int kMaxDimension = 16384;
  static constexpr std::size_t kMaxPixels = std::size_t{16} << 20;

  // `withMask`: the image is a cursor or icon image with an AND mask.
  // False when the bytes are not such an image; the object then holds none.
  bool Read(const void* data, std::size_t size, bool withMask);

  int width = 0;
  int height = 0;  // of the image, the mask not counted
  // Top row first, 0xAARRGGBB. Alpha is the stored one for 32-bit images
  // (and those with an alpha mask), 0xFF for all others.
  std::vector<std::uint32_t> pixels;
  // Some pixel has a non-zero stored alpha: the alpha channel is meant.
  bool hasAlpha = false;
  // With a mask: 1 where the AND mask is set, top row first.
  std::vector<std::uint8_t> andMask;

 private:
  void Clear();
};

}  // namespace platform
