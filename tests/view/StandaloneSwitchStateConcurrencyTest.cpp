// The standalone pull view draws a switched camera's first frame on the
// host's thread that asks for the switch. That drawing reads what the
// window thread changes while the user works the view: the overlay switch
// of the view's menu, and the PTZ gesture under way.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ptz/PtzCodes.h"
#include "resources/ResourceIds.h"
#include "tests/support/ViewHost.h"

using platform::POINT;

class StandaloneSwitchStateConcurrencyTest : public rztest::ViewHost {
 protected:
  rztest::FrameSource source;

  CRZDialog* ShowStandalone() {
    video.CreateDiag(2, 0);
    video.RegCallbackClass(&source);
    video.SetInfo(5, 1, 0, nullptr, nullptr);
    CRZDialog* view = Show(2, 0, RZ_Rect{0, 0, 320, 240});
    if (view != nullptr) video.SetPtzIOEnable(true);
    return view;
  }

  // Camera switches on a host thread, each one drawing, while the window
  // thread does window(i) and a repaint tick, 100 times.
  template <typename Window>
  void SwitchWhile(Window window) {
    std::atomic<bool> stop{false};
    std::thread host([&] {
      for (int i = 1; !stop; ++i) {
        video.SetInfo(8, i % 4, 0, nullptr, nullptr);
        // Each switch moves the manual clock on by its wait; paced, so that
        // the window thread's pump is not flooded with the timer's ticks.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
    for (int i = 0; i < 100; ++i) {
      window(i);
      Tick();
    }
    stop = true;
    host.join();
    desktop.PumpUntilIdle();
  }
};

TEST_F(StandaloneSwitchStateConcurrencyTest, ClicksAndTheOverlayMenuInTheWindowWhileASwitchDraws) {
  CRZDialog* view = ShowStandalone();
  ASSERT_NE(view, nullptr);
  const POINT at = desktop.ScreenPoint(view, 100, 100);
  SwitchWhile([&](int) {
    desktop.Click(at);
    desktop.ChooseInNextMenu(ID_SHOW_ALL);
    desktop.Click(at, platform::MouseButton::Right);
  });
}

TEST_F(StandaloneSwitchStateConcurrencyTest, PtzDragInTheWindowWhileASwitchDraws) {
  CRZDialog* view = ShowStandalone();
  ASSERT_NE(view, nullptr);
  video.SetPtzCamProperty(RZ_PTZ_DOME_DATA{1, 1, kCapsRandomMove, 1, 1, 1, 1, 1, 0, 0});
  video.SetPtzCamera(1);
  desktop.PumpUntilIdle();
  SwitchWhile([&](int i) {
    desktop.Press(desktop.ScreenPoint(view, 60, 60));
    desktop.MovePointer(desktop.ScreenPoint(view, 70 + 5 * (i % 20), 65 + 3 * (i % 20)));
    desktop.Release(desktop.ScreenPoint(view, 70 + 5 * (i % 20), 65 + 3 * (i % 20)));
  });
}
