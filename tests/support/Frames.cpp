#include "tests/support/Frames.h"

namespace rztest {

namespace {
platform::BITMAPINFOHEADER Header(int width, int height, int bits, platform::DWORD compression, std::size_t size) {
  platform::BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<platform::WORD>(bits);
  h.biCompression = compression;
  h.biSizeImage = static_cast<platform::DWORD>(size);
  return h;
}
}  // namespace

Frame MakeRgbFrame(int width, int height, const std::function<platform::COLORREF(int, int)>& color) {
  Frame f;
  const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  f.bits.assign(row * height, 0xEE);  // padding bytes keep a marker value
  for (int y = 0; y < height; ++y) {
    std::uint8_t* p = f.bits.data() + row * (height - 1 - y);  // bottom-up
    for (int x = 0; x < width; ++x) {
      platform::COLORREF c = color(x, y);
      p[3 * x] = platform::GetBValue(c);
      p[3 * x + 1] = platform::GetGValue(c);
      p[3 * x + 2] = platform::GetRValue(c);
    }
  }
  f.header = Header(width, height, 24, platform::BI_RGB, f.bits.size());
  return f;
}

Frame SolidRgbFrame(int width, int height, platform::COLORREF color) {
  return MakeRgbFrame(width, height, [color](int, int) { return color; });
}

Frame SolidYuy2Frame(int width, int height, std::uint8_t y, std::uint8_t u, std::uint8_t v) {
  Frame f;
  const std::size_t row = (static_cast<std::size_t>(width) * 2 + 3) & ~std::size_t{3};
  f.bits.assign(row * height, 0);
  for (int r = 0; r < height; ++r) {
    std::uint8_t* p = f.bits.data() + row * r;
    for (int x = 0; x < width; x += 2) {  // a pair of pixels shares u and v
      p[2 * x] = y;
      p[2 * x + 1] = u;
      p[2 * x + 2] = y;
      p[2 * x + 3] = v;
    }
  }
  f.header = Header(width, height, 16, 0, f.bits.size());  // the view writes the YUY2 code itself
  return f;
}

}  // namespace rztest
