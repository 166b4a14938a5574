// A camera switch the host makes on one of its own threads while the user
// works the view on the window thread, and PTZ state the host passes from
// its threads around it. Whatever the window thread takes after the switch,
// each start ends on the camera it went to, and the panel follows every
// later change of the camera's kind.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ptz/CPTZPanelDlg.h"
#include "ptz/PtzCodes.h"
#include "tests/support/ViewHost.h"

using platform::POINT;
using rztest::TheHostLog;

namespace {

std::string Command(int camera, int code, int value) {
  return "command 0,-1,-1," + std::to_string(camera) + " " + std::to_string(code) + " " + std::to_string(value);
}

std::vector<std::string> Commands() {
  std::vector<std::string> sent;
  for (const std::string& s : TheHostLog().Take()) {
    if (s.rfind("command", 0) == 0) sent.push_back(s);
  }
  return sent;
}

template <typename F>
void OnHostThread(F f) {
  std::thread t(f);
  t.join();
}

}  // namespace

class PtzHostThreadSwitchTest : public rztest::ViewHost {
 protected:
  CRZDialog* ShowPtz() {
    CRZDialog* view = Show(0, 1, RZ_Rect{0, 0, 320, 240});
    if (view == nullptr) return nullptr;
    for (int i = 0; i < 4; ++i) theApp.settings.cameras[i].enable = true;
    video.SetPtzIOEnable(true);
    video.SetPtzCamera(1);
    video.SetPtzCamProperty(RZ_PTZ_DOME_DATA{1, 1, 1, 1, 1, 1, 1, 1, 0, 0});
    video.SetInfo(8, 1, 0, nullptr, nullptr);
    desktop.PumpUntilIdle();
    TheHostLog().Take();
    return view;
  }
  void TearDown() override {
    for (int i = 0; i < 4; ++i) theApp.ptzCtrlType[i] = kDefaultCtrlType;
    ViewHost::TearDown();
  }
};

// Zoom held on camera 1; the host switches to camera 2 on its thread, and
// then something more happens before the window thread takes its messages.
TEST_F(PtzHostThreadSwitchTest, HeldZoomEndsOnTheCameraItStartedWhateverFollowsTheSwitch) {
  struct Case {
    const char* what;
    std::function<void()> after;
  };
  const Case cases[] = {
      {"the host says camera 2 is no PTZ camera", [&] { OnHostThread([&] { video.SetPtzCamera(0); }); }},
      {"the host says camera 2 is a digital PTZ camera", [&] { OnHostThread([&] { video.SetPtzCamera(2); }); }},
      {"the host's window goes, with the view's", [&] { host.DestroyWindow(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!host.m_hWnd) {
      ASSERT_TRUE(host.CreateEx(0, "Window", "host", platform::WS_POPUP | platform::WS_VISIBLE,
                                platform::RECT{0, 0, 800, 600}, nullptr, 0));
    }
    CRZDialog* view = ShowPtz();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->panel && view->panel->IsWindowVisible());
    const POINT zoomIn = desktop.ScreenPoint(view->panel.get(), 30, 30);
    desktop.MovePointer(zoomIn);
    desktop.Press(zoomIn);
    ASSERT_EQ(Commands(), (std::vector<std::string>{Command(1, PTZ_ZOOM_IN, 3)}));

    OnHostThread([&] { video.SetInfo(8, 2, 0, nullptr, nullptr); });
    c.after();
    desktop.PumpUntilIdle();
    if (host.m_hWnd) desktop.Release(zoomIn);
    desktop.AdvanceInSteps(1000, CRZDialog::kRepaintPeriodMs);
    EXPECT_EQ(Commands(), (std::vector<std::string>{Command(1, PTZ_STOP_ZOOM_IN, 0)}));
    video.CloseDialog();
    desktop.PumpUntilIdle();
  }
}

// A kind the host passed on its thread to a window that went before taking
// it must not keep the next window from hearing of later kinds.
TEST_F(PtzHostThreadSwitchTest, KindFromAHostThreadReachesTheNextWindowsPanel) {
  CRZDialog* view = ShowPtz();
  ASSERT_NE(view, nullptr);
  OnHostThread([&] { video.SetPtzCamera(0); });
  host.DestroyWindow();  // before the window thread took the change
  desktop.PumpUntilIdle();
  ASSERT_TRUE(host.CreateEx(0, "Window", "host", platform::WS_POPUP | platform::WS_VISIBLE,
                            platform::RECT{0, 0, 800, 600}, nullptr, 0));
  ASSERT_NE(video.ShowDialog(host.m_hWnd, RZ_Rect{0, 0, 320, 240}), nullptr);
  desktop.PumpUntilIdle();
  ASSERT_TRUE(view->panel);
  ASSERT_FALSE(view->panel->IsWindowVisible());

  OnHostThread([&] { video.SetPtzCamera(1); });
  desktop.PumpUntilIdle();
  EXPECT_TRUE(view->panel->IsWindowVisible());
}
