#include "presentation/CPresentationSurface.h"

namespace presentation {

std::unique_ptr<CPresentationSurface> CPresentationSurface::Make(std::int32_t format, std::int32_t width,
                                                                 std::int32_t height) {
  std::unique_ptr<CPresentationSurface> s(new CPresentationSurface);
  s->format = format;
  if (!s->bitmap.CreateCompatibleBitmap(nullptr, width, height) || s->bitmap.surface().empty()) return nullptr;
  if (!s->dc.CreateCompatibleDC(nullptr) || !s->dc.SelectObject(&s->bitmap)) return nullptr;
  return s;
}

CPresentationSurface::~CPresentationSurface() { dc.DeleteDC(); }

bool CPresentationSurface::Holds(const platform::RECT& r) const {
  const platform::Surface& s = bitmap.surface();
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= s.width() &&
         r.bottom <= s.height();
}

}  // namespace presentation
