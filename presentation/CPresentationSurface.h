#pragma once
// One surface of a presentation object: a 32-bit top-down DIB section
// whatever format it was asked for, with a memory device context kept
// selected on it, so that every drawing operation goes through the
// platform's clipped primitives and the pixels can still be read directly.
#include <cstdint>
#include <memory>

#include "platform/api/WinDef.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"

namespace presentation {

class CPresentationSurface {
 public:
  // Null for a size the library does not take (see CQelDDraw) or when the
  // pixels cannot be had.
  static std::unique_ptr<CPresentationSurface> Make(std::int32_t format, std::int32_t width, std::int32_t height);
  ~CPresentationSurface();
  CPresentationSurface(const CPresentationSurface&) = delete;
  CPresentationSurface& operator=(const CPresentationSurface&) = delete;

  std::int32_t format = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  // 0x00RRGGBB words, rows top-down without gaps: the DIB section's bits.
  const std::uint32_t* pixels = nullptr;
  platform::CBitmap bitmap;
  platform::CDC dc;

  platform::RECT bounds() const { return platform::RECT{0, 0, width, height}; }
  // r lies wholly on the surface and is not empty.
  bool Holds(const platform::RECT& r) const;

 private:
  CPresentationSurface() = default;
};

}  // namespace presentation
