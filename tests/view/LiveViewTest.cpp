// The live view as a host and a person see it: frames pushed or pulled,
// drawn scaled with bars, the sets over them, markers following the IO
// states, the lost-video picture, camera switches.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/api/Vfw.h"
#include "platform/api/WinBase.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/base/Library.h"
#include "platform/ui/CDialog.h"
#include "resources/ModuleResources.h"
#include "resources/ResourceIds.h"
#include "tests/support/ViewHost.h"
#include "platform/testing/TestSwitches.h"

using platform::COLORREF;
using platform::RECT;
using rztest::Frame;
using rztest::TheHostLog;

namespace {

constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGrey = 0x808080;
constexpr COLORREF kCyan = 0xFFFF00;

RZ_Set MakeSet(int left, int top, int right, int bottom, int module, int pin) {
  RZ_Set s;
  s.Clear();
  s.rect = RZ_SetRect{top, bottom, left, right};
  s.module = module;
  s.pin = pin;
  return s;
}

void SetOutput(int module, int pin, int state) {
  std::int32_t states[16] = {};
  states[pin] = state;
  RZ_Module m{0, 16, nullptr, states, nullptr, nullptr};
  RZ_VIDEO().SetIOStatus(module, &m);
}

}  // namespace

struct DisplayCase {
  int w, h, cw, ch;
  bool keep;
  RECT expected;
};

TEST(DisplayRectTest, KeepsTheAspectWithBars) {
  const DisplayCase cases[] = {
      {640, 240, 400, 300, true, {0, 0, 400, 300}},   // field height counts double: fit = 300
      {640, 480, 400, 400, true, {0, 50, 400, 350}},  // bars above and below
      {640, 480, 400, 200, true, {67, 0, 333, 200}},  // sw = trunc(266.67) = 266
      {720, 288, 720, 576, true, {0, 0, 720, 576}},
      {704, 240, 704, 600, true, {0, 60, 704, 540}},
      {640, 480, 400, 200, false, {0, 0, 400, 200}},
      {0, 0, 400, 200, true, {0, 0, 400, 200}},       // no picture size: the whole area
  };
  for (const DisplayCase& c : cases) {
    RECT r = CRZDialog::ComputeDisplayRect(c.w, c.h, c.cw, c.ch, c.ch, c.keep);
    EXPECT_EQ(r.left, c.expected.left) << c.w << "x" << c.h << " in " << c.cw << "x" << c.ch;
    EXPECT_EQ(r.top, c.expected.top) << c.w << "x" << c.h << " in " << c.cw << "x" << c.ch;
    EXPECT_EQ(r.right, c.expected.right) << c.w << "x" << c.h << " in " << c.cw << "x" << c.ch;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.w << "x" << c.h << " in " << c.cw << "x" << c.ch;
  }
}

class LiveViewTest : public rztest::ViewHost {};

TEST_F(LiveViewTest, PushedFrameIsDrawnWithBarsInTheBackColour) {
  CRZDialog* view = Show(0, 1, RZ_Rect{10, 20, 400, 400});
  ASSERT_NE(view, nullptr);
  video.SetInfo(11, 0, 0, reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x123456)), nullptr);
  Frame f = rztest::SolidRgbFrame(640, 480, 0x00FF00);
  Send(f);
  EXPECT_FALSE(view->videoLost);
  Tick();
  EXPECT_EQ(Pixel(view, 200, 200), 0x00FF00u);
  EXPECT_EQ(Pixel(view, 200, 49), 0x123456u) << "bar above";
  EXPECT_EQ(Pixel(view, 200, 50), 0x00FF00u);
  EXPECT_EQ(Pixel(view, 200, 349), 0x00FF00u);
  EXPECT_EQ(Pixel(view, 200, 350), 0x123456u) << "bar below";
  // The view sits where the host put it.
  RECT r;
  view->GetWindowRect(&r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right - r.left, 400);
}

TEST_F(LiveViewTest, BeforeAnyFrameTheBackgroundAndTheSetsAreShown) {
  CRZDialog* view = Show(0, 2, RZ_Rect{0, 0, 640, 480});
  ASSERT_NE(view, nullptr);
  RZ_Set set = MakeSet(0, 0, 320, 240, 0, 3);
  video.SetViewData(2, kCyan, 1, &set);
  view->showSets = true;
  video.SetInfo(11, 0, 0, reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x202020)), nullptr);
  Tick();
  EXPECT_TRUE(view->videoLost);
  EXPECT_EQ(Pixel(view, 320, 240), 0x202020u);
  // Outline along the client edges, marker at (3, 3, 13, 13).
  EXPECT_EQ(Pixel(view, 0, 100), kCyan);
  EXPECT_EQ(Pixel(view, 639, 100), kCyan);
  EXPECT_EQ(Pixel(view, 100, 479), kCyan);
  EXPECT_EQ(Pixel(view, 3, 3), kGrey);
  EXPECT_EQ(Pixel(view, 12, 12), kGrey);
  EXPECT_EQ(Pixel(view, 13, 13), 0x202020u);
}

// The menu's Show all reaches the view as WM_COMMAND, as from any menu.
TEST_F(LiveViewTest, ShowAllCommandSwitchesTheOverlay) {
  CRZDialog* view = Show(0, 2, RZ_Rect{0, 0, 640, 480});
  ASSERT_NE(view, nullptr);
  RZ_Set set = MakeSet(0, 0, 320, 240, 0, 3);
  video.SetViewData(2, kCyan, 1, &set);
  view->clickStyleNormal = false;
  Tick();
  ASSERT_NE(Pixel(view, 0, 100), kCyan);
  const struct {
    bool shown;
    bool clickStyleNormal;  // switching on leaves the style, switching off makes it normal
  } steps[] = {{true, false}, {false, true}, {true, true}};
  for (const auto& step : steps) {
    view->SendMessage(platform::WM_COMMAND, 19073 /* ID_SHOW_ALL */, 0);
    Tick();
    EXPECT_EQ(view->showSets, step.shown);
    EXPECT_EQ(view->clickStyleNormal, step.clickStyleNormal) << "overlay " << step.shown;
    EXPECT_EQ(Pixel(view, 0, 100) == kCyan, step.shown) << "outline on the left edge";
    EXPECT_EQ(Pixel(view, 3, 3) == kGrey, step.shown) << "marker";
  }
}

TEST_F(LiveViewTest, SetsFollowThePictureAndMarkersFollowTheOutputs) {
  CRZDialog* view = Show(0, 0, RZ_Rect{0, 0, 400, 400});
  ASSERT_NE(view, nullptr);
  view->showSets = true;
  RZ_Set sets[3] = {MakeSet(0, 0, 160, 120, 0, 3), MakeSet(200, 40, 300, 100, 0, 3), MakeSet(160, 150, 250, 200, 9, 3)};
  video.SetViewData(0, kCyan, 3, sets);
  Frame f = rztest::SolidRgbFrame(640, 480, 0x000000);
  Send(f);
  Tick();
  // d = (0, 50, 400, 350): the first set is outlined at (0, 50, 200, 200).
  EXPECT_EQ(Pixel(view, 100, 50), kCyan);
  EXPECT_EQ(Pixel(view, 199, 100), kCyan);
  EXPECT_EQ(Pixel(view, 100, 199), kCyan);
  EXPECT_EQ(Pixel(view, 100, 200), 0u);
  EXPECT_EQ(Pixel(view, 5, 55), kGrey);

  const struct {
    int state;
    COLORREF marker;
  } states[] = {{1, kRed}, {0, kGrey}, {2, kGrey}, {-1, kGrey}, {1, kRed}};
  for (const auto& s : states) {
    SetOutput(0, 3, s.state);
    Tick();
    EXPECT_EQ(Pixel(view, 5, 55), s.marker) << "state " << s.state;
    EXPECT_EQ(Pixel(view, 255, 105), s.marker) << "second set on the same pin, state " << s.state;
    EXPECT_EQ(Pixel(view, 205, 241), kGrey) << "module 9 is no module";
  }
}

TEST_F(LiveViewTest, SinglePrecisionFactorMovesAnEdgeByOnePixel) {
  CRZDialog* view = Show(0, 0, RZ_Rect{0, 0, 333, 240});
  ASSERT_NE(view, nullptr);
  view->showSets = true;
  video.SetInfo(12, 0, 0, nullptr, nullptr);  // whole client area
  RZ_Set set = MakeSet(0, 0, 320, 240, 0, 0);
  video.SetViewData(0, kCyan, 1, &set);
  Frame f = rztest::SolidRgbFrame(320, 240, 0x000000);
  Send(f);
  Tick();
  // fx held as 1.0406249761581421: right edge 320 lands on 332, so the
  // outline's right column is 331.
  EXPECT_EQ(Pixel(view, 331, 100), kCyan);
  EXPECT_EQ(Pixel(view, 332, 100), 0u);
}

TEST_F(LiveViewTest, VideoLostShowsTheBackgroundUntilTheNextFrame) {
  CRZDialog* view = Show(0, 0, RZ_Rect{0, 0, 320, 240});
  ASSERT_NE(view, nullptr);
  Frame f = rztest::SolidRgbFrame(320, 240, 0x00FF00);
  Send(f);
  Tick();
  EXPECT_EQ(Pixel(view, 10, 10), 0x00FF00u);
  video.VideoLost();
  desktop.PumpUntilIdle();  // the paint it posted
  EXPECT_EQ(Pixel(view, 10, 10), 0u);
  Send(f);
  Tick();
  EXPECT_EQ(Pixel(view, 10, 10), 0x00FF00u);
}

TEST_F(LiveViewTest, Yuy2FrameColours) {
  CRZDialog* view = Show(0, 0, RZ_Rect{0, 0, 320, 240});
  ASSERT_NE(view, nullptr);
  // Limited-range BT.601: Y 235 with neutral chroma is white, Y 16 black;
  // Y 81, U 90, V 240 is red.
  const struct {
    std::uint8_t y, u, v;
    COLORREF expected;
  } cases[] = {{235, 128, 128, 0xFFFFFF}, {16, 128, 128, 0x000000}, {81, 90, 240, 0x0000FF}};
  for (const auto& c : cases) {
    Frame f = rztest::SolidYuy2Frame(320, 240, c.y, c.u, c.v);
    Send(f);
    Tick();
    COLORREF got = Pixel(view, 100, 100);
    for (int shift : {0, 8, 16}) {
      int a = (got >> shift) & 0xFF, b = (c.expected >> shift) & 0xFF;
      EXPECT_NEAR(a, b, 2) << "channel " << shift << " of y " << int(c.y);
    }
  }
  EXPECT_EQ(view->frameHeader->biCompression, platform::FOURCC_YUY2) << "the stored header is marked YUY2";
}

// Where the system cannot draw YUY2 the view draws its own conversion: it
// must show what the platform's YUY2 stretch shows, bit for bit, at odd
// widths (the last pixel's half of a macropixel) and at the clamps.
TEST(Yuy2ConversionTest, DrawsAsThePlatformDrawsTheYuy2Frame) {
  platform::HDRAWDIB hdd = platform::DrawDibOpen();
  ASSERT_NE(hdd, nullptr);
  for (int width : {1, 7, 64}) {
    const int height = 5;
    platform::BITMAPINFOHEADER yuy2{};
    yuy2.biSize = sizeof yuy2;
    yuy2.biWidth = width;
    yuy2.biHeight = height;
    yuy2.biPlanes = 1;
    yuy2.biBitCount = 16;
    yuy2.biCompression = platform::FOURCC_YUY2;
    // Every byte value turns up in each of Y, U and V, extremes included;
    // the buffer ends where the rows end.
    std::vector<std::uint8_t> in(CRZDialog::FrameBytes(yuy2));
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<std::uint8_t>(i * 37 + (i >> 8) * 101);
    platform::BITMAPINFOHEADER rgb = yuy2;
    rgb.biBitCount = 24;
    rgb.biCompression = platform::BI_RGB;
    std::vector<std::uint8_t> out(CRZDialog::FrameBytes(rgb), 0xA5);
    CRZDialog::ConvertYuy2Frame(yuy2, in.data(), out.data());

    platform::CDC a, b;
    a.CreateCompatibleDC(nullptr);
    b.CreateCompatibleDC(nullptr);
    platform::CBitmap bitmapA, bitmapB;
    bitmapA.CreateCompatibleBitmap(&a, width, height);
    bitmapB.CreateCompatibleBitmap(&b, width, height);
    a.SelectObject(&bitmapA);
    b.SelectObject(&bitmapB);
    ASSERT_TRUE(platform::DrawDibDraw(hdd, a.GetSafeHdc(), 0, 0, width, height, &yuy2, in.data(), 0, 0, width,
                                      height, 0));
    ASSERT_TRUE(platform::DrawDibDraw(hdd, b.GetSafeHdc(), 0, 0, width, height, &rgb, out.data(), 0, 0, width,
                                      height, 0));
    int bad = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (a.GetPixel(x, y) != b.GetPixel(x, y) && bad++ < 5) {
          ADD_FAILURE() << width << " wide, at " << x << "," << y << ": " << std::hex << b.GetPixel(x, y)
                        << " for " << a.GetPixel(x, y);
        }
      }
    }
    EXPECT_EQ(bad, 0) << width << " wide";
  }
  platform::DrawDibClose(hdd);
}

TEST_F(LiveViewTest, DigitalZoomShowsTheZoomWindowOfTheFrame) {
  CRZDialog* view = Show(0, 0, RZ_Rect{0, 0, 640, 480});
  ASSERT_NE(view, nullptr);
  video.SetPtzCamera(2);  // digital PTZ
  double zoom[4] = {0.25, 0.75, 0.25, 0.75};
  video.SetInfo(4, 4, 0, zoom, nullptr);
  // Quarter stripes: the zoomed source (160, 120, 480, 360) holds only the
  // inner two columns of stripes.
  Frame f = rztest::MakeRgbFrame(640, 480, [](int x, int) -> COLORREF {
    return x < 160 ? 0x0000FF : x < 320 ? 0x00FF00 : x < 480 ? 0xFF0000 : 0xFFFFFF;
  });
  Send(f);
  Tick();
  EXPECT_EQ(Pixel(view, 0, 240), 0x00FF00u);
  EXPECT_EQ(Pixel(view, 319, 240), 0x00FF00u);
  EXPECT_EQ(Pixel(view, 320, 240), 0xFF0000u);
  EXPECT_EQ(Pixel(view, 639, 240), 0xFF0000u);
  double back[4] = {};
  video.SetInfo(3, 4, 0, back, nullptr);
  EXPECT_EQ(std::memcmp(back, zoom, sizeof zoom), 0);
  double untouched[4] = {9, 9, 9, 9};
  video.SetInfo(3, 3, 0, untouched, nullptr);
  EXPECT_EQ(untouched[0], 9);
}

TEST_F(LiveViewTest, PullModeFetchesInOrderAndGetFrameFailureIsLostVideo) {
  rztest::FrameSource source;
  video.CreateDiag(0, 3);
  EXPECT_TRUE(video.RegCallbackClass(&source));
  video.SetInfo(5, 1, 0, nullptr, nullptr);
  CRZDialog* view = Show(0, 3, RZ_Rect{0, 0, 320, 240});
  ASSERT_NE(view, nullptr);
  TheHostLog().Take();
  Tick();
  EXPECT_EQ(TheHostLog().Take(), (std::vector<std::string>{"LockFrame 3", "GetFrame 3", "UnlockFrame 3"}));
  EXPECT_EQ(Pixel(view, 100, 100), 0x00FF00u);
  // Pushed frames are ignored in pull mode.
  Frame blue = rztest::SolidRgbFrame(320, 240, 0xFF0000);
  Send(blue);
  EXPECT_FALSE(view->frameBuffer);

  source.give = false;
  Tick();
  EXPECT_EQ(TheHostLog().Take(), (std::vector<std::string>{"LockFrame 3", "GetFrame 3", "UnlockFrame 3"}));
  EXPECT_TRUE(view->videoLost);
  EXPECT_EQ(Pixel(view, 100, 100), 0u);

  // No frame available: nothing is fetched and nothing drawn.
  source.give = true;
  source.available = false;
  Tick();
  EXPECT_EQ(TheHostLog().Take(), (std::vector<std::string>{"LockFrame 3"}));
  EXPECT_EQ(Pixel(view, 100, 100), 0u);
}

TEST_F(LiveViewTest, CameraSwitchInPushModeAsksTheHostAndMarksTheVideoLost) {
  CRZDialog* view = Show(0, 0, RZ_Rect{0, 0, 320, 240});
  ASSERT_NE(view, nullptr);
  Frame f = rztest::SolidRgbFrame(320, 240, 0x00FF00);
  Send(f);
  ASSERT_FALSE(view->videoLost);
  theApp.settings.cameras[2].enable = false;
  view->ptzIOEnable = true;
  video.SetInfo(8, 2, 0, nullptr, nullptr);
  EXPECT_EQ(TheHostLog().Take(), (std::vector<std::string>{"switch 2 null"}));
  EXPECT_EQ(view->cameraIndex, 2);
  EXPECT_TRUE(view->videoLost);
  EXPECT_FALSE(view->ptzIOEnable) << "taken from the camera's record";
  EXPECT_EQ(view->cameraSetting.load(), &theApp.settings.cameras[2]);
  // A number beyond the store binds no record.
  video.SetInfo(8, 200, 0, nullptr, nullptr);
  EXPECT_EQ(view->cameraSetting.load(), nullptr);
  EXPECT_EQ(view->cameraIndex, 200);
  Tick();  // draws without a record
}

TEST_F(LiveViewTest, StandalonePullSwitchDrawsOnTheCallingThread) {
  rztest::FrameSource source;
  video.CreateDiag(2, 0);
  video.RegCallbackClass(&source);
  video.SetInfo(5, 1, 0, nullptr, nullptr);
  CRZDialog* view = Show(2, 0, RZ_Rect{0, 0, 320, 240});
  ASSERT_NE(view, nullptr);
  source.frame = rztest::SolidRgbFrame(320, 240, 0xFF00FF);
  TheHostLog().Take();
  const platform::DWORD before = platform::GetTickCount();
  std::thread hostThread([&] { video.SetInfo(8, 1, 0, nullptr, nullptr); });
  hostThread.join();
  EXPECT_GE(platform::GetTickCount() - before, 200u) << "waits 200 ms first";
  EXPECT_EQ(TheHostLog().Take(), (std::vector<std::string>{"LockFrame 1", "GetFrame 1", "UnlockFrame 1"}));
  EXPECT_EQ(view->cameraIndex, 1);
  EXPECT_EQ(Pixel(view, 50, 50), 0xFF00FFu) << "drawn at once, before any paint";
}

namespace {

std::function<void(int)> switchHook;
void OnSwitchHook(void*, int camera) {
  if (switchHook) switchHook(camera);
}

// Runs `call` on a thread of the host's and waits up to five seconds for it:
// whether it came back while the caller was still waiting.
bool ReturnsWhileWaitedFor(std::thread& thread, const std::function<void()>& call) {
  auto done = std::make_shared<std::atomic<bool>>(false);
  thread = std::thread([call, done] {
    call();
    *done = true;
  });
  for (int i = 0; i < 500 && !*done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return *done;
}

}  // namespace

// A camera switch ends in the host's code. A host whose callback waits for
// its own threads calling into the module gets them back, and the views
// keep their frames meanwhile; the switching view is closed only after the
// switch.
class CameraSwitchConcurrencyTest : public rztest::ViewHost {};

TEST_F(CameraSwitchConcurrencyTest, HostCodeInTheSwitchMayWaitForItsThreadsCallingIn) {
  CRZDialog* view = Show(0, 0, RZ_Rect{0, 0, 320, 240});
  ASSERT_NE(view, nullptr);
  RZ_VIDEO other;
  other.Init(nullptr);
  other.CreateDiag(0, 1);
  CRZDialog* otherView =
      dynamic_cast<CRZDialog*>(platform::CWnd::FromHandle(other.ShowDialog(host.m_hWnd, RZ_Rect{400, 0, 320, 240})));
  ASSERT_NE(otherView, nullptr);
  Frame f = rztest::SolidRgbFrame(320, 240, 0x00FF00);
  RZ_Set set = MakeSet(0, 0, 100, 100, 0, 1);
  struct Reentry {
    const char* name;
    std::function<void()> call;
  };
  const Reentry calls[] = {
      {"VideoLost", [&] { video.VideoLost(); }},
      {"SetViewData", [&] { video.SetViewData(2, kCyan, 1, &set); }},
      {"SendVideo to another view", [&] { other.SendVideo(&f.header, f.bits.data()); }},
      {"CreateDiag and CloseDialog of another object",
       [&] {
         RZ_VIDEO third;
         third.Init(nullptr);
         third.CreateDiag(0, 3);
         third.CloseDialog();
       }},
  };
  video.RegCallback(OnSwitchHook, rztest::OnCommand);
  for (const Reentry& r : calls) {
    SCOPED_TRACE(r.name);
    std::thread thread;
    bool returned = false;
    switchHook = [&](int) { returned = ReturnsWhileWaitedFor(thread, r.call); };
    video.SetInfo(8, 2, 0, nullptr, nullptr);
    thread.join();
    EXPECT_TRUE(returned);
  }
  EXPECT_FALSE(otherView->videoLost) << "the other view took its frame";

  // Closed on the window thread while a host thread switches: the close
  // returns at once, the view outlives the switch and goes on the window's
  // thread after it. Closed from the callback itself: it goes as the switch
  // ends.
  std::atomic<bool> inSwitch{false}, release{false};
  switchHook = [&](int) {
    inSwitch = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    view->videoLost = true;  // the view is still there to be used
  };
  const platform::HWND switching = view->m_hWnd;
  std::thread hostThread([&] { video.SetInfo(8, 1, 0, nullptr, nullptr); });
  while (!inSwitch) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  video.CloseDialog();
  EXPECT_TRUE(platform::IsWindow(switching)) << "closed under the running switch";
  release = true;
  hostThread.join();
  desktop.PumpUntilIdle();
  EXPECT_FALSE(platform::IsWindow(switching));
  switchHook = nullptr;
  view = Show(0, 0, RZ_Rect{0, 0, 320, 240});
  ASSERT_NE(view, nullptr);
  const platform::HWND window = view->m_hWnd;
  switchHook = [&](int) { video.CloseDialog(); };
  video.SetInfo(8, 2, 0, nullptr, nullptr);
  EXPECT_FALSE(platform::IsWindow(window));
  switchHook = nullptr;
  other.CloseDialog();
}

TEST_F(LiveViewTest, StandaloneViewBindsItsOwnCameraFromTheFile) {
  data.WriteSettings("[Camera3]\nEnable=1\nColor=255\nSetCount=1\nSet0_Rect=10,10,100,100\n");
  CRZDialog* view = Show(2, 3, RZ_Rect{0, 0, 320, 240});
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->cameraSetting.load(), &theApp.settings.cameras[3]);
  EXPECT_EQ(theApp.settings.cameras[3].color, 255u);
  EXPECT_TRUE(view->ptzIOEnable);
  // SetInfo 6 reloads it after a save.
  data.WriteSettings("[Camera3]\nEnable=0\nColor=65280\nSetCount=0\n");
  video.SetInfo(6, 0, 0, nullptr, nullptr);
  EXPECT_EQ(theApp.settings.cameras[3].color, 65280u);
}

TEST_F(LiveViewTest, HideShowResizeAndReparent) {
  CRZDialog* view = Show(0, 0, RZ_Rect{0, 0, 320, 240});
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->IsWindowVisible());
  video.HideDialog(false);
  EXPECT_FALSE(view->IsWindowVisible());
  video.HideDialog(true);
  EXPECT_TRUE(view->IsWindowVisible());
  video.ChangeViewSize(RZ_Rect{5, 6, 239, 400});
  desktop.PumpUntilIdle();
  EXPECT_EQ(view->clientRect.right, 239);
  EXPECT_EQ(view->clientRect.bottom, 400);
  EXPECT_FALSE(view->panelAllowed);
  video.ChangeViewSize(RZ_Rect{5, 6, 240, 180});
  EXPECT_TRUE(view->panelAllowed);
  EXPECT_DOUBLE_EQ(view->scaleX, 0.75);

  platform::CWnd other;
  ASSERT_TRUE(other.CreateEx(0, "Window", "other", platform::WS_POPUP | platform::WS_VISIBLE,
                             RECT{0, 0, 300, 300}, nullptr, 0));
  video.SetInfo(7, 0, 0, other.m_hWnd, nullptr);
  EXPECT_EQ(view->GetParent(), &other);
  video.CloseDialog();
  other.DestroyWindow();
}

TEST_F(LiveViewTest, RepaintTimerRunsOnlyWhileVisible) {
  CRZDialog* view = Show(0, 0, RZ_Rect{0, 0, 320, 240});
  ASSERT_NE(view, nullptr);
  Frame green = rztest::SolidRgbFrame(320, 240, 0x00FF00);
  Send(green);
  Tick();
  EXPECT_EQ(Pixel(view, 10, 10), 0x00FF00u);
  // Storing a frame does not repaint; the next tick does.
  Frame blue = rztest::SolidRgbFrame(320, 240, 0xFF0000);
  Send(blue);
  desktop.PumpUntilIdle();
  EXPECT_EQ(Pixel(view, 10, 10), 0x00FF00u);
  Tick();
  EXPECT_EQ(Pixel(view, 10, 10), 0xFF0000u);
}

// The GDI path draws the picture straight into the window except where
// the overlay goes, which it composes off-screen: every pixel of the
// picture must still come out as the presentation path draws the same frame
// and overlay. (Over the bars the two differ: the presentation path draws
// its overlay on the picture's surface only.)
TEST_F(LiveViewTest, PresentationPathShowsTheSamePictureAndOverlay) {
  struct Case {
    const char* what;
    std::vector<RZ_Set> sets;
    bool rubberBand;
  };
  std::vector<RZ_Set> full;
  for (int i = 0; i < 32; ++i) full.push_back(MakeSet(i * 9, i * 7, i * 9 + 40 + i, i * 7 + 30, 0, i % 4));
  const Case cases[] = {
      {"two sets, one output active", {MakeSet(10, 10, 150, 120, 0, 1), MakeSet(170, 100, 310, 230, 0, 2)}, false},
      {"overlapping sets and one past the view's edges",
       {MakeSet(20, 20, 200, 200, 0, 1), MakeSet(100, 100, 250, 150, 0, 2), MakeSet(-50, -40, 400, 300, 0, 1)},
       false},
      {"empty and inverted sets", {MakeSet(50, 50, 50, 120, 0, 1), MakeSet(200, 200, 150, 150, 0, 1)}, false},
      {"every slot in use", full, false},
      {"a set being drawn", {MakeSet(10, 10, 150, 120, 0, 1)}, true},
  };
  SetOutput(0, 1, 1);
  Frame f = rztest::MakeRgbFrame(640, 480, [](int x, int y) -> COLORREF {
    return static_cast<COLORREF>(((x * 255 / 640) & 0xFF) | (((y * 255 / 480) & 0xFF) << 8) | 0x400000);
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::Surface pictures[2];
    for (int path = 0; path < 2; ++path) {
      CRZDialog* view = Show(0, 0, RZ_Rect{0, 0, 400, 400}, path == 1);
      ASSERT_NE(view, nullptr);
      ASSERT_EQ(view->ddraw != nullptr, true) << "the presentation library is beside the module";
      EXPECT_EQ(view->useDirectDraw.load(), path == 1);
      view->showSets = true;
      view->drawingSet = c.rubberBand;
      view->dragStart = platform::POINT{300, 380};
      view->dragEnd = platform::POINT{120, 40};
      video.SetViewData(0, kCyan, static_cast<int>(c.sets.size()), const_cast<RZ_Set*>(c.sets.data()));
      video.SetInfo(11, 0, 0, reinterpret_cast<void*>(std::uintptr_t{0x102030}), nullptr);
      Send(f);
      Tick();
      pictures[path] = desktop.CaptureClient(view);
      view->drawingSet = false;
      video.CloseDialog();
    }
    ASSERT_EQ(pictures[0].width(), 400);
    ASSERT_EQ(pictures[1].width(), 400);
    int differing = 0;
    for (int y = 50; y < 350; ++y) {  // the picture: (0, 50, 400, 350)
      for (int x = 0; x < 400; ++x) {
        if (pictures[0].Pixel(x, y) != pictures[1].Pixel(x, y) && differing++ < 5)
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << pictures[0].Pixel(x, y)
                        << " through GDI, " << pictures[1].Pixel(x, y) << " through the presentation library";
      }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(pictures[1].Pixel(200, 20), 0x302010u) << "bar in the back colour";
  }
}

// While the mouse drives a PTZ camera its feedback is drawn over the
// picture on every paint, on the bars too.
TEST_F(LiveViewTest, PtzFeedbackIsDrawnOverThePictureAndTheBars) {
  CRZDialog* view = Show(0, 0, RZ_Rect{0, 0, 400, 400});
  ASSERT_NE(view, nullptr);
  video.SetInfo(11, 0, 0, reinterpret_cast<void*>(std::uintptr_t{0x123456}), nullptr);
  view->ptzCamera = true;
  view->ptzIOEnable = true;
  view->ctrlType = PTZ_MODE_CENTER;
  view->centerRect = RECT{100, 20, 300, 200};  // from the bar above into the picture
  Frame f = rztest::SolidRgbFrame(640, 480, 0x00FF00);
  Send(f);
  Tick();
  const COLORREF feedback = kFeedbackColor;
  EXPECT_EQ(Pixel(view, 150, 20), feedback) << "top edge, on the bar";
  EXPECT_EQ(Pixel(view, 100, 120), feedback) << "left edge, on the picture";
  EXPECT_EQ(Pixel(view, 299, 120), feedback) << "right edge";
  EXPECT_EQ(Pixel(view, 200, 120), 0x00FF00u) << "inside: the picture";
  EXPECT_EQ(Pixel(view, 200, 30), 0x123456u) << "inside: the bar";
  view->centerRect = RECT{0, 0, 0, 0};
  Tick();
  EXPECT_EQ(Pixel(view, 100, 120), 0x00FF00u) << "gone with the next paint";
}

// A paint draws what is invalid, not the whole view: uncovering part of a
// view brings the latest frame there only, and the rest follows with the
// next tick, which invalidates everything.
TEST_F(LiveViewTest, APaintDrawsOnlyTheInvalidPart) {
  CRZDialog* view = Show(0, 0, RZ_Rect{0, 0, 320, 240});
  ASSERT_NE(view, nullptr);
  view->showSets = true;
  RZ_Set set = MakeSet(0, 0, 160, 120, 0, 0);  // its outline crosses the invalid part
  video.SetViewData(0, kCyan, 1, &set);
  Frame first = rztest::SolidRgbFrame(320, 240, 0x00FF00);
  Send(first);
  Tick();
  ASSERT_EQ(Pixel(view, 100, 100), 0x00FF00u);
  Frame second = rztest::SolidRgbFrame(320, 240, 0x0000FF);
  Send(second);
  const RECT part{100, 100, 200, 150};
  platform::InvalidateRect(view->m_hWnd, &part, platform::FALSE);
  desktop.PumpUntilIdle();
  EXPECT_EQ(Pixel(view, 150, 130), 0x0000FFu) << "inside the invalid part";
  EXPECT_EQ(Pixel(view, 159, 110), kCyan) << "the outline, inside the invalid part";
  EXPECT_EQ(Pixel(view, 50, 50), 0x00FF00u) << "outside it: the picture before";
  EXPECT_EQ(Pixel(view, 250, 200), 0x00FF00u);
  Tick();
  EXPECT_EQ(Pixel(view, 50, 50), 0x0000FFu);
}

TEST_F(LiveViewTest, PresentationSurfacesFollowFrameAndWindowSizes) {
  CRZDialog* view = Show(0, 0, RZ_Rect{0, 0, 320, 240}, true);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->useDirectDraw);
  Tick();  // no stored frame: nothing to draw, no surface made
  EXPECT_EQ(view->sourceSurfaceSize.cx, -1);
  Frame a = rztest::SolidRgbFrame(640, 480, 0x00FF00);
  Send(a);
  Tick();
  EXPECT_EQ(view->sourceSurfaceSize.cx, 640);
  EXPECT_EQ(view->viewSurfaceSize.cx, 320);
  EXPECT_EQ(Pixel(view, 160, 120), 0x00FF00u);
  Frame b = rztest::SolidYuy2Frame(352, 240, 235, 128, 128);
  Send(b);
  Tick();
  EXPECT_EQ(view->sourceSurfaceSize.cx, 352);
  EXPECT_EQ(view->viewSurfaceSize.cx, 320);
  EXPECT_NEAR(static_cast<int>(Pixel(view, 160, 120) & 0xFF), 255, 2);
  video.ChangeViewSize(RZ_Rect{0, 0, 400, 300});
  Tick();
  EXPECT_EQ(view->viewSurfaceSize.cx, 400);
  EXPECT_EQ(view->sourceSurfaceSize.cx, 352);
  // The digital zoom window has no effect on this path.
  video.SetPtzCamera(2);
  double zoom[4] = {0.25, 0.75, 0.25, 0.75};
  video.SetInfo(4, 4, 0, zoom, nullptr);
  Frame stripes = rztest::MakeRgbFrame(640, 480, [](int x, int) -> COLORREF { return x < 320 ? 0x0000FF : 0xFF0000; });
  Send(stripes);
  Tick();
  EXPECT_EQ(Pixel(view, 5, 150), 0x0000FFu);
  EXPECT_EQ(Pixel(view, 395, 150), 0xFF0000u);
}

TEST_F(LiveViewTest, WithoutThePresentationLibraryTheViewDrawsThroughGdi) {
  platform::SetLibraryLoadBlocked("QelDDrawV2.dll", true);
  CRZDialog* view = Show(0, 0, RZ_Rect{0, 0, 320, 240}, true);
  platform::SetLibraryLoadBlocked("QelDDrawV2.dll", false);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->ddraw, nullptr);
  video.EnableDirectDraw(true);  // asks for a path that is not there
  Frame f = rztest::SolidRgbFrame(320, 240, 0x00FF00);
  Send(f);
  Tick();
  EXPECT_EQ(Pixel(view, 100, 100), 0x00FF00u);
}

TEST_F(LiveViewTest, AViewWhoseWindowWentWithTheHostsCanBeShownAgain) {
  CRZDialog* view = Show(0, 0, RZ_Rect{20, 30, 320, 240}, true);
  ASSERT_NE(view, nullptr);
  Frame f = rztest::SolidRgbFrame(320, 240, 0x00FF00);
  Send(f);
  Tick();
  host.DestroyWindow();
  EXPECT_FALSE(view->acceptFrames);
  EXPECT_EQ(view->language, nullptr);
  ASSERT_TRUE(host.CreateEx(0, "Window", "host", platform::WS_POPUP | platform::WS_VISIBLE,
                            RECT{0, 0, 800, 600}, nullptr, 0));
  platform::HWND again = video.ShowDialog(host.m_hWnd, RZ_Rect{20, 30, 320, 240});
  ASSERT_NE(again, nullptr);
  desktop.PumpUntilIdle();
  EXPECT_NE(view->language, nullptr) << "a fresh catalogue, not the released one";
  EXPECT_TRUE(view->acceptFrames);
  RECT r;
  view->GetWindowRect(&r);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.right - r.left, 320) << "the host's rectangle, not the template's";
  Send(f);
  Tick();
  EXPECT_EQ(Pixel(view, 100, 100), 0x00FF00u);
}

// A host rectangle of the template's own size moves the window without
// resizing it: the view's rectangles must still be its client area, not the
// host's rectangle in the parent's coordinates.
TEST_F(LiveViewTest, AViewShownAtTheTemplatesSizeDrawsFromItsOwnOrigin) {
  platform::CDialog measure;
  ASSERT_TRUE(measure.Create(IDD_RZ_VIEW, &host, ModuleResources::Handle()));
  RECT t;
  measure.GetClientRect(&t);
  measure.DestroyWindow();
  for (RZ_Rect rect : {RZ_Rect{30, 40, t.right, t.bottom}, RZ_Rect{0, 0, t.right, t.bottom},
                       RZ_Rect{30, 40, t.right - 1, t.bottom}}) {
    SCOPED_TRACE(testing::Message() << rect.width << "x" << rect.height << " at " << rect.x << ", " << rect.y);
    CRZDialog* view = Show(0, 0, rect);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->clientRect, (RECT{0, 0, rect.width, rect.height}));
    RZ_Set set = MakeSet(0, 0, 320, 240, 0, 3);
    video.SetViewData(0, kCyan, 1, &set);
    view->showSets = true;
    Tick();
    EXPECT_EQ(Pixel(view, 3, 3), kGrey) << "the marker at the view's corner";
    EXPECT_EQ(Pixel(view, 0, 100), kCyan) << "the outline along the left edge";
    video.SetInfo(11, 0, 0, reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x123456)), nullptr);
    Frame f = rztest::SolidRgbFrame(640, 480, 0x00FF00);
    Send(f);
    Tick();
    EXPECT_EQ(Pixel(view, 10, rect.height / 2), 0x123456u) << "the bar left of the picture";
    EXPECT_EQ(Pixel(view, rect.width / 2, rect.height / 2), 0x00FF00u);
    // Moved by the host without a change of size, by either call.
    video.ChangeViewSize(RZ_Rect{rect.x + 50, rect.y + 20, rect.width, rect.height});
    EXPECT_EQ(view->viewRect, (RECT{0, 0, rect.width, rect.height}));
    video.ShowDialog(host.m_hWnd, RZ_Rect{rect.x + 5, rect.y + 5, rect.width, rect.height});
    EXPECT_EQ(view->viewRect, (RECT{0, 0, rect.width, rect.height}));
    video.CloseDialog();
  }
}

// The window's end refuses frames for its own reasons; shown again, the view
// takes them as the host last asked, before or after the window went.
TEST_F(LiveViewTest, AViewShownAgainKeepsTheHostsChoiceOfTakingFrames) {
  struct Case {
    const char* name;
    int before, after;  // SetInfo type 10 values, -1 for none
    bool takes;
  };
  const Case cases[] = {
      {"refused before the window went", 1, -1, false},
      {"refused while it was gone", -1, 1, false},
      {"refused, then taken again while it was gone", 1, 0, true},
      {"never refused", -1, -1, true},
  };
  Frame f = rztest::SolidRgbFrame(320, 240, 0x00FF00);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRZDialog* view = Show(0, 0, RZ_Rect{0, 0, 320, 240});
    ASSERT_NE(view, nullptr);
    if (c.before >= 0) video.SetInfo(10, c.before, 0, nullptr, nullptr);
    host.DestroyWindow();
    EXPECT_FALSE(view->acceptFrames);
    if (c.after >= 0) video.SetInfo(10, c.after, 0, nullptr, nullptr);
    ASSERT_TRUE(host.CreateEx(0, "Window", "host", platform::WS_POPUP | platform::WS_VISIBLE,
                              RECT{0, 0, 800, 600}, nullptr, 0));
    ASSERT_NE(video.ShowDialog(host.m_hWnd, RZ_Rect{0, 0, 320, 240}), nullptr);
    desktop.PumpUntilIdle();
    EXPECT_EQ(view->acceptFrames, c.takes);
    Send(f);
    Tick();
    EXPECT_EQ(Pixel(view, 100, 100) == 0x00FF00u, c.takes);
    video.CloseDialog();
  }
}

// The repaint timer leaves untouched bars as they are; whatever changes
// beside the picture must still reach the screen by the next period.
TEST_F(LiveViewTest, BarsFollowTheColourAndThePictureFromPeriodToPeriod) {
  CRZDialog* view = Show(0, 1, RZ_Rect{0, 0, 400, 400});
  ASSERT_NE(view, nullptr);
  auto colour = [&](platform::COLORREF c) {
    video.SetInfo(11, 0, 0, reinterpret_cast<void*>(static_cast<std::uintptr_t>(c)), nullptr);
  };
  colour(0x123456);
  Frame square = rztest::SolidRgbFrame(640, 480, 0x00FF00);
  Frame wide = rztest::SolidRgbFrame(1280, 720, 0x0000FF);
  Send(square);
  Tick();
  Tick();
  EXPECT_EQ(Pixel(view, 200, 40), 0x123456u);
  EXPECT_EQ(Pixel(view, 200, 60), 0x00FF00u);
  colour(0x654321);
  Tick();
  EXPECT_EQ(Pixel(view, 200, 40), 0x654321u) << "the bar in the new colour";
  EXPECT_EQ(Pixel(view, 200, 360), 0x654321u);
  // A wider picture leaves a wider bar: where the old picture was is bar now.
  Send(wide);
  Tick();
  EXPECT_EQ(Pixel(view, 200, 60), 0x654321u);
  EXPECT_EQ(Pixel(view, 200, 200), 0x0000FFu);
  Send(square);
  Tick();
  EXPECT_EQ(Pixel(view, 200, 60), 0x00FF00u);
  EXPECT_EQ(Pixel(view, 200, 40), 0x654321u);
}
