#include "platform/image/Surface.h"

#include <algorithm>
#include <new>

namespace platform {

namespace {
// A desktop of several 4K screens stays far below this; anything larger is a
// size computed from garbage.
constexpr std::size_t kMaxPixels = std::size_t{1} << 28;
}  // namespace

Surface::Surface(int width, int height) { Resize(width, height); }

bool Surface::Resize(int width, int height) {
  Clear();
  if (width <= 0 || height <= 0) return false;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (count / static_cast<std::size_t>(width) != static_cast<std::size_t>(height) || count > kMaxPixels) return false;
  try {
    pixels_.assign(count, 0u);
  } catch (const std::bad_alloc&) {
    pixels_.clear();
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

void Surface::Clear() {
  decltype(pixels_)().swap(pixels_);
  width_ = 0;
  height_ = 0;
}

void Surface::Fill(std::uint32_t xrgb) { std::fill(pixels_.begin(), pixels_.end(), xrgb & 0x00FFFFFFu); }

}  // namespace platform
