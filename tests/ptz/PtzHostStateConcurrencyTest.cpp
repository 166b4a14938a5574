// The PTZ state a host sets from its own threads (the dome's capabilities,
// preset and auto-run lists, the camera kind, the camera switch) while the
// view's window thread paints the panel, runs its timer and follows the
// user's pointer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ptz/CPTZPanelDlg.h"
#include "ptz/PtzCodes.h"
#include "tests/support/ViewHost.h"

using platform::POINT;

class PtzHostStateConcurrencyTest : public rztest::ViewHost {
 protected:
  static constexpr int kCamera = 1;

  CRZDialog* ShowPtz(unsigned long kind) {
    CRZDialog* view = Show(0, kCamera, RZ_Rect{0, 0, 320, 240});
    if (view == nullptr) return nullptr;
    video.SetPtzCamera(kind);
    desktop.PumpUntilIdle();
    rztest::TheHostLog().Take();
    return view;
  }

  // host(i) over and over on a thread of its own while the window thread
  // does window(i) and a repaint tick, kTicks times.
  static constexpr int kTicks = 60;
  template <typename Host, typename Window>
  void WhileHostRuns(Host host, Window window) {
    std::atomic<bool> stop{false};
    std::thread t([&] {
      for (int i = 0; !stop; ++i) {
        host(i);
        // Paced, so that the window thread's pump comes to rest between ticks.
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
    });
    for (int i = 0; i < kTicks; ++i) {
      window(i);
      Tick();
    }
    stop = true;
    t.join();
    desktop.PumpUntilIdle();
  }
};

TEST_F(PtzHostStateConcurrencyTest, DomeCapabilitiesFromAHostThreadWhileThePanelPaints) {
  CRZDialog* view = ShowPtz(1);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->panel && view->panel->IsWindowVisible());
  const RZ_PTZ_DOME_DATA all{1, 1, 6, 1, 1, 1, 1, 1, 0, 0};
  const RZ_PTZ_DOME_DATA none{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  WhileHostRuns([&](int i) { video.SetPtzCamProperty(i % 2 ? all : none); }, [](int) {});
}

TEST_F(PtzHostStateConcurrencyTest, PresetAndAutoRunListsFromAHostThreadWhileTheFunctionMenuOpens) {
  CRZDialog* view = ShowPtz(1);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->panel && view->panel->IsWindowVisible());
  char names[8][64] = {"A", "B", "C", "D", "E", "F", "G", "H"};
  const POINT onPanel = desktop.ScreenPoint(view->panel.get(), 70, 70);
  WhileHostRuns(
      [&](int i) {
        video.SendPreset(1 + i % 8, names);
        video.SendAuto(1 + i % 4, names);
      },
      [&](int) {
        desktop.OnNextMenu([](const platform::ShownMenu&) { return 0u; });
        desktop.Click(onPanel, platform::MouseButton::Right);
      });
  EXPECT_FALSE(desktop.Menus().empty());
}

TEST_F(PtzHostStateConcurrencyTest, CameraKindFromAHostThreadWhileTheTimerHidesThePanel) {
  CRZDialog* view = ShowPtz(1);
  ASSERT_NE(view, nullptr);
  const unsigned long kinds[] = {1, 2, 1, 3};
  WhileHostRuns([&](int i) { video.SetPtzCamera(kinds[i % 4]); },
                // Past the panel's idle time now and then, so that the timer looks at it.
                [&](int i) { if (i % 10 == 0) desktop.Advance(3100); });
}

TEST_F(PtzHostStateConcurrencyTest, CameraSwitchFromAHostThreadWhileTheUserDragsTheCamera) {
  CRZDialog* view = ShowPtz(1);
  ASSERT_NE(view, nullptr);
  // Both cameras in random-move mode: the drag sends speed vectors, and the
  // switch stops the one running.
  video.SetPtzCamProperty(RZ_PTZ_DOME_DATA{1, 1, kCapsRandomMove, 1, 1, 1, 1, 1, 0, 0});
  const POINT start = desktop.ScreenPoint(view, 60, 60);
  WhileHostRuns([&](int i) { video.SetInfo(8, kCamera + i % 2, 0, nullptr, nullptr); },
                [&](int i) {
                  desktop.Press(start);
                  desktop.MovePointer(desktop.ScreenPoint(view, 60 + 5 * (i % 20), 60 + 3 * (i % 20)));
                  desktop.Release(desktop.ScreenPoint(view, 60 + 5 * (i % 20), 60 + 3 * (i % 20)));
                });
}

// The host's own window goes (taking the view's window and its panel with
// it) and the view is shown again in a new one, while a host thread keeps
// passing the dome's capabilities and the camera kind.
TEST_F(PtzHostStateConcurrencyTest, DomeAndKindFromAHostThreadWhileTheViewsWindowIsRemade) {
  CRZDialog* view = ShowPtz(1);
  ASSERT_NE(view, nullptr);
  const RZ_PTZ_DOME_DATA dome{1, 1, 6, 1, 1, 1, 1, 1, 0, 0};
  WhileHostRuns(
      [&](int i) {
        video.SetPtzCamProperty(dome);
        video.SetPtzCamera(1 + i % 2);
      },
      [&](int) {
        host.DestroyWindow();
        desktop.PumpUntilIdle();
        ASSERT_TRUE(host.CreateEx(0, "Window", "host", platform::WS_POPUP | platform::WS_VISIBLE,
                                  platform::RECT{0, 0, 800, 600}, nullptr, 0));
        ASSERT_NE(video.ShowDialog(host.m_hWnd, RZ_Rect{0, 0, 320, 240}), nullptr);
        desktop.PumpUntilIdle();
      });
}
