// The presentation path on screen: a host window with a view child on the
// test desktop, frames shown through the object, compared with what the
// stretch-blit path draws for the same frame.
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/Desktop.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/api/Vfw.h"
#include "tests/presentation/PresentationFixture.h"
#include "tests/support/RecordingWnd.h"

namespace prestest {
namespace {

using platform::COLORREF;
using platform::Desktop;
using platform::RGB;

constexpr std::int32_t kSource = 2;
constexpr std::int32_t kView = 3;

class PresentationWindowTest : public ::testing::Test {
 protected:
  static constexpr COLORREF kHostColour = RGB(0, 0, 160);
  static constexpr COLORREF kViewColour = RGB(250, 250, 0);

  void SetUp() override {
    host.paints = true;
    host.color = kHostColour;
    ASSERT_TRUE(host.Make(platform::WS_POPUP | platform::WS_VISIBLE, RECT{10, 10, 110, 90}, nullptr));
    view.paints = true;
    view.color = kViewColour;
    ASSERT_TRUE(view.Make(platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_CLIPSIBLINGS |
                              platform::WS_CLIPCHILDREN,
                          RECT{8, 6, 8 + 64, 6 + 48}, &host));
    desktop.PumpUntilIdle();
    ASSERT_TRUE(library.Create(theApp.moduleFolder));
    ASSERT_EQ(library.BindWindow(view.m_hWnd), 0);
    ASSERT_EQ(library.Initialise(), 0);
  }

  void MakeSurfaces(int sw, int sh, int vw, int vh, std::int32_t format) {
    std::int32_t id = kSource;
    ASSERT_EQ(library.CreateSurface(format, sw, sh, &id), 0);
    id = kView;
    ASSERT_EQ(library.CreateSurface(format, vw, vh, &id), 0);
  }

  Desktop desktop{200, 150};
  rztest::MessageLog log;
  rztest::RecordingWnd host{"host", &log};
  rztest::RecordingWnd view{"view", &log};
  PresentationLibrary library;
};

TEST_F(PresentationWindowTest, AFrameShownThroughTheObjectMatchesTheStretchBlitPicture) {
  // A 160 x 120 24-bit frame, colours changing across every 4 x 4 block,
  // scaled into the whole 64 x 48 client with a set outline on top.
  const int fw = 160, fh = 120;
  std::vector<std::uint8_t> frame(Bgr24Frame::Stride(fw) * fh);
  for (int y = 0; y < fh; ++y) {
    for (int x = 0; x < fw; ++x) {
      std::uint8_t* p = frame.data() + Bgr24Frame::Stride(fw) * (fh - 1 - y) + x * 3;
      p[0] = static_cast<std::uint8_t>(x / 4 * 6);
      p[1] = static_cast<std::uint8_t>(y / 4 * 8);
      p[2] = static_cast<std::uint8_t>((x + y) % 256);
    }
  }
  const platform::HWND hwnd = view.m_hWnd;
  MakeSurfaces(fw, fh, 64, 48, kQelDDrawFormatRgb24);
  const RECT s{0, 0, fw, fh};
  const RECT d{0, 0, 64, 48};
  const RECT set{6, 5, 40, 30};
  ASSERT_EQ(library.LoadFrame(hwnd, frame.data(), 0, kQelDDrawPixelsRgb24, &s, kSource), 0);
  ASSERT_EQ(library.ScaleSurface(&s, &d, kSource, kView), 0);
  ASSERT_EQ(library.FrameRect(hwnd, &set, 1, RGB(0, 255, 255), kView), 0);
  ASSERT_EQ(library.ShowSurface(hwnd, &d, &d, kView), 0);

  // The same picture the other way: the stretch-blit into a memory bitmap
  // and a one-pixel frame of the same colour.
  platform::BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = fw;
  header.biHeight = fh;
  header.biPlanes = 1;
  header.biBitCount = 24;
  platform::CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
  platform::CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 64, 48));
  memory.SelectObject(&bitmap);
  platform::HDRAWDIB dib = platform::DrawDibOpen();
  ASSERT_TRUE(platform::DrawDibDraw(dib, memory, 0, 0, 64, 48, &header, frame.data(), 0, 0, fw, fh, 0));
  platform::DrawDibClose(dib);
  platform::CBrush cyan(RGB(0, 255, 255));
  memory.FrameRect(&set, &cyan);

  int differences = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      if (desktop.WindowPixel(&view, x, y) != memory.GetPixel(x, y)) ++differences;
  EXPECT_EQ(differences, 0);
  EXPECT_EQ(desktop.WindowPixel(&view, 6, 10), RGB(0, 255, 255));
  memory.DeleteDC();
}

TEST_F(PresentationWindowTest, ShowingScalesAPartOfTheSurfaceAndStaysInsideTheWindow) {
  MakeSurfaces(4, 4, 32, 24, kQelDDrawFormatYuy2);
  const RECT left{0, 0, 16, 24}, right{16, 0, 32, 24};
  ASSERT_EQ(library.FillRect(view.m_hWnd, 255, 0, 0, &left, kView), 0);
  ASSERT_EQ(library.FillRect(view.m_hWnd, 0, 255, 0, &right, kView), 0);

  // Twice the size, from (10, 10): reaches past the view's right and bottom
  // edges (64 x 48), where the host must keep its own colour.
  const RECT destination{10, 10, 10 + 64, 10 + 48};
  const RECT area{0, 0, 32, 24};
  ASSERT_EQ(library.ShowSurface(view.m_hWnd, &destination, &area, kView), 0);
  EXPECT_EQ(desktop.WindowPixel(&view, 9, 9), kViewColour);
  EXPECT_EQ(desktop.WindowPixel(&view, 10, 10), RGB(255, 0, 0));
  EXPECT_EQ(desktop.WindowPixel(&view, 41, 30), RGB(255, 0, 0));
  EXPECT_EQ(desktop.WindowPixel(&view, 42, 30), RGB(0, 255, 0));
  EXPECT_EQ(desktop.WindowPixel(&view, 63, 47), RGB(0, 255, 0));
  // Just beyond the view, in the host's client area.
  EXPECT_EQ(desktop.WindowPixel(&host, 8 + 64, 6 + 20), kHostColour);
  EXPECT_EQ(desktop.WindowPixel(&host, 8 + 30, 6 + 48), kHostColour);
}

TEST_F(PresentationWindowTest, AYuy2FrameReachesTheWindowInItsColours) {
  Yuy2Frame frame(8, 2);
  for (int x = 0; x < 8; x += 2) {
    frame.SetPair(x, 0, 235, 128, 128);  // white
    frame.SetPair(x, 1, 16, 128, 128);   // black
  }
  MakeSurfaces(8, 2, 64, 48, kQelDDrawFormatYuy2);
  const RECT s{0, 0, 8, 2}, d{0, 0, 64, 48};
  ASSERT_EQ(library.LoadFrame(view.m_hWnd, frame.bytes.data(), 0, kQelDDrawPixelsYuy2, &s, kSource), 0);
  ASSERT_EQ(library.ScaleSurface(&s, &d, kSource, kView), 0);
  ASSERT_EQ(library.ShowSurface(view.m_hWnd, &d, &d, kView), 0);
  EXPECT_EQ(desktop.WindowPixel(&view, 30, 5), RGB(255, 255, 255)) << "the first row is the top one";
  EXPECT_EQ(desktop.WindowPixel(&view, 30, 40), RGB(0, 0, 0));
}

}  // namespace
}  // namespace prestest
