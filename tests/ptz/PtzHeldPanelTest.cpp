// Movements the user started and that must end however the gesture ends: a
// panel button released over the picture, a wheel zoom that rests during a
// centre-mode drag, a digital zoom held while the host closes the gate, a
// view hidden or closed under a held button or drag. Also what is left of
// the pointer's state once it has gone: the panel's auto-hide, and the
// hover of sets a PTZ camera's picture no longer has. And a camera switch
// the host makes on one of its own threads during a held movement.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ptz/CPTZPanelDlg.h"
#include "ptz/PtzCodes.h"
#include "resources/ResourceIds.h"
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

class PtzHeldPanelTest : public rztest::ViewHost {
 protected:
  static constexpr int kCamera = 1;
  CRZDialog* ShowPtz(int caps) {
    CRZDialog* view = Show(0, kCamera, RZ_Rect{0, 0, 320, 240});
    if (view == nullptr) return nullptr;
    video.SetPtzIOEnable(true);  // the camera's flag, whatever a test before left in it
    video.SetPtzCamera(1);
    video.SetPtzCamProperty(RZ_PTZ_DOME_DATA{1, 1, caps, 1, 1, 1, 1, 1, 0, 0});
    video.SetInfo(8, kCamera, 0, nullptr, nullptr);
    desktop.PumpUntilIdle();
    TheHostLog().Take();
    return view;
  }
  void TearDown() override {
    for (int i = 0; i < 4; ++i) theApp.ptzCtrlType[i] = kDefaultCtrlType;
    ViewHost::TearDown();
  }
};

TEST_F(PtzHeldPanelTest, ButtonReleasedOverThePictureStopsItsMovementInEveryMode) {
  struct Case {
    const char* mode;
    int caps;
    int ctrlType;
  };
  const Case cases[] = {
      {"normal", 1, PTZ_MODE_NORMAL},
      {"random move", 2, PTZ_MODE_RANDOM_MOVE},
      {"centre", 4, PTZ_MODE_CENTER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    CRZDialog* view = ShowPtz(c.caps);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->ctrlType, c.ctrlType);
    ASSERT_TRUE(view->panel && view->panel->IsWindowVisible());
    const POINT zoomIn = desktop.ScreenPoint(view->panel.get(), 30, 30);
    desktop.MovePointer(desktop.ScreenPoint(view, 100, 100));
    desktop.MovePointer(zoomIn);
    desktop.Press(zoomIn);
    // Off the panel, still over the picture, and up there.
    desktop.MovePointer(desktop.ScreenPoint(view, 150, 150));
    desktop.MovePointer(desktop.ScreenPoint(view, 151, 151));
    desktop.Release(desktop.ScreenPoint(view, 151, 151));
    EXPECT_EQ(TheHostLog().Take(), (std::vector<std::string>{Command(kCamera, PTZ_ZOOM_IN, 3),
                                                              Command(kCamera, PTZ_STOP_ZOOM_IN, 0)}));
    video.CloseDialog();
    desktop.PumpUntilIdle();
    desktop.Advance(1000);
  }
}

// The pointer leaves the panel with the button held in one quick move past
// the view's corner: the button comes up over no window of the view, and
// the movement ends as the pointer leaves.
TEST_F(PtzHeldPanelTest, ButtonHeldStraightOutOfTheViewStopsItsMovement) {
  CRZDialog* view = ShowPtz(6);
  ASSERT_NE(view, nullptr);
  const POINT zoomIn = desktop.ScreenPoint(view->panel.get(), 30, 30);
  desktop.MovePointer(desktop.ScreenPoint(view, 100, 100));
  desktop.MovePointer(zoomIn);
  desktop.Press(zoomIn);
  desktop.MovePointer(desktop.ScreenPoint(view, 330, 250));
  desktop.PumpUntilIdle();
  EXPECT_EQ(Commands(), (std::vector<std::string>{Command(kCamera, PTZ_ZOOM_IN, 3),
                                                 Command(kCamera, PTZ_STOP_ZOOM_IN, 0)}));
  desktop.Release(desktop.ScreenPoint(view, 330, 250));
  desktop.AdvanceInSteps(1000, CRZDialog::kRepaintPeriodMs);
  EXPECT_TRUE(Commands().empty());
}

// The wheel zooms, and within its rest the pointer goes to the panel (which
// stops the zoom as it leaves the picture) and holds a button there: the
// wheel's rest stops nothing of the button's.
TEST_F(PtzHeldPanelTest, WheelRestDoesNotStopAPanelButtonHeldSince) {
  CRZDialog* view = ShowPtz(6);
  ASSERT_NE(view, nullptr);
  desktop.MovePointer(desktop.ScreenPoint(view, 99, 100));
  desktop.MovePointer(desktop.ScreenPoint(view, 100, 100));
  desktop.Wheel(desktop.ScreenPoint(view, 100, 100), 120);
  const POINT focusNear = desktop.ScreenPoint(view->panel.get(), 30, 60);
  desktop.Advance(100);
  desktop.MovePointer(focusNear);
  desktop.Press(focusNear);
  desktop.AdvanceInSteps(1000, CRZDialog::kRepaintPeriodMs);
  EXPECT_EQ(Commands(), (std::vector<std::string>{Command(kCamera, PTZ_ZOOM_IN, 3), Command(kCamera, PTZ_STOP_ZOOM_IN, 0),
                                                 Command(kCamera, PTZ_FOCUS_NEAR, 3)}));
  desktop.Release(focusNear);
  EXPECT_EQ(Commands(), (std::vector<std::string>{Command(kCamera, PTZ_STOP_FOCUS_NEAR, 0)}));
}

// ---- a camera that becomes a PTZ camera under a resting pointer ----------------

class PtzOverFormerSetsTest : public rztest::ViewHost {
 protected:
  rztest::FrameSource source;
  CRZDialog* view = nullptr;
  POINT At(int x, int y) const { return platform::Desktop::ScreenPoint(view, x, y); }
  void MoveTo(int x, int y) {
    desktop.MovePointer(At(x - 1, y));
    desktop.MovePointer(At(x, y));
  }
  void TearDown() override {
    for (int i = 0; i < 4; ++i) theApp.ptzCtrlType[i] = kDefaultCtrlType;
    ViewHost::TearDown();
  }
};

TEST_F(PtzOverFormerSetsTest, NoSetIsHoveredOnceTheCameraIsAPtzCamera) {
  view = Show(0, 1, RZ_Rect{0, 0, 320, 240});
  ASSERT_NE(view, nullptr);
  RZ_Set set;
  set.Clear();
  set.rect = RZ_SetRect{10, 60, 10, 60};
  set.module = 0;
  set.pin = 1;
  video.SetViewData(1, 0xFFFF00, 1, &set);
  video.RegCallbackClass(&source);
  video.SetPtzIOEnable(true);
  desktop.PumpUntilIdle();
  MoveTo(40, 40);
  ASSERT_TRUE(view->hoverOnSet);

  // The host learns the camera is a dome without centre mode: normal mode.
  video.SetPtzCamera(1);
  video.SetPtzCamProperty(RZ_PTZ_DOME_DATA{1, 1, 1, 1, 1, 1, 1, 1, 0, 0});
  video.SetInfo(8, 1, 0, nullptr, nullptr);
  desktop.PumpUntilIdle();
  ASSERT_EQ(view->ctrlType, PTZ_MODE_NORMAL);
  MoveTo(200, 150);  // far from where the set was; no sets are drawn now
  TheHostLog().Take();

  const platform::HCURSOR arrow = platform::LoadCursorA(nullptr, platform::MAKEINTRESOURCEA(platform::IDC_ARROW));
  EXPECT_EQ(desktop.CurrentCursor(), arrow);
  desktop.DoubleClick(At(200, 150));
  EXPECT_EQ(TheHostLog().Take(), (std::vector<std::string>{"CommandEx 13 2 0"}));
}

// ---- the panel's auto-hide once the pointer has gone -------------------------

TEST_F(PtzHeldPanelTest, PanelHidesAfterThePointerWentFromItStraightOutOfTheView) {
  CRZDialog* view = ShowPtz(6);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->panel->IsWindowVisible());
  desktop.MovePointer(desktop.ScreenPoint(view->panel.get(), 80, 45));
  desktop.MovePointer(desktop.ScreenPoint(view->panel.get(), 82, 45));
  // One quick move past the view's lower-right corner.
  desktop.MovePointer(desktop.ScreenPoint(view, 330, 250));
  desktop.AdvanceInSteps(4000, CRZDialog::kRepaintPeriodMs);
  EXPECT_FALSE(view->panel->IsWindowVisible());
  EXPECT_FALSE(view->panelShown);
}

// ---- the wheel's stop during a centre-mode drag ------------------------------

TEST_F(PtzHeldPanelTest, WheelZoomIsStoppedWhenACentreDragOutlastsItsRest) {
  CRZDialog* view = ShowPtz(4);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->ctrlType, PTZ_MODE_CENTER);
  rztest::FrameSource source;
  video.RegCallbackClass(&source);
  desktop.MovePointer(desktop.ScreenPoint(view, 99, 100));
  desktop.MovePointer(desktop.ScreenPoint(view, 100, 100));
  desktop.Wheel(desktop.ScreenPoint(view, 100, 100), 120);
  desktop.Advance(50);
  desktop.Press(desktop.ScreenPoint(view, 100, 100));
  desktop.MovePointer(desktop.ScreenPoint(view, 150, 140));
  desktop.MovePointer(desktop.ScreenPoint(view, 200, 180));
  desktop.AdvanceInSteps(1000, CRZDialog::kRepaintPeriodMs);  // the wheel has long rested
  desktop.MovePointer(desktop.ScreenPoint(view, 201, 181));
  desktop.Release(desktop.ScreenPoint(view, 201, 181));
  desktop.AdvanceInSteps(1000, CRZDialog::kRepaintPeriodMs);
  const std::vector<std::string> calls = TheHostLog().Take();
  EXPECT_EQ(calls, (std::vector<std::string>{Command(kCamera, PTZ_ZOOM_IN, 3), Command(kCamera, PTZ_STOP_ZOOM_IN, 0),
                                             "CommandEx 2 0 0"}));
}

// ---- digital zoom held while the host turns PTZ input off ----------------------

TEST_F(PtzHeldPanelTest, DigitalZoomEndsAtTheReleaseEvenAfterTheHostClosedTheGate) {
  struct Case {
    const char* what;
    std::function<void(RZ_VIDEO&)> closeGate;
  };
  const Case cases[] = {
      {"PTZ input off", [](RZ_VIDEO& v) { v.SetPtzIOEnable(false); }},
      {"no PTZ camera", [](RZ_VIDEO& v) { v.SetPtzCamera(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRZDialog* view = Show(0, kCamera, RZ_Rect{0, 0, 320, 240});
    ASSERT_NE(view, nullptr);
    video.SetPtzCamera(2);
    desktop.PumpUntilIdle();
    const POINT zoomIn = desktop.ScreenPoint(view->panel.get(), 30, 30);
    desktop.MovePointer(zoomIn);
    desktop.Press(zoomIn);
    desktop.AdvanceInSteps(200, 10);
    c.closeGate(video);
    desktop.PumpUntilIdle();
    desktop.Release(zoomIn);
    double before[4] = {};
    video.SetInfo(3, 4, 0, before, nullptr);
    desktop.AdvanceInSteps(1000, 10);
    double after[4] = {};
    video.SetInfo(3, 4, 0, after, nullptr);
    EXPECT_EQ(after[0], before[0]) << "the picture goes on zooming after the release";
    EXPECT_EQ(view->digitalTimerId, 0u);
    video.SetPtzIOEnable(true);
    video.CloseDialog();
    desktop.PumpUntilIdle();
  }
}

// ---- a view hidden or closed while the user still drives the camera ------------

namespace {

struct VectorLog : RZEXPOTDLL_Callback {
  std::vector<std::string> calls;
  bool LockFrame(int) override { return false; }
  bool UnlockFrame(int) override { return true; }
  bool GetFrame(int, RZ_Frame*) override { return false; }
  bool CommandEx(int code, int a, int b, void* data, int) override {
    std::string s = "obj " + std::to_string(code);
    if (code == CMDEX_PTZ_MOVE && data) {
      const RZ_PtzMove* m = static_cast<const RZ_PtzMove*>(data);
      s += " " + std::to_string(m->panSpeed) + " " + std::to_string(m->tiltSpeed);
    }
    calls.push_back(s);
    return true;
  }
};

}  // namespace

TEST_F(PtzHeldPanelTest, AViewThatGoesAwayStopsWhatItsUserWasDriving) {
  enum class Drive { kPanelButton, kDrag };
  struct Case {
    const char* what;
    Drive drive;
    bool close;  // else hidden
  };
  const Case cases[] = {
      {"panel button, view hidden", Drive::kPanelButton, false},
      {"panel button, view closed", Drive::kPanelButton, true},
      {"random-move drag, view hidden", Drive::kDrag, false},
      {"random-move drag, view closed", Drive::kDrag, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRZDialog* view = ShowPtz(6);
    ASSERT_NE(view, nullptr);
    VectorLog host;
    video.RegCallbackClass(&host);
    if (c.drive == Drive::kPanelButton) {
      const POINT zoomIn = desktop.ScreenPoint(view->panel.get(), 30, 30);
      desktop.MovePointer(zoomIn);
      desktop.Press(zoomIn);
      EXPECT_EQ(TheHostLog().Take(), (std::vector<std::string>{Command(kCamera, PTZ_ZOOM_IN, 3)}));
    } else {
      desktop.MovePointer(desktop.ScreenPoint(view, 159, 120));
      desktop.MovePointer(desktop.ScreenPoint(view, 160, 120));
      desktop.Press(desktop.ScreenPoint(view, 160, 120));
      desktop.Advance(250);
      desktop.MovePointer(desktop.ScreenPoint(view, 240, 120));
      EXPECT_EQ(host.calls, (std::vector<std::string>{"obj 1 16 0"}));
      host.calls.clear();
    }
    const POINT end = desktop.ScreenPoint(view, 240, 120);  // the view may be gone below
    if (c.close) {
      video.CloseDialog();
    } else {
      video.HideDialog(false);
    }
    desktop.PumpUntilIdle();
    desktop.AdvanceInSteps(1000, CRZDialog::kRepaintPeriodMs);
    if (c.drive == Drive::kPanelButton) {
      EXPECT_EQ(TheHostLog().Take(), (std::vector<std::string>{Command(kCamera, PTZ_STOP_ZOOM_IN, 0)}));
    } else {
      EXPECT_EQ(host.calls, (std::vector<std::string>{"obj 1 0 0"}));
    }
    desktop.Release(end);
    video.RegCallbackClass(nullptr);
    video.CloseDialog();
    desktop.PumpUntilIdle();
    desktop.Advance(1000);
    TheHostLog().Take();
  }
}

// Zoom held on camera 1; the host switches to camera 2 on its thread, and
// then something more happens before the window thread takes its messages.
TEST_F(PtzHeldPanelTest, HeldZoomEndsOnTheCameraItStartedWhateverFollowsTheSwitch) {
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
    // Every camera the switch goes to lets the user drive it.
    for (int i = 0; i < 4; ++i) theApp.settings.cameras[i].enable = true;
    CRZDialog* view = ShowPtz(1);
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
TEST_F(PtzHeldPanelTest, KindFromAHostThreadReachesTheNextWindowsPanel) {
  CRZDialog* view = ShowPtz(1);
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

// The host may make a view before it has a camera for it (a negative
// number): a zoom held there ends there, through that view's gate, when a
// host thread switches it to a camera the user may not drive.
TEST_F(PtzHeldPanelTest, HeldZoomOnACameraWithANegativeNumberEndsOnIt) {
  theApp.settings.cameras[2].enable = false;
  CRZDialog* view = Show(0, -1, RZ_Rect{0, 0, 320, 240});
  ASSERT_NE(view, nullptr);
  video.SetPtzCamera(1);
  desktop.PumpUntilIdle();
  ASSERT_TRUE(view->panel && view->panel->IsWindowVisible());
  TheHostLog().Take();
  const POINT zoomIn = desktop.ScreenPoint(view->panel.get(), 30, 30);
  desktop.MovePointer(zoomIn);
  desktop.Press(zoomIn);
  ASSERT_EQ(Commands(), (std::vector<std::string>{Command(-1, PTZ_ZOOM_IN, 3)}));

  OnHostThread([&] { video.SetInfo(8, 2, 0, nullptr, nullptr); });
  desktop.PumpUntilIdle();
  desktop.Release(zoomIn);
  EXPECT_EQ(Commands(), (std::vector<std::string>{Command(-1, PTZ_STOP_ZOOM_IN, 0)}));
  theApp.settings.cameras[2].enable = true;
}
