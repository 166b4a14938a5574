#include "presentation/CPresentationSurface.h"

#include "platform/api/WinGdi.h"

// The system's constants are macros in a Windows build, so they are named
// without their namespace here.
using namespace platform;

namespace presentation {

std::unique_ptr<CPresentationSurface> CPresentationSurface::Make(std::int32_t format, std::int32_t width,
                                                                 std::int32_t height) {
  std::unique_ptr<CPresentationSurface> s(new CPresentationSurface);
  s->format = format;
  platform::BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(platform::BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down: row 0 first, as the drawing calls count
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  if (!s->bitmap.Attach(platform::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0)))
    return nullptr;
  if (!bits || !s->dc.CreateCompatibleDC(nullptr) || !s->dc.SelectObject(&s->bitmap)) return nullptr;
  s->width = width;
  s->height = height;
  s->pixels = static_cast<const std::uint32_t*>(bits);
  return s;
}

// The context goes first, taking the bitmap out, before the bitmap is
// deleted.
CPresentationSurface::~CPresentationSurface() { dc.DeleteDC(); }

bool CPresentationSurface::Holds(const platform::RECT& r) const {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= width && r.bottom <= height;
}

}  // namespace presentation
