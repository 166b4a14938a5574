// The drawing engine through the class layer: window contexts on test
// surfaces, as the window system makes them, used through CDC.
#include "platform/gdi/CDC.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/api/RectOps.h"
#include "platform/headless/gdi/DeviceContext.h"
#include "platform/headless/gdi/GdiHandles.h"
#include "platform/headless/gdi/Region.h"

using namespace platform;

namespace {

constexpr std::uint32_t kSentinel = 0x00A5A5A5u;

// A window context on a surface, used through the class layer.
struct WindowDc : CDC {
  DeviceContext engine;
  WindowDc(Surface* surface, POINT origin, const Region& visible) : engine(surface, origin, visible) {
    Attach(engine.GetSafeHdc());
  }
  ~WindowDc() override { Detach(); }
};

COLORREF PenColour(const CPen* pen) {
  LOGPEN p{};
  return pen && pen->GetLogPen(&p) ? p.lopnColor : CLR_INVALID;
}

COLORREF BrushColour(const CBrush* brush) {
  LOGBRUSH b{};
  return brush && brush->GetLogBrush(&b) ? b.lbColor : CLR_INVALID;
}

// A 40 x 30 screen filled with a sentinel; a window whose client area
// starts at (6, 4) and which a sibling covers at (20, 10)-(30, 16).
struct Screen {
  Surface surface{40, 30};
  POINT origin{6, 4};
  Region visible;
  Screen() {
    surface.Fill(kSentinel);
    visible = Region::FromRect(6, 4, 34, 24);
    const Region sibling = Region::FromRect(20, 10, 30, 16);
    visible.CombineRgn(&visible, &sibling, RGN_DIFF);
  }
  // Expects each surface pixel to be `colour` where `want(x, y)` (surface
  // coordinates) and inside the visible region, and the sentinel elsewhere.
  void Expect(const std::function<bool(int, int)>& want, std::uint32_t colour) const {
    int bad = 0;
    for (int y = 0; y < surface.height(); ++y)
      for (int x = 0; x < surface.width(); ++x) {
        const bool painted = want(x, y) && visible.PtInRegion(x, y);
        const std::uint32_t expected = painted ? colour : kSentinel;
        if (surface.Pixel(x, y) != expected && bad++ < 5)
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << surface.Pixel(x, y) << ", want "
                        << expected;
      }
    EXPECT_EQ(bad, 0);
  }
};

bool In(int x, int y, RECT r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

TEST(GdiDcTest, FillsAreTranslatedAndClippedAtEveryEdge) {
  // Client-coordinate rectangles: inside, over each edge of the client area
  // (28 x 20), under the sibling, entirely outside, empty and inverted.
  const RECT cases[] = {{2, 2, 8, 6},      {-5, 3, 4, 9},     {3, -5, 9, 4},   {24, 5, 40, 9},
                        {5, 15, 11, 40},   {-10, -10, 50, 50}, {12, 4, 26, 14}, {30, 0, 35, 5},
                        {4, 4, 4, 10},     {9, 9, 3, 3}};
  for (const RECT& r : cases) {
    SCOPED_TRACE(testing::Message() << "rect " << r.left << "," << r.top << "," << r.right << "," << r.bottom);
    Screen s;
    WindowDc dc(&s.surface, s.origin, s.visible);
    CBrush brush(RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(dc.FillRect(&r, &brush), 1);
    RECT onSurface = r;
    OffsetRect(&onSurface, s.origin.x, s.origin.y);
    s.Expect([&](int x, int y) { return In(x, y, onSurface); }, 0x123456);
  }
}

TEST(GdiDcTest, FrameRectDrawsOnePixelInsideAndNothingWhenEmpty) {
  Screen s;
  WindowDc dc(&s.surface, s.origin, s.visible);
  CBrush brush(RGB(255, 0, 0));
  const RECT r{1, 2, 9, 7};
  dc.FrameRect(&r, &brush);
  s.Expect(
      [&](int x, int y) {
        const int cx = x - 6, cy = y - 4;
        return In(cx, cy, r) && (cx == 1 || cx == 8 || cy == 2 || cy == 6);
      },
      0xFF0000);

  Screen e;
  WindowDc dc2(&e.surface, e.origin, e.visible);
  const RECT empty{5, 5, 5, 9};
  EXPECT_EQ(dc2.FrameRect(&empty, &brush), 0);
  const RECT thin{5, 5, 6, 9};  // one column wide: a vertical bar
  dc2.FrameRect(&thin, &brush);
  e.Expect([&](int x, int y) { return x == 11 && y >= 9 && y < 13; }, 0xFF0000);
}

TEST(GdiDcTest, FillSolidRectUsesNoBrushAndSetsTheBackgroundColour) {
  Screen s;
  WindowDc dc(&s.surface, s.origin, s.visible);
  dc.FillSolidRect(2, 3, 4, 5, RGB(1, 2, 3));
  s.Expect([](int x, int y) { return In(x, y, RECT{8, 7, 12, 12}); }, 0x010203);
  EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3));
}

TEST(GdiDcTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  Surface surface(12, 10);
  surface.Fill(kSentinel);
  WindowDc dc(&surface, POINT{0, 0}, Region::FromRect(surface.bounds()));
  CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
  CBrush brush(RGB(0, 255, 0));
  dc.SelectObject(&pen);
  dc.SelectObject(&brush);
  dc.Rectangle(1, 1, 6, 5);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) {
      std::uint32_t want = kSentinel;
      if (In(x, y, RECT{1, 1, 6, 5})) want = (x == 1 || x == 5 || y == 1 || y == 4) ? 0x0000FF : 0x00FF00;
      EXPECT_EQ(surface.Pixel(x, y), want) << x << "," << y;
    }
  // The null pen leaves the outline out and the fill one pixel short of
  // right and bottom.
  dc.SelectStockObject(NULL_PEN);
  dc.Rectangle(7, 1, 11, 5);
  for (int y = 0; y < 10; ++y)
    for (int x = 7; x < 12; ++x)
      EXPECT_EQ(surface.Pixel(x, y), In(x, y, RECT{7, 1, 10, 4}) ? 0x00FF00u : kSentinel) << x << "," << y;
}

TEST(GdiDcTest, LinesLeaveOutTheirEndPoint) {
  struct Case {
    POINT from, to;
    std::vector<POINT> pixels;  // client coordinates, exactly these
  };
  const Case cases[] = {
      {{2, 3}, {6, 3}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
      {{6, 3}, {2, 3}, {{6, 3}, {5, 3}, {4, 3}, {3, 3}}},
      {{4, 1}, {4, 4}, {{4, 1}, {4, 2}, {4, 3}}},
      {{4, 4}, {4, 1}, {{4, 4}, {4, 3}, {4, 2}}},
      {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
      {{3, 0}, {0, 3}, {{3, 0}, {2, 1}, {1, 2}}},
      {{1, 1}, {1, 1}, {}},
      // Where the line passes exactly between two pixels, the upper (or, for
      // a mostly vertical line, the left) one, whichever way it runs.
      {{0, 0}, {8, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 1}, {6, 1}, {7, 1}}},
      {{8, 1}, {0, 0}, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 1}, {6, 1}, {7, 1}, {8, 1}}},
      {{0, 0}, {8, 3}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 3}}},
      {{8, 3}, {0, 0}, {{1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 3}, {8, 3}}},
      {{0, 0}, {1, 6}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}}},
      {{1, 6}, {0, 0}, {{1, 6}, {1, 5}, {1, 4}, {0, 3}, {0, 2}, {0, 1}}},
      // Far beyond the surface at both ends: the part across it is drawn.
      {{-70000000, -70000000}, {70000000, 70000000}, {{-1, -1}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}},
      {{-134217728, 2}, {134217727, 3}, {{-1, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.from.x << "," << c.from.y << ")->(" << c.to.x << "," << c.to.y << ")");
    Surface surface(10, 8);
    surface.Fill(kSentinel);
    WindowDc dc(&surface, POINT{1, 1}, Region::FromRect(surface.bounds()));
    CPen pen(PS_SOLID, 1, RGB(255, 255, 0));
    dc.SelectObject(&pen);
    dc.MoveTo(c.from);
    EXPECT_TRUE(dc.LineTo(c.to));
    EXPECT_EQ(dc.GetCurrentPosition(), c.to);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x) {
        bool want = false;
        for (POINT p : c.pixels) want = want || (p.x + 1 == x && p.y + 1 == y);
        EXPECT_EQ(surface.Pixel(x, y), want ? 0xFFFF00u : kSentinel) << x << "," << y;
      }
  }
}

TEST(GdiDcTest, ACrossOfTwoLinesIsClippedByTheVisibleRegion) {
  Screen s;
  WindowDc dc(&s.surface, s.origin, s.visible);
  CPen pen(PS_SOLID, 1, RGB(9, 9, 9));
  dc.SelectObject(&pen);
  // Through the sibling's area and past the client edges.
  dc.MoveTo(-5, 8);
  dc.LineTo(40, 8);
  dc.MoveTo(18, -3);
  dc.LineTo(18, 30);
  s.Expect([](int x, int y) { return (y == 12 && x >= 1 && x < 46) || (x == 24 && y >= 1 && y < 34); }, 0x090909);
}

TEST(GdiDcTest, SelectObjectReturnsThePreviousObjectAndRestoresDefaults) {
  Surface surface(4, 4);
  WindowDc dc(&surface, POINT{0, 0}, Region::FromRect(surface.bounds()));
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  CPen* defaultPen = dc.SelectObject(&red);
  ASSERT_NE(defaultPen, nullptr);
  EXPECT_EQ(PenColour(defaultPen), RGB(0, 0, 0));
  EXPECT_EQ(dc.SelectObject(defaultPen), &red);
  EXPECT_EQ(PenColour(dc.GetCurrentPen()), RGB(0, 0, 0));

  CBrush blue(RGB(0, 0, 255));
  CBrush* defaultBrush = dc.SelectObject(&blue);
  ASSERT_NE(defaultBrush, nullptr);
  EXPECT_EQ(BrushColour(defaultBrush), RGB(255, 255, 255));
  EXPECT_EQ(dc.SelectObject(static_cast<CGdiObject*>(defaultBrush)), &blue);

  CPen notCreated;
  EXPECT_EQ(dc.SelectObject(&notCreated), nullptr);
  EXPECT_EQ(dc.SelectObject(static_cast<CPen*>(nullptr)), nullptr);
  EXPECT_EQ(dc.GetCurrentPen(), defaultPen);

  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, 2, 2);
  EXPECT_EQ(dc.SelectObject(&bitmap), nullptr) << "a window context takes no bitmap";
}

TEST(GdiDcTest, MemoryContextDrawsIntoItsBitmapAndBlitsToTheWindow) {
  Screen s;
  WindowDc window(&s.surface, s.origin, s.visible);
  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(&window));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&window, 28, 20));
  CBitmap* old = memory.SelectObject(&bitmap);
  ASSERT_NE(old, nullptr);
  memory.FillSolidRect(0, 0, 28, 20, RGB(0x20, 0x40, 0x60));
  memory.SetPixel(27, 19, RGB(1, 1, 1));
  EXPECT_EQ(memory.GetPixel(27, 19), RGB(1, 1, 1));
  EXPECT_EQ(memory.GetPixel(28, 19), CLR_INVALID);
  EXPECT_EQ(BitmapSurface(bitmap)->Pixel(27, 19), 0x010101u);

  EXPECT_TRUE(window.BitBlt(0, 0, 28, 20, &memory, 0, 0, SRCCOPY));
  EXPECT_EQ(s.surface.Pixel(33, 23), 0x010101u);
  EXPECT_EQ(window.GetPixel(27, 19), RGB(1, 1, 1));
  s.surface.SetPixel(33, 23, 0x204060);
  s.Expect([](int x, int y) { return In(x, y, RECT{6, 4, 34, 24}); }, 0x204060);
  EXPECT_EQ(window.GetPixel(15, 7), CLR_INVALID) << "under the sibling";

  // A bitmap lives in one context at a time.
  CDC second;
  second.CreateCompatibleDC(nullptr);
  EXPECT_EQ(second.SelectObject(&bitmap), nullptr);
  EXPECT_EQ(memory.SelectObject(old), &bitmap);
  EXPECT_NE(second.SelectObject(&bitmap), nullptr);
}

TEST(GdiDcTest, BlitSourceOffTheSurfaceAndOverlappingSelfCopies) {
  Surface surface(8, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) surface.SetPixel(x, y, static_cast<std::uint32_t>(y * 16 + x));
  const Surface original = surface;
  WindowDc dc(&surface, POINT{0, 0}, Region::FromRect(surface.bounds()));
  // Shift right by two onto itself.
  ASSERT_TRUE(dc.BitBlt(2, 0, 6, 6, &dc, 0, 0, SRCCOPY));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(surface.Pixel(x, y), original.Pixel(x < 2 ? x : x - 2, y)) << x << "," << y;

  // Source partly left of and below the surface: those pixels stay.
  Surface target(8, 6);
  target.Fill(kSentinel);
  WindowDc out(&target, POINT{0, 0}, Region::FromRect(target.bounds()));
  WindowDc in(const_cast<Surface*>(&original), POINT{0, 0}, Region::FromRect(original.bounds()));
  ASSERT_TRUE(out.BitBlt(0, 0, 5, 5, &in, -2, 3, SRCCOPY));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool copied = x >= 2 && x < 5 && y < 3;
      EXPECT_EQ(target.Pixel(x, y), copied ? original.Pixel(x - 2, y + 3) : kSentinel) << x << "," << y;
    }
  EXPECT_FALSE(out.BitBlt(0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
  EXPECT_FALSE(out.BitBlt(0, 0, 2, 2, &in, 0, 0, 0x00EE0086u));
}

// Copies and fills run in vectors with an aligned middle, so every pixel
// from the first to the last must land, whatever the run's length and start
// and wherever the row lies in memory, and none beside them.
TEST(GdiDcTest, LongRowsCopyAndFillEveryPixelAtEveryStartAndLength) {
  constexpr int kW = 160, kH = 3;
  Surface source(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) source.SetPixel(x, y, static_cast<std::uint32_t>(0x010203 * (x + 1) + y * 0x100000));
  WindowDc in(&source, POINT{0, 0}, Region::FromRect(source.bounds()));
  for (int length : {1, 7, 8, 9, 31, 32, 33, 63, 64, 65, 100, 150})
    for (int start = 0; start < 9; ++start) {
      SCOPED_TRACE(testing::Message() << length << " pixels from column " << start);
      Surface target(kW, kH);
      target.Fill(kSentinel);
      WindowDc out(&target, POINT{0, 0}, Region::FromRect(target.bounds()));
      // Row 0 copied from a source column other than the target's; row 2
      // filled.
      const int from = (start * 5) % 9;
      ASSERT_TRUE(out.BitBlt(start, 0, length, 1, &in, from, 1, SRCCOPY));
      out.FillSolidRect(start, 2, length, 1, RGB(0x12, 0x34, 0x56));
      int bad = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const bool inRun = x >= start && x < start + length;
          std::uint32_t want = kSentinel;
          if (inRun && y == 0) want = source.Pixel(x - start + from, 1);
          if (inRun && y == 2) want = 0x123456u;
          if (target.Pixel(x, y) != want && bad++ < 5)
            ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << target.Pixel(x, y) << ", want "
                          << want;
        }
      EXPECT_EQ(bad, 0);
    }
}

TEST(GdiDcTest, TransparentBltSkipsTheKeyColourAndStretches) {
  // A 3-frame strip, 2 x 2 each; the frame in the middle has a magenta hole.
  Surface strip(6, 2);
  strip.Fill(0x0000FF);
  strip.SetPixel(3, 0, 0xFF00FF);
  CDC memory;
  memory.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.Attach(CreateBitmapFromSurface(strip));
  memory.SelectObject(&bitmap);

  Surface screen(8, 8);
  screen.Fill(kSentinel);
  WindowDc dc(&screen, POINT{0, 0}, Region::FromRect(screen.bounds()));
  ASSERT_TRUE(dc.TransparentBlt(1, 1, 2, 2, &memory, 2, 0, 2, 2, RGB(255, 0, 255)));
  EXPECT_EQ(screen.Pixel(1, 1), 0x0000FFu);
  EXPECT_EQ(screen.Pixel(2, 1), kSentinel) << "key colour not copied";
  EXPECT_EQ(screen.Pixel(1, 2), 0x0000FFu);
  EXPECT_EQ(screen.Pixel(2, 2), 0x0000FFu);
  EXPECT_EQ(screen.Pixel(3, 1), kSentinel);

  // Doubled: the hole becomes 2 x 2.
  ASSERT_TRUE(dc.TransparentBlt(4, 4, 4, 4, &memory, 2, 0, 2, 2, RGB(255, 0, 255)));
  for (int y = 4; y < 8; ++y)
    for (int x = 4; x < 8; ++x)
      EXPECT_EQ(screen.Pixel(x, y), (x >= 6 && y < 6) ? kSentinel : 0x0000FFu) << x << "," << y;

  // The source rectangle must lie on the bitmap.
  EXPECT_FALSE(dc.TransparentBlt(0, 0, 2, 2, &memory, 5, 0, 2, 2, 0));
  EXPECT_FALSE(dc.TransparentBlt(0, 0, 0, 2, &memory, 0, 0, 2, 2, 0));
}

TEST(GdiDcTest, BitmapsFromBottomUpPixelsWithPaddedRows) {
  // 3 x 2, 24-bit: rows of 9 bytes padded to 12; the first row in memory is
  // the bottom of the picture.
  const std::uint8_t bits[] = {
      1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 0xEE,          // bottom row
      10, 11, 12, 13, 14, 15, 16, 17, 18, 0xEE, 0xEE, 0xEE,  // top row
  };
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = 3;
  h.biHeight = 2;
  h.biPlanes = 1;
  h.biBitCount = 24;
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.Attach(CreateBitmapFromDib(&h, bits, sizeof bits)));
  EXPECT_EQ(BitmapSurface(bitmap)->Pixel(0, 0), 0x0C0B0Au);  // B=10, G=11, R=12
  EXPECT_EQ(BitmapSurface(bitmap)->Pixel(2, 0), 0x121110u);
  EXPECT_EQ(BitmapSurface(bitmap)->Pixel(0, 1), 0x030201u);
  BITMAP info;
  ASSERT_TRUE(bitmap.GetBitmap(&info));
  EXPECT_EQ(info.bmWidth, 3);
  EXPECT_EQ(info.bmHeight, 2);

  EXPECT_EQ(CreateBitmapFromDib(&h, bits, sizeof bits - 1), nullptr);
  h.biBitCount = 16;
  EXPECT_EQ(CreateBitmapFromDib(&h, bits, sizeof bits), nullptr);
}

TEST(GdiDcTest, DeletingASelectedBitmapLeavesTheContextSafe) {
  CDC memory;
  memory.CreateCompatibleDC(nullptr);
  {
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&memory, 16, 16);
    memory.SelectObject(&bitmap);
    EXPECT_EQ(DcFromHandle(memory)->GetSurface(), BitmapSurface(bitmap));
  }
  // Falls back to its own 1 x 1 bitmap.
  ASSERT_NE(DcFromHandle(memory)->GetSurface(), nullptr);
  EXPECT_EQ(DcFromHandle(memory)->GetSurface()->width(), 1);
  memory.FillSolidRect(0, 0, 16, 16, RGB(1, 2, 3));
  EXPECT_EQ(memory.GetPixel(0, 0), RGB(1, 2, 3));
}

TEST(GdiDcTest, ApplicationClipAndViewportOrigin) {
  Screen s;
  WindowDc dc(&s.surface, s.origin, s.visible);
  dc.IntersectClipRect(0, 0, 10, 10);
  dc.SetViewportOrg(3, 2);
  // Logical (0, 0) is now client (3, 2); the clip stays at client (0..10).
  RECT box;
  EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{-3, -2, 7, 8}));
  CBrush brush(RGB(7, 7, 7));
  const RECT all{-20, -20, 50, 50};
  dc.FillRect(&all, &brush);
  s.Expect([](int x, int y) { return In(x, y, RECT{6, 4, 16, 14}); }, 0x070707);

  dc.SelectClipRgn(nullptr);
  dc.ExcludeClipRect(0, 0, 100, 100);  // logical: leaves client x < 3 and y < 2
  EXPECT_EQ(dc.GetClipBox(&box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{-3, -2, 25, 18}));
  dc.ExcludeClipRect(-3, -2, 0, 100);
  dc.ExcludeClipRect(-3, -2, 100, 0);
  EXPECT_EQ(dc.GetClipBox(&box), NULLREGION);
  EXPECT_FALSE(dc.PtVisible(1, 1));
}

TEST(GdiDcTest, TheApplicationClipSurvivesANewVisibleRegion) {
  Screen s;
  WindowDc dc(&s.surface, s.origin, s.visible);
  dc.IntersectClipRect(0, 0, 20, 14);  // reaches under the sibling
  // The sibling moves away: the whole client area is visible again, and the
  // application clip still limits drawing to its rectangle.
  s.visible = Region::FromRect(6, 4, 34, 24);
  dc.engine.SetVisibleRegion(s.visible);
  dc.FillSolidRect(-5, -5, 40, 40, RGB(3, 3, 3));
  s.Expect([](int x, int y) { return In(x, y, RECT{6, 4, 26, 18}); }, 0x030303);
}

TEST(GdiDcTest, CoordinatesNearTheEndsOfTheIntegerRangeNeitherWrapNorSpill) {
  // Logical to surface is logical + viewport origin + client origin, worked
  // out without wrapping; the edges a frame, a rectangle or a line adds to
  // its corners stop at the ends of the range. What lands on the surface
  // is painted, nothing else.
  constexpr int kMin = INT32_MIN, kMax = INT32_MAX;
  const struct {
    const char* name;
    POINT viewport;
    std::function<void(CDC&)> draw;
    RECT painted;  // surface coordinates; empty for nothing
  } cases[] = {
      {"a rectangle of no width at the left end", {-1, 0}, [](CDC& dc) { dc.Rectangle(kMin, 2, kMin, 6); }, {}},
      {"the same with the null pen", {-1, 0},
       [](CDC& dc) {
         dc.SelectStockObject(NULL_PEN);
         dc.Rectangle(kMin, 2, kMin, 6);
       },
       {}},
      {"a frame pushed past the left end", {-2, 0},
       [](CDC& dc) {
         CBrush brush(RGB(0, 0, 255));
         const RECT r{kMin, 0, kMin + 1, 5};
         dc.FrameRect(&r, &brush);
       },
       {}},
      {"a line on the last row of the range", {0, 0},
       [](CDC& dc) {
         dc.MoveTo(0, kMax);
         dc.LineTo(5, kMax);
       },
       {}},
      {"a fill through a viewport origin at the right end", {kMax, 0},
       [](CDC& dc) {
         CBrush brush(RGB(0, 0, 255));
         const RECT r{kMin + 2, 2, kMin + 5, 4};
         dc.FillRect(&r, &brush);
       },
       {2, 3, 5, 5}},
      {"a line through that origin", {kMax, 0},
       [](CDC& dc) {
         dc.MoveTo(kMin + 2, 2);
         dc.LineTo(kMin + 6, 2);
       },
       {2, 3, 6, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Surface surface(12, 10);
    surface.Fill(kSentinel);
    WindowDc dc(&surface, POINT{1, 1}, Region::FromRect(surface.bounds()));
    CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
    CBrush brush(RGB(0, 0, 255));
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    dc.SetViewportOrg(c.viewport);
    c.draw(dc);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 12; ++x)
        EXPECT_EQ(surface.Pixel(x, y), In(x, y, c.painted) ? 0x0000FFu : kSentinel) << x << "," << y;
  }
}
