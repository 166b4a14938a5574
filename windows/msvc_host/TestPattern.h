#pragma once
// The demo host's test pattern (colour bars with a white box), still at its
// frame 0, as a 24-bit bottom-up or a YUY2 top-down frame: the same bytes
// for the Windows host and the Linux reference host. No library needed.
// Include after the public header (BITMAPINFOHEADER).

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;

struct Rgb {
  int r, g, b;
};

inline Rgb PatternPixel(int x, int y, int frame) {
  static const Rgb bars[8] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
                              {235, 16, 235},  {235, 16, 16},  {16, 16, 235},  {16, 16, 16}};
  const int boxX = (frame * 8) % (kFrameWidth - 80);
  if (x >= boxX && x < boxX + 80 && y >= 380 && y < 440) return {250, 250, 250};
  const int shifted = (x + frame * 4) % kFrameWidth;
  Rgb c = bars[shifted * 8 / kFrameWidth];
  if (y > 360) c = {c.r / 3, c.g / 3, c.b / 3};
  return c;
}

struct TestFrame {
  BITMAPINFOHEADER header;
  unsigned char bits[kFrameWidth * kFrameHeight * 3];
};

inline void RenderTestFrame(TestFrame& f, bool yuy2) {
  f.header = BITMAPINFOHEADER{};
  f.header.biSize = sizeof f.header;
  f.header.biWidth = kFrameWidth;
  f.header.biHeight = kFrameHeight;
  f.header.biPlanes = 1;
  f.header.biBitCount = static_cast<WORD>(yuy2 ? 16 : 24);
  f.header.biCompression = 0;
  const int row = kFrameWidth * (yuy2 ? 2 : 3);
  f.header.biSizeImage = static_cast<DWORD>(row * kFrameHeight);
  for (int y = 0; y < kFrameHeight; ++y) {
    // 24-bit rows are stored bottom-up, YUY2 rows top-down.
    unsigned char* p = f.bits + row * (yuy2 ? y : kFrameHeight - 1 - y);
    for (int x = 0; x < kFrameWidth; ++x) {
      const Rgb c = PatternPixel(x, y, 0);
      if (!yuy2) {
        p[3 * x] = static_cast<unsigned char>(c.b);
        p[3 * x + 1] = static_cast<unsigned char>(c.g);
        p[3 * x + 2] = static_cast<unsigned char>(c.r);
        continue;
      }
      const int luma = (66 * c.r + 129 * c.g + 25 * c.b + 128) / 256 + 16;
      p[2 * x] = static_cast<unsigned char>(luma);
      if (x % 2 == 0) {
        p[2 * x + 1] = static_cast<unsigned char>((-38 * c.r - 74 * c.g + 112 * c.b + 128) / 256 + 128);
        p[2 * x + 3] = static_cast<unsigned char>((112 * c.r - 94 * c.g - 18 * c.b + 128) / 256 + 128);
      }
    }
  }
}
