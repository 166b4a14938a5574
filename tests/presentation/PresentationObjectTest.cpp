// The presentation object through the module's own declaration of its table:
// surfaces, the frame path (load, scale), drawing, and every refusal.
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/presentation/PresentationFixture.h"

namespace prestest {
namespace {

using platform::Surface;

// What the library answers from a slot it does not implement: -256 minus the
// slot's number, so a call that lands on the wrong slot shows which.
constexpr std::int32_t NotSupported(int slot) { return -256 - slot; }

TEST_F(PresentationTest, EverySlotTheViewDoesNotUseIsReachedAtItsNumberAndRefuses) {
  using Slot = std::int32_t (QelDDrawObject::*)();
  const std::vector<std::pair<int, Slot>> unused = {
      {0, &QelDDrawObject::Unused0},   {1, &QelDDrawObject::Unused1},   {2, &QelDDrawObject::Unused2},
      {3, &QelDDrawObject::Unused3},   {4, &QelDDrawObject::Unused4},   {5, &QelDDrawObject::Unused5},
      {8, &QelDDrawObject::Unused8},   {10, &QelDDrawObject::Unused10}, {12, &QelDDrawObject::Unused12},
      {13, &QelDDrawObject::Unused13}, {17, &QelDDrawObject::Unused17}, {18, &QelDDrawObject::Unused18},
      {21, &QelDDrawObject::Unused21}, {22, &QelDDrawObject::Unused22}, {23, &QelDDrawObject::Unused23},
      {24, &QelDDrawObject::Unused24}, {25, &QelDDrawObject::Unused25}, {26, &QelDDrawObject::Unused26},
      {27, &QelDDrawObject::Unused27}, {28, &QelDDrawObject::Unused28}, {29, &QelDDrawObject::Unused29},
      {30, &QelDDrawObject::Unused30}, {31, &QelDDrawObject::Unused31}, {33, &QelDDrawObject::Unused33},
  };
  QelDDrawObject* object = library.object();
  for (const auto& [slot, call] : unused) EXPECT_EQ((object->*call)(), NotSupported(slot)) << "slot " << slot;
}

TEST(PresentationLifecycle, NothingWorksBeforeBindingAndInitialisingNorAfterShutdown) {
  PresentationLibrary library;
  ASSERT_TRUE(library.Create(theApp.moduleFolder));
  platform::CWnd window;
  ASSERT_TRUE(window.CreateEx(0, "Window", "view", platform::WS_POPUP, RECT{0, 0, 32, 24}, nullptr, 0));
  const platform::HWND hwnd = window.m_hWnd;
  std::vector<std::uint8_t> pixels(16 * 16 * 3, 0);
  const RECT r{0, 0, 16, 16};

  // Every operation on surfaces, with arguments that are otherwise fine.
  const std::vector<std::pair<const char*, std::function<std::int32_t()>>> operations = {
      {"create", [&] { std::int32_t id = 2; return library.CreateSurface(kQelDDrawFormatRgb24, 16, 16, &id); }},
      {"re-create", [&] { std::int32_t id = 2; return library.RecreateSurface(kQelDDrawFormatRgb24, 16, 16, &id); }},
      {"load", [&] { return library.LoadFrame(hwnd, pixels.data(), 0, kQelDDrawPixelsRgb24, &r, 2); }},
      {"scale", [&] { return library.ScaleSurface(&r, &r, 2, 3); }},
      {"show", [&] { return library.ShowSurface(hwnd, &r, &r, 3); }},
      {"fill", [&] { return library.FillRect(hwnd, 1, 2, 3, &r, 3); }},
      {"frame", [&] { return library.FrameRect(hwnd, &r, 1, 0xFF, 3); }},
      {"line", [&] { return library.DrawLine(hwnd, 0, 0, 5, 5, 1, 0xFF, 3); }},
  };
  auto allRefused = [&](const char* when) {
    for (const auto& [name, call] : operations) EXPECT_LT(call(), 0) << name << " " << when;
  };

  allRefused("before binding");
  EXPECT_LT(library.Initialise(), 0);
  EXPECT_LT(library.BindWindow(nullptr), 0);
  EXPECT_LT(library.BindWindow(reinterpret_cast<platform::HWND>(0x1234)), 0) << "not a window";
  EXPECT_LT(library.Initialise(), 0) << "a refused binding binds nothing";
  ASSERT_EQ(library.BindWindow(hwnd), 0);
  allRefused("before initialising");
  ASSERT_EQ(library.Initialise(), 0);
  std::int32_t id = 2;
  ASSERT_EQ(library.CreateSurface(kQelDDrawFormatRgb24, 16, 16, &id), 0);

  EXPECT_EQ(library.Shutdown(), 0);
  allRefused("after shutdown");
  // Shutting down dropped the surfaces: a new start knows none of them.
  ASSERT_EQ(library.BindWindow(hwnd), 0);
  ASSERT_EQ(library.Initialise(), 0);
  EXPECT_LT(library.LoadFrame(hwnd, pixels.data(), 0, kQelDDrawPixelsRgb24, &r, 2), 0);

  // A window that is gone cannot be initialised for.
  library.Shutdown();
  ASSERT_EQ(library.BindWindow(hwnd), 0);
  window.DestroyWindow();
  EXPECT_LT(library.Initialise(), 0);
}

TEST_F(PresentationTest, SurfaceIdsAreTakenAsProposedWhenFreeAndWrittenBackOtherwise) {
  MakeSurfaces(8, 8, 8, 8);
  std::int32_t taken = kSource;
  ASSERT_EQ(library.CreateSurface(kQelDDrawFormatYuy2, 4, 4, &taken), 0);
  EXPECT_NE(taken, kSource);
  EXPECT_NE(taken, kView);
  EXPECT_GT(taken, 0);
  for (std::int32_t proposal : {0, -5}) {
    std::int32_t id = proposal;
    ASSERT_EQ(library.CreateSurface(kQelDDrawFormatRgb24, 4, 4, &id), 0);
    EXPECT_GT(id, 0) << proposal;
  }
  std::int32_t id = kSource;
  ASSERT_EQ(library.RecreateSurface(kQelDDrawFormatRgb24, 5, 3, &id), 0);
  EXPECT_EQ(id, kSource);
  EXPECT_EQ(Read(kSource).width(), 5);
  EXPECT_EQ(Read(kSource).height(), 3);
  EXPECT_EQ(Read(kView).width(), 8) << "only the surface named is re-created";
}

TEST_F(PresentationTest, SurfaceCallsRefuseBadFormatsSizesAndIds) {
  MakeSurfaces(8, 8, 8, 8);
  struct Case {
    const char* what;
    std::int32_t format, width, height;
    bool nullId;
  };
  const Case cases[] = {
      {"null id", kQelDDrawFormatRgb24, 4, 4, true},   {"format 0", 0, 4, 4, false},
      {"format 1", 1, 4, 4, false},                     {"format 8", 8, 4, 4, false},
      {"zero width", kQelDDrawFormatRgb24, 0, 4, false}, {"negative height", kQelDDrawFormatYuy2, 4, -1, false},
      {"side too long", kQelDDrawFormatRgb24, 40000, 1, false},
      {"too many pixels", kQelDDrawFormatRgb24, 20000, 20000, false},
  };
  for (const Case& c : cases) {
    for (bool recreate : {false, true}) {
      std::int32_t id = kSource;
      std::int32_t* address = c.nullId ? nullptr : &id;
      const std::int32_t result = recreate ? library.RecreateSurface(c.format, c.width, c.height, address)
                                           : library.CreateSurface(c.format, c.width, c.height, address);
      EXPECT_LT(result, 0) << c.what << (recreate ? " (re-create)" : " (create)");
      EXPECT_EQ(id, kSource) << c.what;
    }
  }
  std::int32_t unknown = 77;
  EXPECT_LT(library.RecreateSurface(kQelDDrawFormatRgb24, 4, 4, &unknown), 0);
  EXPECT_EQ(Read(kSource).width(), 8) << "a refused re-creation keeps the surface";
}

TEST_F(PresentationTest, A24BitFrameIsLoadedUprightAndScaledByNearestNeighbour) {
  // Width 5: 15 bytes of pixels and one of padding a row.
  Bgr24Frame frame(5, 3);
  frame.FillDistinct();
  MakeSurfaces(5, 3, 10, 6);
  const RECT s{0, 0, 5, 3};
  const RECT d{0, 0, 10, 6};
  ASSERT_EQ(library.LoadFrame(hwnd, frame.bytes.data(), 0, kQelDDrawPixelsRgb24, &s, kSource), 0);
  ASSERT_EQ(library.ScaleSurface(&s, &d, kSource, kView), 0);

  const Surface source = Read(kSource);
  const Surface view = Read(kView);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(source.Pixel(x, y), Bgr24Frame::Colour(x, y)) << x << "," << y;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(view.Pixel(x, y), Bgr24Frame::Colour(x / 2, y / 2)) << x << "," << y;
}

TEST_F(PresentationTest, ScalingIntoPartOfTheViewLeavesTheRestAndIsCutToTheSurface) {
  Bgr24Frame frame(4, 4);
  frame.FillDistinct();
  MakeSurfaces(4, 4, 8, 8);
  const RECT s{0, 0, 4, 4};
  ASSERT_EQ(library.LoadFrame(hwnd, frame.bytes.data(), 0, kQelDDrawPixelsRgb24, &s, kSource), 0);
  const RECT all{0, 0, 8, 8};
  ASSERT_EQ(library.FillRect(hwnd, 0, 0, 255, &all, kView), 0);

  // Half off the right and bottom edges: the visible quarter shows the top-left
  // of the picture at its own scale, one to one.
  const RECT d{4, 4, 8 + 4, 8 + 4};
  ASSERT_EQ(library.ScaleSurface(&s, &d, kSource, kView), 0);
  const Surface view = Read(kView);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 4 && y >= 4;
      const std::uint32_t want = inside ? Bgr24Frame::Colour((x - 4) / 2, (y - 4) / 2) : 0x0000FFu;
      EXPECT_EQ(view.Pixel(x, y), want) << x << "," << y;
    }
  }
}

TEST_F(PresentationTest, AYuy2FrameIsReadTopDownWithItsColours) {
  // Two rows of two pairs: white | black over red | a dark grey.
  Yuy2Frame frame(4, 2);
  frame.SetPair(0, 0, 235, 128, 128);
  frame.SetPair(2, 0, 16, 128, 128);
  frame.SetPair(0, 1, 81, 90, 240);
  frame.SetPair(2, 1, 60, 128, 128);
  MakeSurfaces(4, 2, 4, 2, kQelDDrawFormatYuy2);
  const RECT s{0, 0, 4, 2};
  ASSERT_EQ(library.LoadFrame(hwnd, frame.bytes.data(), 0, kQelDDrawPixelsYuy2, &s, kSource), 0);
  ASSERT_EQ(library.ScaleSurface(&s, &s, kSource, kView), 0);
  const Surface view = Read(kView);
  EXPECT_EQ(view.Pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(view.Pixel(1, 0), 0xFFFFFFu);
  EXPECT_EQ(view.Pixel(3, 0), 0x000000u);
  const std::uint32_t red = view.Pixel(1, 1);
  EXPECT_GE((red >> 16) & 0xFF, 250u);
  EXPECT_LE((red >> 8) & 0xFF, 5u);
  EXPECT_LE(red & 0xFF, 5u);
  // Y 60 at no colour: (60 - 16) x 255 / 219 = 51.2.
  EXPECT_EQ(view.Pixel(2, 1), 0x333333u);
}

TEST_F(PresentationTest, AnyFrameMayGoIntoAnySurfaceFormat) {
  // The view re-creates surfaces on size changes only, so a frame that turns
  // from 24-bit to YUY2 at the same size still reaches a surface made for 24-bit.
  Yuy2Frame frame(2, 1);
  frame.SetPair(0, 0, 235, 128, 128);
  MakeSurfaces(2, 1, 2, 1, kQelDDrawFormatRgb24);
  const RECT s{0, 0, 2, 1};
  ASSERT_EQ(library.LoadFrame(hwnd, frame.bytes.data(), 0, kQelDDrawPixelsYuy2, &s, kSource), 0);
  EXPECT_EQ(Read(kSource).Pixel(1, 0), 0xFFFFFFu);
}

TEST_F(PresentationTest, RefusedLoadsAndScalesChangeNoPixel) {
  Bgr24Frame frame(6, 4);
  frame.FillDistinct();
  MakeSurfaces(5, 3, 10, 6);
  const RECT sAll{0, 0, 5, 3}, vAll{0, 0, 10, 6};
  ASSERT_EQ(library.FillRect(hwnd, 10, 20, 30, &sAll, kSource), 0);
  ASSERT_EQ(library.FillRect(hwnd, 40, 50, 60, &vAll, kView), 0);
  const RECT good{0, 0, 5, 3};
  const RECT wider{0, 0, 6, 3}, taller{0, 0, 5, 4}, left{-1, 0, 4, 3}, empty{2, 2, 2, 3}, flipped{0, 3, 5, 0};
  const std::uint8_t* px = frame.bytes.data();
  const platform::HWND other = reinterpret_cast<platform::HWND>(0x4321);

  const std::vector<std::pair<const char*, std::function<std::int32_t()>>> refused = {
      {"load: null pixels", [&] { return library.LoadFrame(hwnd, nullptr, 0, 1, &good, kSource); }},
      {"load: null rect", [&] { return library.LoadFrame(hwnd, px, 0, 1, nullptr, kSource); }},
      {"load: third argument not 0", [&] { return library.LoadFrame(hwnd, px, 1, 1, &good, kSource); }},
      {"load: pixel code 0", [&] { return library.LoadFrame(hwnd, px, 0, 0, &good, kSource); }},
      {"load: pixel code 2", [&] { return library.LoadFrame(hwnd, px, 0, 2, &good, kSource); }},
      {"load: unknown surface", [&] { return library.LoadFrame(hwnd, px, 0, 1, &good, 99); }},
      {"load: wider than the surface", [&] { return library.LoadFrame(hwnd, px, 0, 1, &wider, kSource); }},
      {"load: taller than the surface", [&] { return library.LoadFrame(hwnd, px, 0, 1, &taller, kSource); }},
      {"load: left of the surface", [&] { return library.LoadFrame(hwnd, px, 0, 1, &left, kSource); }},
      {"load: empty", [&] { return library.LoadFrame(hwnd, px, 0, 1, &empty, kSource); }},
      {"load: upside down", [&] { return library.LoadFrame(hwnd, px, 0, 1, &flipped, kSource); }},
      {"load: another window", [&] { return library.LoadFrame(other, px, 0, 1, &good, kSource); }},
      {"scale: null source", [&] { return library.ScaleSurface(nullptr, &vAll, kSource, kView); }},
      {"scale: null destination", [&] { return library.ScaleSurface(&good, nullptr, kSource, kView); }},
      {"scale: unknown source", [&] { return library.ScaleSurface(&good, &vAll, 99, kView); }},
      {"scale: unknown view", [&] { return library.ScaleSurface(&good, &vAll, kSource, 99); }},
      {"scale: source off its surface", [&] { return library.ScaleSurface(&wider, &vAll, kSource, kView); }},
      {"scale: empty destination", [&] { return library.ScaleSurface(&good, &empty, kSource, kView); }},
      {"scale: flipped destination", [&] { return library.ScaleSurface(&good, &flipped, kSource, kView); }},
  };
  for (const auto& [name, call] : refused) EXPECT_LT(call(), 0) << name;

  const Surface source = Read(kSource);
  const Surface view = Read(kView);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) ASSERT_EQ(source.Pixel(x, y), 0x0A141Eu) << x << "," << y;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(view.Pixel(x, y), 0x28323Cu) << x << "," << y;
}

TEST_F(PresentationTest, FillOutlineAndLineDrawInTheirColoursAndClip) {
  MakeSurfaces(4, 4, 12, 10);
  // COLORREF is 0x00BBGGRR: 0x0000FF is red, 0xFF0000 blue.
  const RECT box{2, 2, 8, 7};
  ASSERT_EQ(library.FrameRect(hwnd, &box, 1, 0x0000FF, kView), 0);
  const RECT marker{3, 3, 5, 5};
  ASSERT_EQ(library.FillRect(hwnd, 128, 128, 128, &marker, kView), 0);
  ASSERT_EQ(library.DrawLine(hwnd, 0, 9, 6, 9, 1, 0xFF0000, kView), 0);
  // Half off the surface: what lies on it is drawn.
  const RECT hanging{10, -3, 15, 2};
  ASSERT_EQ(library.FillRect(hwnd, 0, 255, 0, &hanging, kView), 0);

  const Surface v = Read(kView);
  auto at = [&](int x, int y) { return v.Pixel(x, y); };
  // The one-pixel frame covers columns 2..7 and rows 2..6: right and bottom excluded.
  for (int x = 2; x < 8; ++x) {
    EXPECT_EQ(at(x, 2), 0xFF0000u) << x;
    EXPECT_EQ(at(x, 6), 0xFF0000u) << x;
  }
  for (int y = 2; y < 7; ++y) {
    EXPECT_EQ(at(2, y), 0xFF0000u) << y;
    EXPECT_EQ(at(7, y), 0xFF0000u) << y;
  }
  EXPECT_EQ(at(8, 4), 0u);
  EXPECT_EQ(at(4, 7), 0u);
  EXPECT_EQ(at(6, 5), 0u) << "the inside of a frame stays";
  EXPECT_EQ(at(3, 3), 0x808080u);
  EXPECT_EQ(at(4, 4), 0x808080u);
  EXPECT_EQ(at(5, 5), 0u);
  for (int x = 0; x < 6; ++x) EXPECT_EQ(at(x, 9), 0x0000FFu) << x;
  EXPECT_EQ(at(6, 9), 0u) << "the end point is left out";
  EXPECT_EQ(at(10, 0), 0x00FF00u);
  EXPECT_EQ(at(11, 1), 0x00FF00u);
  EXPECT_EQ(at(11, 2), 0u);
}

TEST_F(PresentationTest, WiderOutlinesAndLinesAreNestedAndParallelOnePixelOnes) {
  MakeSurfaces(4, 4, 12, 12);
  const RECT box{1, 1, 11, 11};
  ASSERT_EQ(library.FrameRect(hwnd, &box, 2, 0xFFFFFF, kView), 0);
  ASSERT_EQ(library.DrawLine(hwnd, 5, 3, 5, 9, 3, 0x00FF00, kView), 0);  // vertical: spread across x
  const Surface v = Read(kView);
  EXPECT_EQ(v.Pixel(1, 5), 0xFFFFFFu);
  EXPECT_EQ(v.Pixel(2, 5), 0xFFFFFFu);
  EXPECT_EQ(v.Pixel(3, 5), 0u);
  EXPECT_EQ(v.Pixel(10, 10), 0xFFFFFFu);
  EXPECT_EQ(v.Pixel(9, 9), 0xFFFFFFu);
  EXPECT_EQ(v.Pixel(8, 8), 0u);
  for (int x : {4, 5, 6}) EXPECT_EQ(v.Pixel(x, 4), 0x00FF00u) << x;
  EXPECT_EQ(v.Pixel(7, 4), 0u);
  EXPECT_EQ(v.Pixel(3, 4), 0u);
}

TEST_F(PresentationTest, AnOutlineFarLargerThanTheSurfaceCostsNoMoreAndLeavesItsInside) {
  MakeSurfaces(4, 4, 12, 12);
  // Inside: (-10, -10, 10, 10), so only the last two rows and columns are border.
  const RECT huge{-1000000, -1000000, 1000000, 1000000};
  ASSERT_EQ(library.FrameRect(hwnd, &huge, 999990, 0x00FF00, kView), 0);
  const Surface v = Read(kView);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(v.Pixel(x, y), (x < 10 && y < 10) ? 0u : 0x00FF00u) << x << "," << y;
}

TEST_F(PresentationTest, DrawingRefusesBadArguments) {
  MakeSurfaces(4, 4, 8, 8);
  const RECT r{1, 1, 5, 5}, empty{3, 3, 3, 6};
  const platform::HWND other = reinterpret_cast<platform::HWND>(0x4321);
  const std::vector<std::pair<const char*, std::function<std::int32_t()>>> refused = {
      {"fill: null rect", [&] { return library.FillRect(hwnd, 1, 2, 3, nullptr, kView); }},
      {"fill: red 256", [&] { return library.FillRect(hwnd, 256, 0, 0, &r, kView); }},
      {"fill: blue -1", [&] { return library.FillRect(hwnd, 0, 0, -1, &r, kView); }},
      {"fill: empty", [&] { return library.FillRect(hwnd, 1, 2, 3, &empty, kView); }},
      {"fill: unknown surface", [&] { return library.FillRect(hwnd, 1, 2, 3, &r, 99); }},
      {"fill: another window", [&] { return library.FillRect(other, 1, 2, 3, &r, kView); }},
      {"frame: null rect", [&] { return library.FrameRect(hwnd, nullptr, 1, 0xFF, kView); }},
      {"frame: width 0", [&] { return library.FrameRect(hwnd, &r, 0, 0xFF, kView); }},
      {"frame: empty", [&] { return library.FrameRect(hwnd, &empty, 1, 0xFF, kView); }},
      {"frame: unknown surface", [&] { return library.FrameRect(hwnd, &r, 1, 0xFF, 99); }},
      {"line: width -1", [&] { return library.DrawLine(hwnd, 0, 0, 4, 4, -1, 0xFF, kView); }},
      {"line: width 65", [&] { return library.DrawLine(hwnd, 0, 0, 4, 4, 65, 0xFF, kView); }},
      {"line: unknown surface", [&] { return library.DrawLine(hwnd, 0, 0, 4, 4, 1, 0xFF, 99); }},
      {"line: another window", [&] { return library.DrawLine(other, 0, 0, 4, 4, 1, 0xFF, kView); }},
  };
  for (const auto& [name, call] : refused) EXPECT_LT(call(), 0) << name;
  const Surface v = Read(kView);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(v.Pixel(x, y), 0u) << x << "," << y;
}

TEST_F(PresentationTest, ShowingRefusesWhatItCannotShowAndAWindowThatIsGone) {
  MakeSurfaces(4, 4, 8, 8);
  const RECT r{0, 0, 8, 8}, outside{0, 0, 9, 8}, empty{1, 1, 1, 1};
  EXPECT_LT(library.ShowSurface(reinterpret_cast<platform::HWND>(0x4321), &r, &r, kView), 0);
  EXPECT_LT(library.ShowSurface(hwnd, nullptr, &r, kView), 0);
  EXPECT_LT(library.ShowSurface(hwnd, &r, nullptr, kView), 0);
  EXPECT_LT(library.ShowSurface(hwnd, &r, &r, 99), 0);
  EXPECT_LT(library.ShowSurface(hwnd, &r, &outside, kView), 0);
  EXPECT_LT(library.ShowSurface(hwnd, &empty, &r, kView), 0);
  EXPECT_EQ(library.ShowSurface(hwnd, &r, &r, kView), 0);
  window.DestroyWindow();
  EXPECT_LT(library.ShowSurface(hwnd, &r, &r, kView), 0);
}

}  // namespace
}  // namespace prestest
