// Arbitrary frame headers and rectangles through the video stretch-blit into
// an off-screen bitmap, with exactly as many pixel bytes as the header asks
// for: nothing may be read beyond them or written beyond the bitmap.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/api/Vfw.h"
#include "platform/headless/video/FrameStretch.h"

namespace {

struct Input {
  const std::uint8_t* p;
  size_t left;
  std::int32_t Int() {
    std::int32_t v = 0;
    size_t n = left < 4 ? left : 4;
    std::memcpy(&v, p, n);
    p += n;
    left -= n;
    return v;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  Input in{data, size};
  platform::BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  // Small sizes keep the run fast; the sign and format bits come through.
  h.biWidth = in.Int() % 700;
  h.biHeight = in.Int() % 500;
  const std::int32_t kind = in.Int();
  h.biBitCount = static_cast<platform::WORD>((kind & 1) ? 16 : ((kind & 2) ? 24 : (kind >> 8)));
  h.biCompression = (kind & 4) ? platform::FOURCC_YUY2 : ((kind & 8) ? static_cast<platform::DWORD>(in.Int()) : 0);
  h.biSizeImage = (kind & 16) ? static_cast<platform::DWORD>(in.Int()) : 0;
  std::int32_t r[8];
  for (auto& v : r) v = in.Int();

  const platform::FrameLayout layout = platform::DescribeFrame(&h);
  const size_t bytes = layout.format == platform::FrameFormat::Invalid ? 16 : layout.imageSize;
  std::vector<std::uint8_t> bits(bytes);
  for (size_t i = 0; i < bytes && in.left > 0; ++i, ++in.p, --in.left) bits[i] = *in.p;

  platform::CDC memory;
  memory.CreateCompatibleDC(nullptr);
  platform::CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(nullptr, 97, 61);
  memory.SelectObject(&bitmap);
  platform::HDRAWDIB dd = platform::DrawDibOpen();
  platform::DrawDibDraw(dd, memory, r[0] % 200, r[1] % 200, r[2] % 300, r[3] % 300, &h, bits.data(), r[4],
                        r[5], r[6], r[7], 0);
  platform::DrawDibClose(dd);
  return 0;
}
