#pragma once
// A 32-bit XRGB pixel surface laid out like a Windows 32-bit DIB section seen
// top-down: each pixel is 0x00RRGGBB in a 32-bit word, stored as B, G, R, X
// bytes; rows follow each other at `pitch` bytes. Screens, window backing
// stores, memory bitmaps and presentation surfaces are all made of these.
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"

namespace platform {

// COLORREF is 0x00BBGGRR, surface pixels are 0x00RRGGBB: the red and blue
// bytes swap places.
constexpr std::uint32_t XrgbFromColorref(COLORREF c) {
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr COLORREF ColorrefFromXrgb(std::uint32_t p) {
  return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

// Pixel storage starting on a cache line. The video stretch and the block
// transfers move rows with 32-byte vector loads and stores: from a heap
// block's usual 16-byte start every second one of them straddles two lines,
// and since every pitch is a multiple of 4 pixels only, a line-aligned start
// keeps the rows of the common widths (multiples of 16 pixels) aligned too.
// Screen-sized blocks start on a large page (Surface.cpp says why).
PLATFORM_API void* AllocatePixels(std::size_t bytes);
PLATFORM_API void FreePixels(void* p, std::size_t bytes);

template <typename T>
struct LineAlignedAllocator {
  using value_type = T;
  LineAlignedAllocator() = default;
  template <typename U>
  LineAlignedAllocator(const LineAlignedAllocator<U>&) {}
  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(AllocatePixels(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) { FreePixels(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const LineAlignedAllocator<U>&) const { return true; }
  template <typename U>
  bool operator!=(const LineAlignedAllocator<U>&) const { return false; }
};

class PLATFORM_API Surface {
 public:
  Surface() = default;
  // Black pixels; a non-positive size (or one too large to allocate)
  // gives an empty surface.
  Surface(int width, int height);

  // Discards the content; the new pixels are black. False (and empty) when
  // the size is not positive or too large.
  bool Resize(int width, int height);
  void Clear();

  bool empty() const { return width_ <= 0 || height_ <= 0; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Bytes from one row to the next.
  int pitch() const { return width_ * 4; }
  RECT bounds() const { return RECT{0, 0, width_, height_}; }

  std::uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
  const std::uint32_t* Row(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
  }
  std::uint8_t* bits() { return reinterpret_cast<std::uint8_t*>(pixels_.data()); }
  const std::uint8_t* bits() const { return reinterpret_cast<const std::uint8_t*>(pixels_.data()); }

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // 0x00RRGGBB; 0 outside the surface.
  std::uint32_t Pixel(int x, int y) const { return Contains(x, y) ? Row(y)[x] : 0u; }
  void SetPixel(int x, int y, std::uint32_t xrgb) {
    if (Contains(x, y)) Row(y)[x] = xrgb & 0x00FFFFFFu;
  }
  void Fill(std::uint32_t xrgb);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t, LineAlignedAllocator<std::uint32_t>> pixels_;
};

}  // namespace platform
