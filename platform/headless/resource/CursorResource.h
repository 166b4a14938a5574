#pragma once
// Cursor resources as a resource compiler writes them from a .cur file: a
// group (RT_GROUP_CURSOR) listing the images of one cursor by size and
// depth, and each image (RT_CURSOR) as its hot spot followed by a DIB with
// an AND mask.
//
// Pixels come out as 0xAARRGGBB, top row first. Where the AND mask is clear
// the pixel is opaque in its colour; where it is set the screen shows
// through: unchanged when the colour is black, inverted by the colour
// otherwise (those pixels keep alpha 0 and their colour). Images with an
// alpha channel take their alpha from it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"

namespace platform {

// One image of a cursor group.
struct CursorDirEntry {
  WORD width = 0;
  WORD height = 0;  // counts the mask rows too, as the image header does
  WORD planes = 0;
  WORD bitCount = 0;
  DWORD bytesInRes = 0;
  WORD cursorId = 0;  // the RT_CURSOR resource holding the image
};

class PLATFORM_API CursorResource {
 public:
  static constexpr int kMaxSize = 256;

  // The images of an RT_GROUP_CURSOR resource. False, with nothing in
  // `out`, when the bytes are not a cursor group.
  static bool ReadGroup(const void* data, std::size_t size, std::vector<CursorDirEntry>* out);
  // The image to show at `size` x `size` pixels: that width if there is
  // one, else the nearest larger, else the largest; of those, the deepest.
  static const CursorDirEntry* ChooseImage(const std::vector<CursorDirEntry>& images, int size);

  // An RT_CURSOR image. False, leaving an empty cursor, when the bytes are
  // not one or it is larger than kMaxSize either way.
  bool Read(const void* data, std::size_t size);

  int width = 0;
  int height = 0;
  POINT hotSpot{0, 0};
  std::vector<std::uint32_t> pixels;
};

}  // namespace platform
