// RZ_VIDEO's host calls: frame storage and its limits, arguments beyond what
// the host is allowed to pass, calls without a view, and the release a
// pending set press always gets.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "tests/support/ViewHost.h"

using rztest::Frame;
using rztest::TheHostLog;

class HostCallsTest : public rztest::ViewHost {
 protected:
  // The view object behind video, before any window exists.
  CRZDialog* MakeView(int mode = 0, int camera = 0) {
    video.CreateDiag(mode, camera);
    video.SetInfo(8, camera, 0, nullptr, nullptr);
    TheHostLog().Take();
    platform::HWND hwnd = video.ShowDialog(host.m_hWnd, RZ_Rect{0, 0, 320, 240});
    video.EnableDirectDraw(false);
    return dynamic_cast<CRZDialog*>(platform::CWnd::FromHandle(hwnd));
  }
};

TEST_F(HostCallsTest, FrameSizeIsPaddedRowsTimesHeightWithinTheLimit) {
  const struct {
    int width, height, bits;
    std::uint64_t bytes;
  } cases[] = {
      {4000, 4000, 24, 48000000},  // exactly the limit
      {4001, 4000, 24, 48016000},  // 12003 bytes a row, padded to 12004
      {3, 2, 24, 24},              // 9 bytes a row, padded to 12
      {640, 480, 24, 921600},
      {5, 1, 16, 12},              // YUY2: 10 bytes a row, padded to 12
      {0, 10, 24, 0},
      {10, -10, 24, 0},
      {2147483647, 2147483647, 24, std::uint64_t{6442450944} * 2147483647},  // no overflow
  };
  for (const auto& c : cases) {
    platform::BITMAPINFOHEADER h{};
    h.biWidth = c.width;
    h.biHeight = c.height;
    h.biBitCount = static_cast<platform::WORD>(c.bits);
    EXPECT_EQ(CRZDialog::FrameBytes(h), c.bytes) << c.width << "x" << c.height;
  }
}

TEST_F(HostCallsTest, StoresReusesAndRefusesFrames) {
  CRZDialog* view = MakeView();
  ASSERT_NE(view, nullptr);
  Frame big = rztest::SolidRgbFrame(4000, 4000, 0x112233);
  Send(big);
  ASSERT_TRUE(view->frameBuffer);
  EXPECT_EQ(view->frameBufferSize, 48000000u);
  EXPECT_FALSE(view->videoLost);

  // One pixel more is dropped and leaves videoLost as it was.
  view->videoLost = true;
  Frame tooBig;
  tooBig.header = big.header;
  tooBig.header.biWidth = 4001;
  tooBig.bits.resize(48016000);
  Send(tooBig);
  EXPECT_TRUE(view->videoLost);
  EXPECT_EQ(view->frameBufferSize, 48000000u);

  // Equal sizes reuse the buffer; another size replaces it.
  Frame a = rztest::SolidRgbFrame(641, 3, 0x010203);
  Send(a);
  const std::uint8_t* first = view->frameBuffer.get();
  EXPECT_EQ(view->frameBufferSize, 1924u * 3);
  Frame b = rztest::SolidRgbFrame(641, 3, 0x040506);
  Send(b);
  EXPECT_EQ(view->frameBuffer.get(), first);
  EXPECT_EQ(std::memcmp(view->frameBuffer.get(), b.bits.data(), b.bits.size()), 0);

  // Sizes of 0 or below, and missing pointers, store nothing.
  Frame empty = a;
  empty.header.biHeight = 0;
  view->videoLost = true;
  Send(empty);
  video.SendVideo(nullptr, a.bits.data());
  video.SendVideo(&a.header, nullptr);
  EXPECT_TRUE(view->videoLost);
  EXPECT_EQ(std::memcmp(view->frameBuffer.get(), b.bits.data(), b.bits.size()), 0);
}

TEST_F(HostCallsTest, OddWidthFramesAreCopiedAndDrawnByTheirPaddedRows) {
  CRZDialog* view = MakeView();
  ASSERT_NE(view, nullptr);
  video.SetInfo(12, 0, 0, nullptr, nullptr);
  // 3 x 2: each column its own colour, bottom row different from top.
  Frame f = rztest::MakeRgbFrame(3, 2, [](int x, int y) -> platform::COLORREF {
    static const platform::COLORREF top[3] = {0x0000FF, 0x00FF00, 0xFF0000};
    return y == 0 ? top[x] : 0xFFFFFF;
  });
  Send(f);
  ASSERT_EQ(view->frameBufferSize, 24u);
  Tick();
  EXPECT_EQ(Pixel(view, 10, 10), 0x0000FFu);
  EXPECT_EQ(Pixel(view, 160, 10), 0x00FF00u);
  EXPECT_EQ(Pixel(view, 310, 10), 0xFF0000u);
  EXPECT_EQ(Pixel(view, 160, 200), 0xFFFFFFu);
}

TEST_F(HostCallsTest, FramesAreIgnoredInPullModeAfterType10AndAfterTheWindowIsGone) {
  CRZDialog* view = MakeView();
  ASSERT_NE(view, nullptr);
  Frame f = rztest::SolidRgbFrame(32, 24, 0x00FF00);
  video.SetInfo(5, 1, 0, nullptr, nullptr);
  Send(f);
  EXPECT_FALSE(view->frameBuffer);
  video.SetInfo(5, 0, 0, nullptr, nullptr);
  video.SetInfo(10, 1, 0, nullptr, nullptr);
  Send(f);
  EXPECT_FALSE(view->frameBuffer);
  video.SetInfo(10, 0, 0, nullptr, nullptr);
  Send(f);
  EXPECT_TRUE(view->frameBuffer);

  // The host destroys its own window: the view's goes with it, frames stop,
  // and CloseDialog still deletes the object.
  host.DestroyWindow();
  EXPECT_FALSE(view->acceptFrames);
  EXPECT_FALSE(view->frameBuffer);
  Send(f);
  EXPECT_FALSE(view->frameBuffer);
  video.CloseDialog();
  video.SetInfo(5, 1, 0, nullptr, nullptr);  // no view: nothing happens
}

TEST_F(HostCallsTest, BusyLocksDropTheFrameWithinTheirOneMillisecond) {
  CRZDialog* view = MakeView();
  ASSERT_NE(view, nullptr);
  Frame f = rztest::SolidRgbFrame(32, 24, 0x00FF00);
  for (platform::Mutex* lock : {&moduleLock, &view->frameLock}) {
    std::atomic<bool> held{false}, done{false};
    std::thread holder([&] {
      lock->Lock(platform::INFINITE);
      held = true;
      while (!done) std::this_thread::yield();
      lock->Release();
    });
    while (!held) std::this_thread::yield();
    Send(f);
    EXPECT_FALSE(view->frameBuffer) << (lock == &moduleLock ? "moduleLock" : "frameLock");
    done = true;
    holder.join();
  }
  Send(f);
  EXPECT_TRUE(view->frameBuffer);
}

TEST_F(HostCallsTest, ArgumentsBeyondTheHostsLimitsAreCutOrIgnored) {
  CRZDialog* view = MakeView(0, 1);
  ASSERT_NE(view, nullptr);
  CameraSetting& record = theApp.settings.cameras[1];

  // SetViewData: 40 sets store 32; below 0 nothing; another camera nothing.
  std::vector<RZ_Set> sets(40);
  for (int i = 0; i < 40; ++i) {
    sets[i].Clear();
    sets[i].pin = i;
  }
  video.SetViewData(1, 0x0000FF, 40, sets.data());
  EXPECT_EQ(record.setCount, 32);
  EXPECT_EQ(record.setList[31].pin, 31);
  EXPECT_EQ(record.color, 0x0000FFu);
  video.SetViewData(1, 0x00FF00, -1, sets.data());
  video.SetViewData(2, 0x00FF00, 1, sets.data());
  video.SetViewData(128, 0x00FF00, 1, sets.data());
  EXPECT_EQ(record.setCount, 32);
  EXPECT_EQ(record.color, 0x0000FFu);
  EXPECT_EQ(theApp.settings.cameras[2].setCount, 0);

  // SendPreset and SendAuto clamp; a negative count stores none.
  std::vector<char[64]> names(300);
  for (int i = 0; i < 300; ++i) std::snprintf(names[i], 64, "name %d", i);
  video.SendPreset(300, names.data());
  EXPECT_EQ(view->domeData.presetCount, 256);
  EXPECT_EQ(view->PresetName(255), "name 255");
  video.SendAuto(70, names.data());
  EXPECT_EQ(view->domeData.autoCount, 64);
  EXPECT_EQ(view->AutoName(63), "name 63");
  EXPECT_EQ(view->AutoName(64), "");
  video.SendPreset(-4, names.data());
  EXPECT_EQ(view->domeData.presetCount, 0);

  // SetIOStatus: counts above 16 copy 16; modules outside 0 to 8 nothing.
  std::int32_t states[20];
  std::uint8_t flags[20];
  for (int i = 0; i < 20; ++i) {
    states[i] = 1;
    flags[i] = 1;
  }
  RZ_Module m{20, 20, states, states, flags, flags};
  video.SetIOStatus(8, &m);
  EXPECT_EQ(theApp.ioModules[8].outputStates[15].load(), 1);
  video.SetIOStatus(9, &m);
  video.SetIOStatus(-1, &m);
  video.SetIOStatus(0, nullptr);

  // SetIOPinName: kinds 0 and 1 inside the table only.
  char name[] = "Gate";
  video.SetIOPinName(1, 8, 15, name);
  EXPECT_EQ(theApp.outputPinNames.Get(8, 15), "Gate");
  video.SetIOPinName(1, 9, 0, name);
  video.SetIOPinName(1, 0, 16, name);
  video.SetIOPinName(2, 0, 0, name);
  EXPECT_EQ(theApp.outputPinNames.Get(0, 0), "");
  EXPECT_EQ(theApp.inputPinNames.Get(0, 0), "");
  theApp.outputPinNames.Set(8, 15, "");
}

TEST_F(HostCallsTest, CallsWithoutAViewDoNothing) {
  rztest::FrameSource source;
  EXPECT_FALSE(video.RegCallbackClass(&source));
  EXPECT_EQ(video.ShowDialog(host.m_hWnd, RZ_Rect{0, 0, 10, 10}), nullptr);
  Frame f = rztest::SolidRgbFrame(8, 8, 0);
  Send(f);
  video.VideoLost();
  video.HideDialog(true);
  video.ChangeViewSize(RZ_Rect{0, 0, 10, 10});
  video.SetViewData(0, 0, 0, nullptr);
  for (int type = -1; type <= 13; ++type) video.SetInfo(type, 4, 0, nullptr, nullptr);
  video.CloseDialog();
  video.CreateDiag(0, 0);
  EXPECT_FALSE(video.RegCallbackClass(nullptr));
  EXPECT_TRUE(video.RegCallbackClass(&source));
  EXPECT_TRUE(TheHostLog().Take().empty());
}

// A real host's windows are made with the system's calls, not with this
// module's classes: the view must open in them and move between them all
// the same.
TEST_F(HostCallsTest, TheViewOpensInAndMovesToWindowsTheClassLayerDoesNotKnow) {
  platform::HWND first = platform::CreateWindowExA(0, "Window", "plain host", platform::WS_POPUP | platform::WS_VISIBLE,
                                                   0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
  platform::HWND second = platform::CreateWindowExA(0, "Window", "other", platform::WS_POPUP | platform::WS_VISIBLE,
                                                    0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(platform::CWnd::FromHandle(first), nullptr);
  video.CreateDiag(0, 0);
  platform::HWND view = video.ShowDialog(first, RZ_Rect{10, 10, 320, 240});
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(platform::GetParent(view), first);
  video.SetInfo(7, 0, 0, second, nullptr);
  EXPECT_EQ(platform::GetParent(view), second);
  // The stand-ins for the host's windows took nothing with them.
  EXPECT_TRUE(platform::IsWindow(first));
  EXPECT_TRUE(platform::IsWindow(second));
  video.CloseDialog();
  platform::DestroyWindow(first);
  platform::DestroyWindow(second);
}

TEST_F(HostCallsTest, SetInfoSettersAndTheSetupViewsAspect) {
  CRZDialog* view = MakeView();
  ASSERT_NE(view, nullptr);
  int context = 0;
  video.SetInfo(0, 0, 0, &context, nullptr);
  EXPECT_EQ(view->hostContext.load(), &context);
  video.SetInfo(12, 0, 0, nullptr, nullptr);
  EXPECT_FALSE(view->keepAspect);
  video.SetInfo(12, 5, 0, nullptr, nullptr);
  EXPECT_TRUE(view->keepAspect);
  video.SetInfo(11, 0, 0, reinterpret_cast<void*>(std::uintptr_t{0x00ABCDEF}), nullptr);
  EXPECT_EQ(view->backColor.load(), 0x00ABCDEFu);
  // A setup view fills its area, for good.
  view->viewMode = CRZDialog::kSetupView;
  platform::RECT r = view->DisplayRect(640, 480, 400, 400);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.bottom, 400);
  video.SetInfo(12, 1, 0, nullptr, nullptr);
  EXPECT_EQ(view->DisplayRect(640, 480, 400, 400).top, 0);
}

TEST_F(HostCallsTest, PendingPressIsReleasedWhenTheViewHidesOrCloses) {
  CRZDialog* view = MakeView(0, 1);
  ASSERT_NE(view, nullptr);
  RZ_Set set;
  set.Clear();
  set.type = 7;
  set.module = 2;
  set.pin = 5;
  video.SetViewData(1, 0xFFFF00, 1, &set);
  auto press = [&] {
    view->selectedSet = &theApp.settings.cameras[1].setList[0];
    view->pressSent = true;
    view->pressedData = RZ_CurData{7, 5, 2, 1};
  };
  press();
  video.HideDialog(false);
  EXPECT_EQ(TheHostLog().Take(), (std::vector<std::string>{"command 7,5,2,1 1 0"}));
  EXPECT_FALSE(view->pressSent);
  video.HideDialog(true);
  press();
  video.CloseDialog();
  EXPECT_EQ(TheHostLog().Take(), (std::vector<std::string>{"command 7,5,2,1 1 0"}));
}
