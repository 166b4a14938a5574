#include "platform/image/Surface.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {

namespace {
// A desktop of several 4K screens stays far below this; anything larger is a
// size computed from garbage.
constexpr std::size_t kMaxPixels = std::size_t{1} << 28;
}  // namespace

// Surfaces of a screen's size span thousands of 4 KB pages, and each row a
// window draws lies on a page or two of its own, a screen's width from the
// next: drawing a picture then misses the address translations about as
// often as it stores a line. Such surfaces ask for 2 MB pages where the
// system gives them on request (transparent huge pages), and fall back to
// ordinary pages where it does not.
namespace {
constexpr std::size_t kLargePage = std::size_t{2} << 20;
constexpr std::size_t kLineAlignment = 64;
}  // namespace

void* AllocatePixels(std::size_t bytes) {
#if defined(__linux__)
  if (bytes >= kLargePage) {
    const std::size_t size = (bytes + kLargePage - 1) & ~(kLargePage - 1);
    if (size < bytes) throw std::bad_alloc();
    void* p = std::aligned_alloc(kLargePage, size);
    if (!p) throw std::bad_alloc();
    madvise(p, size, MADV_HUGEPAGE);  // a refusal leaves ordinary pages
    return p;
  }
#endif
  return ::operator new(bytes, std::align_val_t{kLineAlignment});
}

void FreePixels(void* p, std::size_t bytes) {
#if defined(__linux__)
  if (bytes >= kLargePage) {
    std::free(p);
    return;
  }
#endif
  ::operator delete(p, std::align_val_t{kLineAlignment});
}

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
