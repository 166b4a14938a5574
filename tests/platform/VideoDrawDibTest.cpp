#include "platform/api/Vfw.h"
#include "platform/gdi/CDC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/headless/gdi/DeviceContext.h"
#include "platform/headless/gdi/GdiHandles.h"
#include "platform/headless/gdi/Region.h"
#include "platform/headless/video/FrameStretch.h"
#include "platform/testing/CpuFeatures.h"

using namespace platform;

namespace {

constexpr std::uint32_t kSentinel = 0x00A5A5A5u;

// A frame whose pixel buffer is exactly as long as its padded rows, so that
// AddressSanitizer catches any read past the end.
struct Frame {
  BITMAPINFOHEADER header{};
  std::vector<std::uint8_t> bits;
  std::size_t stride = 0;
};

Frame MakeFrame(bool yuy2, int width, int height, std::uint32_t seed) {
  Frame f;
  f.header.biSize = sizeof(BITMAPINFOHEADER);
  f.header.biWidth = width;
  f.header.biHeight = height;
  f.header.biPlanes = 1;
  f.header.biBitCount = yuy2 ? 16 : 24;
  f.header.biCompression = yuy2 ? FOURCC_YUY2 : BI_RGB;
  f.stride = ((static_cast<std::size_t>(width) * f.header.biBitCount + 31) / 32) * 4;
  f.bits.assign(f.stride * static_cast<std::size_t>(height), 0);
  std::mt19937 rng(seed);
  for (auto& b : f.bits) b = static_cast<std::uint8_t>(rng());
  return f;
}

int ClampRound(double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); }

// The reference: what pixel (sx, sy) of the picture (top-left origin) looks
// like, read straight from the bytes.
std::uint32_t SourcePixel(const Frame& f, int sx, int sy) {
  if (f.header.biBitCount == 24) {
    const std::uint8_t* p = f.bits.data() + f.stride * static_cast<std::size_t>(f.header.biHeight - 1 - sy) + sx * 3;
    return (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
  }
  const std::uint8_t* m = f.bits.data() + f.stride * static_cast<std::size_t>(sy) + (sx / 2) * 4;
  const double y = (sx % 2 ? m[2] : m[0]) - 16.0;
  const double u = m[1] - 128.0;
  const double v = m[3] - 128.0;
  const int r = ClampRound(1.164383 * y + 1.596027 * v);
  const int g = ClampRound(1.164383 * y - 0.391762 * u - 0.812968 * v);
  const int b = ClampRound(1.164383 * y + 2.017232 * u);
  return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

int ChannelDistance(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int shift : {0, 8, 16}) d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return d + static_cast<int>((a ^ b) >> 24);  // the X byte must stay 0
}

struct Target {
  Surface surface;
  DeviceContext dc;
  Target(int w, int h, POINT origin, const Region& visible) : surface(w, h) {
    surface.Fill(kSentinel);
    dc.AttachSurface(&surface, origin, visible);
  }
};

// Compares the whole target with the centre-sampling rule, pixel by pixel.
// YUY2 may differ by one step of rounding from the floating-point formula.
void ExpectStretched(const Target& t, POINT origin, const Frame& f, RECT src, RECT dstClient) {
  const int tolerance = f.header.biBitCount == 16 ? 1 : 0;
  const RECT dst{dstClient.left + origin.x, dstClient.top + origin.y, dstClient.right + origin.x,
                 dstClient.bottom + origin.y};
  const int dw = dst.right - dst.left, dh = dst.bottom - dst.top;
  const int sw = src.right - src.left, sh = src.bottom - src.top;
  int bad = 0;
  for (int y = 0; y < t.surface.height(); ++y)
    for (int x = 0; x < t.surface.width(); ++x) {
      std::uint32_t want = kSentinel;
      const bool inDst = x >= dst.left && x < dst.right && y >= dst.top && y < dst.bottom;
      if (inDst && t.dc.SurfaceClip().PtInRegion(x, y)) {
        const int sx = src.left + static_cast<int>(std::floor((x - dst.left + 0.5) * sw / dw));
        const int sy = src.top + static_cast<int>(std::floor((y - dst.top + 0.5) * sh / dh));
        want = SourcePixel(f, sx, sy);
      }
      const std::uint32_t got = t.surface.Pixel(x, y);
      const bool ok = want == kSentinel ? got == kSentinel : ChannelDistance(got, want) <= tolerance;
      if (!ok && bad++ < 5)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << got << ", want " << want;
    }
  EXPECT_EQ(bad, 0);
}

class DrawDibTest : public testing::Test {
 protected:
  void SetUp() override { hdd_ = DrawDibOpen(); ASSERT_NE(hdd_, nullptr); }
  void TearDown() override { EXPECT_TRUE(DrawDibClose(hdd_)); }
  HDRAWDIB hdd_ = nullptr;
};

}  // namespace

TEST_F(DrawDibTest, ScalesAnySourceRectangleIntoAnyDestinationByNearestNeighbour) {
  struct Case {
    int width, height;  // odd widths pad their rows
    RECT src;           // picture coordinates
    RECT dst;           // client coordinates
  };
  const Case cases[] = {
      {7, 5, {0, 0, 7, 5}, {0, 0, 7, 5}},         // one to one
      {7, 5, {0, 0, 7, 5}, {1, 2, 22, 17}},       // enlarged three times
      {13, 9, {0, 0, 13, 9}, {2, 1, 7, 4}},       // shrunk, uneven steps
      {13, 9, {3, 2, 11, 7}, {0, 0, 16, 10}},     // a zoom window of the frame
      {1, 1, {0, 0, 1, 1}, {0, 0, 5, 3}},         // one pixel
      {5, 3, {4, 2, 5, 3}, {3, 3, 6, 6}},         // the last pixel of the top row
      {6, 4, {0, 0, 6, 4}, {-4, -3, 10, 9}},      // off the top-left of the surface
      {6, 4, {0, 0, 6, 4}, {20, 14, 40, 30}},     // off the bottom-right
      {9, 7, {0, 0, 9, 7}, {0, 0, 24, 16}},       // across a covered part of the window
  };
  for (bool yuy2 : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (yuy2 ? "YUY2 " : "BGR24 ") << c.width << "x" << c.height << " src "
                                      << c.src.left << "," << c.src.top << "," << c.src.right << "," << c.src.bottom
                                      << " dst " << c.dst.left << "," << c.dst.top << "," << c.dst.right << ","
                                      << c.dst.bottom);
      Frame f = MakeFrame(yuy2, c.width, c.height, static_cast<std::uint32_t>(c.width * 31 + c.height));
      // The window's client area starts at (3, 2) on a 30 x 22 surface and
      // a sibling covers (8, 6)-(14, 12).
      Region visible = Region::FromRect(3, 2, 30, 22);
      const Region sibling = Region::FromRect(8, 6, 14, 12);
      visible.CombineRgn(&visible, &sibling, RGN_DIFF);
      const POINT origin{3, 2};
      Target t(30, 22, origin, visible);
      ASSERT_TRUE(DrawDibDraw(hdd_, t.dc.GetSafeHdc(), c.dst.left, c.dst.top, c.dst.right - c.dst.left, c.dst.bottom - c.dst.top,
                              &f.header, f.bits.data(), c.src.left, c.src.top, c.src.right - c.src.left,
                              c.src.bottom - c.src.top, 0));
      ExpectStretched(t, origin, f, c.src, c.dst);
    }
  }
}

TEST_F(DrawDibTest, ALargeFrameShrunkToAViewMatchesTheReference) {
  // Wide enough for the vector path and its remainder, with a width that
  // leaves padding in each row.
  for (bool yuy2 : {false, true}) {
    SCOPED_TRACE(yuy2 ? "YUY2" : "BGR24");
    Frame f = MakeFrame(yuy2, 721, 243, 5);
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&memory, 331, 150);
    BitmapSurface(bitmap)->Fill(kSentinel);
    memory.SelectObject(&bitmap);
    ASSERT_TRUE(DrawDibDraw(hdd_, memory, 0, 5, 331, 140, &f.header, f.bits.data(), 0, 0, 721, 243, 0));
    int bad = 0;
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 331; ++x) {
        std::uint32_t want = kSentinel;
        if (y >= 5 && y < 145)
          want = SourcePixel(f, static_cast<int>(std::floor((x + 0.5) * 721 / 331)),
                             static_cast<int>(std::floor((y - 5 + 0.5) * 243 / 140)));
        const std::uint32_t got = BitmapSurface(bitmap)->Pixel(x, y);
        const bool ok = want == kSentinel ? got == kSentinel : ChannelDistance(got, want) <= (yuy2 ? 1 : 0);
        if (!ok && bad++ < 5) ADD_FAILURE() << x << "," << y << ": " << std::hex << got << " want " << want;
      }
    EXPECT_EQ(bad, 0);
  }
}

// Rows wide enough for the vector paths go through shuffles, permutes and
// gathers; a one-pixel draw goes through the plain per-pixel code. Every row
// set this machine has must give the plain C rows' bits, and those the
// reference's: at every kind of step (one to one; enlargements, whose
// groups of four share loads and whose YUY2 rows convert each source pixel
// once; shrinks up to four to one, two pixels a load; wider ones, which
// gather), at uneven steps, at odd starting columns and widths, clipped so
// that pieces start on and off the groups' grid, and on the row that ends
// the frame's memory (the top row of a 24-bit frame, the bottom row of a
// YUY2 one; widths of 64 and 96 leave no padding there, so a load past the
// end is an overread).
TEST_F(DrawDibTest, VectorRowsGiveTheSameBitsAsThePixelByPixelPath) {
  struct Case {
    int width, height;
    RECT src;   // picture coordinates
    SIZE view;  // destination size, drawn at (-2, 0) on a surface 4 narrower
  };
  const Case cases[] = {
      // Rows one to one, so that the first and the last row are drawn.
      {64, 3, {0, 0, 64, 3}, {64, 3}},     // one to one
      {96, 3, {0, 0, 96, 3}, {48, 3}},     // two to one
      {96, 3, {0, 0, 96, 3}, {32, 3}},     // three to one, the usual view
      {96, 2, {0, 0, 96, 2}, {24, 2}},     // four to one
      {97, 3, {1, 0, 97, 3}, {32, 3}},     // three to one from an odd column
      {99, 7, {0, 0, 99, 7}, {33, 7}},     // odd width, padded rows
      {96, 6, {0, 0, 96, 6}, {64, 6}},     // three to two
      {96, 3, {0, 0, 96, 3}, {72, 3}},     // four to three: quads that skip
      {98, 3, {0, 0, 98, 3}, {42, 3}},     // seven to three
      {100, 5, {0, 0, 100, 5}, {20, 5}},   // five to one: gathers
      {99, 3, {0, 0, 99, 3}, {22, 3}},     // nine to two, steps of four and five
      {96, 4, {10, 0, 96, 4}, {43, 4}},    // a zoom window reaching the last column
      {96, 9, {0, 0, 96, 9}, {32, 3}},     // three to one both ways
      {400, 9, {0, 0, 400, 9}, {137, 3}},  // rows skipped, rows of many groups
      {61, 5, {3, 1, 61, 5}, {87, 9}},     // enlarged, uneven
      {64, 3, {0, 0, 64, 3}, {96, 6}},     // enlarged by half, rows twice
      {300, 3, {0, 0, 300, 3}, {600, 6}},  // rows twice, long enough to be moved as strings
      {48, 4, {0, 0, 48, 4}, {100, 12}},   // enlarged about twice, rows three times
      {80, 3, {0, 0, 80, 3}, {92, 3}},     // enlarged a little: converted per column
      {40, 3, {0, 0, 40, 3}, {80, 6}},     // every pixel twice both ways
      {41, 3, {1, 0, 41, 3}, {80, 3}},     // twice from an odd column
      {40, 3, {0, 0, 40, 3}, {64, 3}},     // columns repeating every group of eight
      {36, 3, {0, 0, 36, 3}, {64, 3}},     // ... every two groups
      {63, 3, {0, 0, 63, 3}, {96, 3}},     // ... every four groups
  };
  const unsigned cpu = DetectedCpuFeatures();
  for (bool yuy2 : {false, true}) {
    for (const Case& c : cases) for (bool holes : {false, true}) {
      SCOPED_TRACE(testing::Message() << (yuy2 ? "YUY2 " : "BGR24 ") << c.width << "x" << c.height << " to "
                                      << c.view.cx << "x" << c.view.cy << " from column " << c.src.left
                                      << (holes ? " with holes" : ""));
      Frame f = MakeFrame(yuy2, c.width, c.height, static_cast<std::uint32_t>(c.width + c.view.cx));
      const int sw = c.src.right - c.src.left, sh = c.src.bottom - c.src.top;
      const int surfaceW = c.view.cx - 4;
      // Holes cut rows into pieces that start on and off a multiple of
      // eight columns.
      Region visible = Region::FromRect(0, 0, surfaceW, c.view.cy);
      if (holes) {
        for (const RECT& r : {RECT{8, 1, 13, 2}, RECT{5, 2, 16, 3}}) {
          const Region hole = Region::FromRect(r);
          visible.CombineRgn(&visible, &hole, RGN_DIFF);
        }
      }
      auto draw = [&](Target& t) {
        return DrawDibDraw(hdd_, t.dc.GetSafeHdc(), -2, 0, c.view.cx, c.view.cy, &f.header, f.bits.data(),
                           c.src.left, c.src.top, sw, sh, 0);
      };
      LimitCpuFeatures(0);
      Target plain(surfaceW, c.view.cy, POINT{0, 0}, visible);
      const bool drawn = draw(plain);
      LimitCpuFeatures(kAllCpuFeatures);
      ASSERT_TRUE(drawn);
      ExpectStretched(plain, POINT{0, 0}, f, c.src, RECT{-2, 0, c.view.cx - 2, c.view.cy});
      for (const VideoRowSet& set : VideoRowSets()) {
        if ((set.needs & ~cpu) != 0) continue;
        SCOPED_TRACE(set.name);
        LimitCpuFeatures(set.needs);
        Target t(surfaceW, c.view.cy, POINT{0, 0}, visible);
        const bool ok = draw(t);
        LimitCpuFeatures(kAllCpuFeatures);
        ASSERT_TRUE(ok);
        int bad = 0;
        for (int y = 0; y < c.view.cy; ++y)
          for (int x = 0; x < surfaceW; ++x)
            if (t.surface.Pixel(x, y) != plain.surface.Pixel(x, y) && bad++ < 5)
              ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << t.surface.Pixel(x, y)
                            << ", the C rows give " << plain.surface.Pixel(x, y);
        EXPECT_EQ(bad, 0);
      }
      // One pixel at a time, through the process's own rows.
      int bad = 0;
      for (int y = 0; y < c.view.cy; ++y)
        for (int x = 0; x < surfaceW; ++x) {
          if (!plain.dc.SurfaceClip().PtInRegion(x, y)) continue;
          const int sx = c.src.left + (2 * (x + 2) + 1) * sw / (2 * c.view.cx);
          const int sy = c.src.top + (2 * y + 1) * sh / (2 * c.view.cy);
          Target one(1, 1, POINT{0, 0}, Region::FromRect(0, 0, 1, 1));
          ASSERT_TRUE(DrawDibDraw(hdd_, one.dc.GetSafeHdc(), 0, 0, 1, 1, &f.header, f.bits.data(), sx, sy, 1, 1, 0));
          if (plain.surface.Pixel(x, y) != one.surface.Pixel(0, 0) && bad++ < 5)
            ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << plain.surface.Pixel(x, y)
                          << ", one pixel at a time " << one.surface.Pixel(0, 0);
        }
      EXPECT_EQ(bad, 0);
    }
  }
}

// A handle keeps the column work of its last two draws for the next ones of
// the same sizes: draws that differ in any rectangle, in the frame's rows or
// in the clip must not get it, and a frame drawn in bands of rows (as the view
// paints, one bitmap for every band, moved by the viewport origin) must come
// out as drawn at once.
TEST_F(DrawDibTest, ReusedHandleDrawsEveryRectangleAndEveryBandAfresh) {
  struct Draw {
    int frameWidth;  // 24-bit rows of 69 and 70 pixels are equally long
    RECT src;
    RECT dst;
  };
  const Draw draws[] = {
      {70, {0, 0, 70, 9}, {0, 0, 35, 12}},  {70, {0, 0, 70, 9}, {0, 0, 35, 12}},  // the same twice
      {70, {1, 0, 70, 9}, {0, 0, 35, 12}},  {70, {1, 0, 69, 9}, {0, 0, 35, 12}},  // the source moves, narrows
      {70, {0, 0, 70, 9}, {0, 0, 36, 12}},  {70, {0, 0, 70, 9}, {-3, 0, 33, 12}}, // the destination widens, moves
      {69, {0, 0, 69, 9}, {0, 0, 35, 12}},  {70, {0, 2, 70, 9}, {0, 1, 35, 12}},  // another frame, other rows
      {70, {0, 0, 70, 9}, {0, 0, 35, 12}},  {70, {0, 0, 70, 9}, {-3, 0, 33, 12}}, // two plans by turns
      {70, {0, 0, 70, 9}, {0, 0, 35, 12}},  {69, {0, 0, 69, 9}, {0, 0, 35, 12}},
  };
  for (bool yuy2 : {false, true}) {
    for (const Draw& d : draws) {
      SCOPED_TRACE(testing::Message() << (yuy2 ? "YUY2 " : "BGR24 ") << d.frameWidth << " wide, src "
                                      << d.src.left << ".." << d.src.right << ", dst " << d.dst.left << ".."
                                      << d.dst.right);
      Frame f = MakeFrame(yuy2, d.frameWidth, 9, static_cast<std::uint32_t>(d.frameWidth));
      const RECT& s = d.src;
      Target t(34, 12, POINT{0, 0}, Region::FromRect(0, 0, 34, 12));
      ASSERT_TRUE(DrawDibDraw(hdd_, t.dc.GetSafeHdc(), d.dst.left, d.dst.top, d.dst.right - d.dst.left,
                              d.dst.bottom - d.dst.top, &f.header, f.bits.data(), s.left, s.top, s.right - s.left,
                              s.bottom - s.top, 0));
      ExpectStretched(t, POINT{0, 0}, f, s, d.dst);
    }
    // The same picture in bands of 5 rows, through one band bitmap.
    Frame f = MakeFrame(yuy2, 70, 9, 11);
    CDC band;
    band.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&band, 40, 5);
    band.SelectObject(&bitmap);
    Target whole(40, 13, POINT{0, 0}, Region::FromRect(0, 0, 40, 13));
    CDC target;
    target.Attach(whole.dc.GetSafeHdc());
    for (int top = 0; top < 13; top += 5) {
      BitmapSurface(bitmap)->Fill(kSentinel);
      band.SetViewportOrg(0, -top);
      ASSERT_TRUE(DrawDibDraw(hdd_, band, 1, 1, 38, 12, &f.header, f.bits.data(), 0, 0, 70, 9, 0));
      ASSERT_TRUE(target.BitBlt(0, top, 40, std::min(5, 13 - top), &band, 0, top, SRCCOPY));
    }
    target.Detach();
    ExpectStretched(whole, POINT{0, 0}, f, RECT{0, 0, 70, 9}, RECT{1, 1, 39, 13});
  }
}

// The vector rows split the 16.16 coefficients to fit 16-bit multipliers;
// every (Y, U, V) must still come out as the plain fixed-point formula says.
TEST_F(DrawDibTest, Yuy2VectorColoursEqualTheFixedPointFormulaForEveryTriple) {
  // Macropixel k holds lumas 2k and 2k + 1 (mod 256), U = k / 128 and
  // V = k / 32768 (mod 256): all 2^24 triples in a 512 x 32768 frame.
  constexpr int kWidth = 512, kHeight = 32768, kStrip = 2048;
  Frame f;
  f.header.biSize = sizeof(BITMAPINFOHEADER);
  f.header.biWidth = kWidth;
  f.header.biHeight = -kHeight;
  f.header.biPlanes = 1;
  f.header.biBitCount = 16;
  f.header.biCompression = FOURCC_YUY2;
  f.stride = kWidth * 2;
  f.bits.resize(f.stride * kHeight);
  for (std::uint32_t k = 0; k < f.bits.size() / 4; ++k) {
    std::uint8_t* m = f.bits.data() + 4 * k;
    m[0] = static_cast<std::uint8_t>(2 * k);
    m[1] = static_cast<std::uint8_t>(k >> 7);
    m[2] = static_cast<std::uint8_t>(2 * k + 1);
    m[3] = static_cast<std::uint8_t>(k >> 15);
  }
  auto fixedPoint = [](int y, int u, int v) {
    auto channel = [](int value) { return static_cast<std::uint32_t>(std::clamp(value, 0, 255 << 16) >> 16); };
    const int c = (y - 16) * 76309 + 32768;
    u -= 128;
    v -= 128;
    return (channel(c + 104597 * v) << 16) | (channel(c - 25675 * u - 53279 * v) << 8) | channel(c + 132202 * u);
  };
  int bad = 0;
  auto expect = [&](const Target& t, int x, int y, const std::uint8_t* m, int luma) {
    const std::uint32_t want = fixedPoint(m[luma], m[1], m[3]);
    if (t.surface.Pixel(x, y) != want && bad++ < 5)
      ADD_FAILURE() << "Y " << int(m[luma]) << " U " << int(m[1]) << " V " << int(m[3]) << " gives " << std::hex
                    << t.surface.Pixel(x, y) << ", the formula " << want;
  };
  // One to one, doubled, and halved from column 0 and from column 1: each
  // halved pixel shows one luma of its own macropixel, the second and the
  // first. The halved draws miss only the first luma of each row's first
  // macropixel (Y 0 with an even U), which the other draws have.
  Target t(kWidth, kStrip, POINT{0, 0}, Region::FromRect(0, 0, kWidth, kStrip));
  Target halved(kWidth / 2, kStrip, POINT{0, 0}, Region::FromRect(0, 0, kWidth / 2, kStrip));
  Target doubled(2 * kWidth, kStrip, POINT{0, 0}, Region::FromRect(0, 0, 2 * kWidth, kStrip));
  for (int top = 0; top < kHeight; top += kStrip) {
    ASSERT_TRUE(DrawDibDraw(hdd_, t.dc.GetSafeHdc(), 0, 0, kWidth, kStrip, &f.header, f.bits.data(), 0, top, kWidth, kStrip, 0));
    for (int y = 0; y < kStrip; ++y) {
      const std::uint8_t* row = f.bits.data() + f.stride * static_cast<std::size_t>(top + y);
      for (int x = 0; x < kWidth; ++x) expect(t, x, y, row + (x / 2) * 4, x % 2 ? 2 : 0);
    }
    // Doubled in width from column 0, and from column 1 placed one column
    // to the left, so that the drawn columns open on the second column of
    // an odd pixel.
    for (int from : {0, 1}) {
      const int w = kWidth - from;
      ASSERT_TRUE(DrawDibDraw(hdd_, doubled.dc.GetSafeHdc(), -from, 0, 2 * w, kStrip, &f.header, f.bits.data(), from,
                              top, w, kStrip, 0));
      for (int y = 0; y < kStrip; ++y) {
        const std::uint8_t* row = f.bits.data() + f.stride * static_cast<std::size_t>(top + y);
        for (int x = 0; x < 2 * w - from; ++x) {
          const int pixel = from + (x + from) / 2;
          expect(doubled, x, y, row + (pixel / 2) * 4, pixel % 2 ? 2 : 0);
        }
      }
    }
    for (int from : {0, 1}) {
      const int w = kWidth - 2 * from;
      ASSERT_TRUE(DrawDibDraw(hdd_, halved.dc.GetSafeHdc(), 0, 0, w / 2, kStrip, &f.header, f.bits.data(), from, top,
                              w, kStrip, 0));
      for (int y = 0; y < kStrip; ++y) {
        const std::uint8_t* row = f.bits.data() + f.stride * static_cast<std::size_t>(top + y);
        for (int x = 0; x < w / 2; ++x) expect(halved, x, y, row + (x + from) * 4, from ? 0 : 2);
      }
    }
  }
  EXPECT_EQ(bad, 0);
}

TEST_F(DrawDibTest, Yuy2ColoursFollowBt601LimitedRange) {
  struct Case {
    std::uint8_t y, u, v;
    std::uint32_t rgb;  // 0x00RRGGBB
  };
  const Case cases[] = {
      {16, 128, 128, 0x000000},  {235, 128, 128, 0xFFFFFF}, {126, 128, 128, 0x808080},
      {81, 90, 240, 0xFF0000},   {145, 54, 34, 0x00FF00},    {41, 240, 110, 0x0000FF},
      {0, 128, 128, 0x000000},   {255, 128, 128, 0xFFFFFF},  // out of range clamps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Y " << int(c.y) << " U " << int(c.u) << " V " << int(c.v));
    // 2 x 1: both pixels of one macropixel, the second with a black luma.
    Frame f = MakeFrame(true, 2, 1, 0);
    f.bits = {c.y, c.u, 16, c.v};
    Target t(2, 1, POINT{0, 0}, Region::FromRect(0, 0, 2, 1));
    ASSERT_TRUE(DrawDibDraw(hdd_, t.dc.GetSafeHdc(), 0, 0, 2, 1, &f.header, f.bits.data(), 0, 0, 2, 1, 0));
    EXPECT_LE(ChannelDistance(t.surface.Pixel(0, 0), c.rgb), 1) << std::hex << t.surface.Pixel(0, 0);
    EXPECT_LE(ChannelDistance(t.surface.Pixel(1, 0), SourcePixel(f, 1, 0)), 1);
  }
}

TEST_F(DrawDibTest, Yuy2FramesAreTopDownWhateverTheSignOfTheHeight) {
  Frame f = MakeFrame(true, 2, 2, 0);
  f.bits = {235, 128, 235, 128, 16, 128, 16, 128};  // white row first, then black
  for (LONG h : {2, -2}) {
    f.header.biHeight = h;
    Target t(1, 2, POINT{0, 0}, Region::FromRect(0, 0, 1, 2));
    ASSERT_TRUE(DrawDibDraw(hdd_, t.dc.GetSafeHdc(), 0, 0, 1, 2, &f.header, f.bits.data(), 0, 0, 2, 2, 0));
    EXPECT_EQ(t.surface.Pixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(t.surface.Pixel(0, 1), 0x000000u);
  }
}

TEST_F(DrawDibTest, MinusOneStandsForTheFrameSize) {
  Frame f = MakeFrame(false, 5, 3, 9);
  Target t(8, 6, POINT{0, 0}, Region::FromRect(0, 0, 8, 6));
  ASSERT_TRUE(DrawDibDraw(hdd_, t.dc.GetSafeHdc(), 1, 1, -1, -1, &f.header, f.bits.data(), 0, 0, 5, 3, 0));
  ExpectStretched(t, POINT{0, 0}, f, RECT{0, 0, 5, 3}, RECT{1, 1, 6, 4});
}

// The viewport and client origins add to the destination without wrapping:
// a viewport origin at the right end of the range brings a destination at
// the left end back onto the surface, where that sum puts it.
TEST_F(DrawDibTest, ADestinationThroughAViewportOriginAtTheEndOfTheRangeLandsWhereTheSumSays) {
  constexpr int kMin = INT32_MIN, kMax = INT32_MAX;
  Frame f = MakeFrame(false, 5, 3, 4);
  const POINT origin{2, 1};
  Target t(10, 8, origin, Region::FromRect(0, 0, 10, 8));
  t.dc.SetViewportOrg(kMax, kMax);
  ASSERT_TRUE(DrawDibDraw(hdd_, t.dc.GetSafeHdc(), kMin + 3, kMin + 2, 4, 3, &f.header, f.bits.data(), 0, 0, 5, 3, 0));
  ExpectStretched(t, origin, f, RECT{0, 0, 5, 3}, RECT{2, 1, 6, 4});
}

TEST_F(DrawDibTest, InvalidArgumentsDrawNothingAndFail) {
  Frame good = MakeFrame(false, 8, 6, 3);
  struct Case {
    const char* what;
    void (*spoil)(BITMAPINFOHEADER&);
    RECT src;  // x, y, width, height
    SIZE dst;
  };
  const Case cases[] = {
      {"32 bits a pixel", [](BITMAPINFOHEADER& h) { h.biBitCount = 32; }, {0, 0, 8, 6}, {4, 4}},
      {"16 bits without YUY2", [](BITMAPINFOHEADER& h) { h.biBitCount = 16; }, {0, 0, 8, 6}, {4, 4}},
      {"24 bits with a FOURCC", [](BITMAPINFOHEADER& h) { h.biCompression = FOURCC_YUY2; }, {0, 0, 8, 6}, {4, 4}},
      {"top-down RGB", [](BITMAPINFOHEADER& h) { h.biHeight = -6; }, {0, 0, 8, 6}, {4, 4}},
      {"zero width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }, {0, 0, 8, 6}, {4, 4}},
      {"negative width", [](BITMAPINFOHEADER& h) { h.biWidth = -8; }, {0, 0, 8, 6}, {4, 4}},
      {"zero height", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }, {0, 0, 8, 6}, {4, 4}},
      {"image size too small", [](BITMAPINFOHEADER& h) { h.biSizeImage = 8 * 3 * 6 - 1; }, {0, 0, 8, 6}, {4, 4}},
      {"source wider than the frame", [](BITMAPINFOHEADER&) {}, {1, 0, 8, 6}, {4, 4}},
      {"source below the frame", [](BITMAPINFOHEADER&) {}, {0, 3, 8, 4}, {4, 4}},
      {"negative source origin", [](BITMAPINFOHEADER&) {}, {-1, 0, 4, 4}, {4, 4}},
      {"zero source width", [](BITMAPINFOHEADER&) {}, {0, 0, 0, 6}, {4, 4}},
      {"negative source height", [](BITMAPINFOHEADER&) {}, {0, 6, 8, -6}, {4, 4}},
      {"zero destination width", [](BITMAPINFOHEADER&) {}, {0, 0, 8, 6}, {0, 4}},
      {"negative destination height", [](BITMAPINFOHEADER&) {}, {0, 0, 8, 6}, {4, -2}},
      {"huge source origin", [](BITMAPINFOHEADER&) {}, {0x7FFFFFFF, 0, 8, 6}, {4, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BITMAPINFOHEADER h = good.header;
    c.spoil(h);
    Target t(6, 6, POINT{0, 0}, Region::FromRect(0, 0, 6, 6));
    EXPECT_FALSE(DrawDibDraw(hdd_, t.dc.GetSafeHdc(), 0, 0, c.dst.cx, c.dst.cy, &h, good.bits.data(), c.src.left, c.src.top,
                             c.src.right, c.src.bottom, 0));
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) ASSERT_EQ(t.surface.Pixel(x, y), kSentinel);
  }

  Target t(6, 6, POINT{0, 0}, Region::FromRect(0, 0, 6, 6));
  EXPECT_FALSE(DrawDibDraw(nullptr, t.dc.GetSafeHdc(), 0, 0, 4, 4, &good.header, good.bits.data(), 0, 0, 8, 6, 0));
  EXPECT_FALSE(DrawDibDraw(hdd_, nullptr, 0, 0, 4, 4, &good.header, good.bits.data(), 0, 0, 8, 6, 0));
  EXPECT_FALSE(DrawDibDraw(hdd_, t.dc.GetSafeHdc(), 0, 0, 4, 4, nullptr, good.bits.data(), 0, 0, 8, 6, 0));
  EXPECT_FALSE(DrawDibDraw(hdd_, t.dc.GetSafeHdc(), 0, 0, 4, 4, &good.header, nullptr, 0, 0, 8, 6, 0));
  DeviceContext noTarget;
  EXPECT_FALSE(DrawDibDraw(hdd_, noTarget.GetSafeHdc(), 0, 0, 4, 4, &good.header, good.bits.data(), 0, 0, 8, 6, 0));
  HDRAWDIB closed = DrawDibOpen();
  ASSERT_TRUE(DrawDibClose(closed));
  EXPECT_FALSE(DrawDibClose(closed));
  EXPECT_FALSE(DrawDibDraw(closed, t.dc.GetSafeHdc(), 0, 0, 4, 4, &good.header, good.bits.data(), 0, 0, 8, 6, 0));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) ASSERT_EQ(t.surface.Pixel(x, y), kSentinel);
}

TEST(FrameLayoutTest, RowsArePaddedToFourBytes) {
  EXPECT_EQ(DibStride(1, 24), 4u);
  EXPECT_EQ(DibStride(4, 24), 12u);
  EXPECT_EQ(DibStride(5, 24), 16u);
  EXPECT_EQ(DibStride(3, 16), 8u);
  EXPECT_EQ(DibStride(1920, 16), 3840u);
  EXPECT_EQ(DibStride(0, 24), 0u);
  BITMAPINFOHEADER h{};
  h.biWidth = 7;
  h.biHeight = 3;
  h.biBitCount = 24;
  const FrameLayout l = DescribeFrame(&h);
  EXPECT_EQ(l.format, FrameFormat::Bgr24);
  EXPECT_EQ(l.stride, 24u);
  EXPECT_EQ(l.imageSize, 72u);
  EXPECT_TRUE(l.bottomUp);
  h.biSizeImage = 72;
  EXPECT_EQ(DescribeFrame(&h).format, FrameFormat::Bgr24);
}
