#pragma once
// A host for camera-feed tests: a desktop with a manual clock, the host's
// window, one live view of the module (through its public classes, as
// rzhost has it), a stepped clock for the camera threads, a data folder of
// its own (no sets over the picture) and a folder for clips.
//
// RunTo moves the platform clock on in the demo's steps and, after each,
// waits for the camera threads to hand over what was due, so every run
// shows the same pictures at the same times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/source/CameraFeed.h"
#include "host/source/SteppedClock.h"
#include "interface/RZ_EXPORT_DLL.h"
#include "platform/testing/Desktop.h"
#include "platform/ui/CWnd.h"
#include "tests/host/Clips.h"
#include "tests/support/DataFolder.h"
#include "tests/support/TempFolder.h"

namespace rztest {

class FeedHost : public ::testing::Test {
 protected:
  static constexpr platform::COLORREF kLostColor = 0x00301E14;
  static constexpr platform::DWORD kStepMs = 10;

  platform::Desktop desktop{800, 600};
  DataFolder data;
  TempFolder clips;
  platform::CWnd host;
  RZ_VIDEO video;
  SteppedClock clock;
  platform::HWND view = nullptr;
  RZ_Rect viewRect{10, 10, 240, 180};
  platform::DWORD origin = 0;  // the platform clock when the camera clock was 0
  std::int64_t start = 0;      // the camera clock when the feed started

  std::int64_t Clock() const { return static_cast<std::int64_t>(desktop.Now() - origin); }

  void SetUp() override {
    ASSERT_TRUE(host.CreateEx(0, "Window", "host", platform::WS_POPUP | platform::WS_VISIBLE,
                              platform::RECT{0, 0, 800, 600}, nullptr, 0));
    RZ_CamEntry cams[4] = {};
    for (int i = 0; i < 4; ++i) {
      cams[i].index = i;
      std::snprintf(cams[i].name, sizeof cams[i].name, "Camera %d", i + 1);
    }
    RZ_Init init = {};
    init.camCount = 4;
    init.cameraEntries = cams;
    video.Init(&init);
    desktop.SetAutoPump(false);
    origin = desktop.Now();
  }

  void TearDown() override {
    video.CloseDialog();
    host.DestroyWindow();
  }

  // The view of camera 0 drawing through GDI, the picture stretched over
  // its whole client area, lost video in kLostColor; pulling from `slot`
  // when given.
  void ShowView(FrameSlot* slot = nullptr) {
    video.CreateDiag(0, 0);
    if (slot != nullptr) {
      ASSERT_TRUE(video.RegCallbackClass(slot));
      video.SetInfo(RZ_INFO_PULL_FRAMES, 1, 0, nullptr, nullptr);
    }
    video.SetInfo(RZ_INFO_KEEP_ASPECT, 0, 0, nullptr, nullptr);
    video.SetInfo(RZ_INFO_BACK_COLOR, 0, 0, reinterpret_cast<void*>(std::uintptr_t{kLostColor}), nullptr);
    video.SetInfo(RZ_INFO_SELECT_CAMERA, 0, 0, nullptr, nullptr);
    view = video.ShowDialog(host.m_hWnd, viewRect);
    ASSERT_NE(view, nullptr);
    video.EnableDirectDraw(false);
    desktop.PumpUntilIdle();
  }

  FeedOptions Options(const std::string& address) const {
    FeedOptions o;
    o.address = address;
    o.timeout = std::chrono::seconds(2);
    return o;
  }

  // Opens the feed, starts its thread and lets it hand over its first
  // picture.
  void Start(CameraFeed& feed) {
    ASSERT_TRUE(feed.Open()) << feed.error();
    start = Clock();
    feed.Start(view);
    clock.WaitForCameras();
    desktop.PumpUntilIdle();
  }

  // The clocks to `ms` after the feed's start.
  void RunTo(std::int64_t ms) {
    while (Clock() - start < ms) {
      const std::int64_t left = ms - (Clock() - start);
      desktop.Advance(static_cast<platform::DWORD>(std::min<std::int64_t>(kStepMs, left)));
      clock.Set(Clock());
      clock.WaitForCameras();
      desktop.PumpUntilIdle();
    }
  }

  platform::Surface Shown() const { return desktop.CaptureClient(platform::CWnd::FromHandle(view)); }
  // Every pixel of the view in the lost-video colour.
  bool ShowsLoss() const {
    const platform::Surface s = Shown();
    for (int y = 0; y < s.height(); ++y) {
      for (int x = 0; x < s.width(); ++x) {
        if (s.Pixel(x, y) != platform::XrgbFromColorref(kLostColor)) return false;
      }
    }
    return !s.empty();
  }

  // Compares the view with the generator's `picture`, which it should show
  // stretched over its client area: client pixel x shows source column
  // (2x + 1) * width / (2 * client width), the one under its centre, and
  // rows likewise. With flat > 0 only pixels whose source lies inside an
  // area of one colour that wide count, since conversions and chroma
  // subsampling change colours at edges. Returns how many pixels were
  // compared; a colour off by more than `tolerance` fails.
  int ExpectShows(const RgbPictures& pictures, int picture, int tolerance, int flat) const {
    const platform::Surface s = Shown();
    EXPECT_EQ(s.width(), viewRect.width);
    EXPECT_EQ(s.height(), viewRect.height);
    int compared = 0;
    int wrong = 0;

    for (int y = 0; y < s.height(); ++y) {
      const int sy = static_cast<int>((2LL * y + 1) * pictures.height / (2LL * s.height()));
      for (int x = 0; x < s.width(); ++x) {
        const int sx = static_cast<int>((2LL * x + 1) * pictures.width / (2LL * s.width()));
        if (flat > 0 && !pictures.FlatAround(picture, sx, sy, flat)) continue;
        ++compared;
        const std::uint8_t* want = pictures.At(picture, sx, sy);
        const std::uint32_t got = s.Pixel(x, y);
        const int r = static_cast<int>((got >> 16) & 0xFF);
        const int g = static_cast<int>((got >> 8) & 0xFF);
        const int b = static_cast<int>(got & 0xFF);
        if (std::abs(r - want[0]) > tolerance || std::abs(g - want[1]) > tolerance ||
            std::abs(b - want[2]) > tolerance) {
          if (++wrong <= 5) {
            ADD_FAILURE() << "client pixel " << x << "," << y << " (source " << sx << "," << sy << " of picture "
                          << picture << ") shows " << r << "," << g << "," << b << ", the picture has "
                          << int{want[0]} << "," << int{want[1]} << "," << int{want[2]};
          }
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "of " << compared << " pixels compared";

    return compared;
  }
};

}  // namespace rztest
