#pragma once
// One surface of a presentation object: 32-bit pixels whatever format it was
// asked for, with a memory device context kept selected on it so that every
// drawing operation goes through the platform's clipped primitives.
#include <cstdint>
#include <memory>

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
  platform::CBitmap bitmap;
  platform::CDC dc;

  platform::Surface& pixels() { return bitmap.surface(); }
  platform::RECT bounds() const { return bitmap.surface().bounds(); }
  // r lies wholly on the surface and is not empty.
  bool Holds(const platform::RECT& r) const;

 private:
  CPresentationSurface() = default;
};

}  // namespace presentation
