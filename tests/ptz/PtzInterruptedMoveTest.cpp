// Camera movements that something else cuts into: the host switching the
// view to another camera while the user drives the first (the stop goes to
// the camera that was started, never to the one the view shows next), the
// wheel turned during a random-move drag, and a wheel turn at the moment the
// tick count wraps. Each start gets its stop.
#include <gtest/gtest.h>

#include <string>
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

struct MoveLog : RZEXPOTDLL_Callback {
  std::vector<std::string> moves;
  bool LockFrame(int) override { return false; }
  bool UnlockFrame(int) override { return true; }
  bool GetFrame(int, RZ_Frame*) override { return false; }
  bool CommandEx(int code, int, int, void* data, int) override {
    if (code == CMDEX_PTZ_MOVE && data) {
      const RZ_PtzMove* m = static_cast<const RZ_PtzMove*>(data);
      moves.push_back(std::to_string(m->camera) + ": " + std::to_string(m->panSpeed) + " " +
                      std::to_string(m->tiltSpeed));
    }
    return true;
  }
};

}  // namespace

class PtzInterruptedMoveTest : public rztest::ViewHost {
 protected:
  MoveLog host;
  CRZDialog* ShowPtz() {
    CRZDialog* view = Show(0, 1, RZ_Rect{0, 0, 320, 240});
    if (view == nullptr) return nullptr;
    theApp.settings.cameras[1].enable = true;
    theApp.settings.cameras[2].enable = true;
    video.SetPtzIOEnable(true);
    video.SetPtzCamera(1);
    video.SetPtzCamProperty(RZ_PTZ_DOME_DATA{1, 1, 2, 1, 1, 1, 1, 1, 0, 0});
    video.SetInfo(8, 1, 0, nullptr, nullptr);  // the mode fitted to random move
    video.RegCallbackClass(&host);
    desktop.PumpUntilIdle();
    TheHostLog().Take();
    return view;
  }
  void TearDown() override {
    for (int i = 0; i < 4; ++i) theApp.ptzCtrlType[i] = kDefaultCtrlType;
    ViewHost::TearDown();
  }
};

TEST_F(PtzInterruptedMoveTest, HeldPanelButtonIsStoppedOnTheCameraItStarted) {
  // The next camera's own PTZ flag must not hold back the stop either.
  for (bool nextEnabled : {true, false}) {
    SCOPED_TRACE(nextEnabled ? "next camera enabled" : "next camera disabled");
    CRZDialog* view = ShowPtz();
    ASSERT_NE(view, nullptr);
    theApp.settings.cameras[2].enable = nextEnabled;
    const POINT zoomIn = desktop.ScreenPoint(view->panel.get(), 30, 30);
    desktop.MovePointer(zoomIn);
    desktop.Press(zoomIn);
    ASSERT_EQ(TheHostLog().Take(), (std::vector<std::string>{Command(1, PTZ_ZOOM_IN, 3)}));

    video.SetInfo(8, 2, 0, nullptr, nullptr);  // the host shows camera 2 in this view
    desktop.PumpUntilIdle();
    desktop.Release(zoomIn);
    desktop.AdvanceInSteps(1000, CRZDialog::kRepaintPeriodMs);
    std::vector<std::string> sent;
    for (const std::string& s : TheHostLog().Take()) {
      if (s.rfind("command", 0) == 0) sent.push_back(s);
    }
    EXPECT_EQ(sent, (std::vector<std::string>{Command(1, PTZ_STOP_ZOOM_IN, 0)}));
    video.CloseDialog();
    desktop.PumpUntilIdle();
  }
}

TEST_F(PtzInterruptedMoveTest, RandomMoveDragIsStoppedOnTheCameraItMoved) {
  CRZDialog* view = ShowPtz();
  ASSERT_NE(view, nullptr);
  desktop.MovePointer(desktop.ScreenPoint(view, 159, 119));
  desktop.Press(desktop.ScreenPoint(view, 160, 120));
  desktop.Advance(250);
  desktop.MovePointer(desktop.ScreenPoint(view, 240, 120));
  ASSERT_EQ(host.moves, (std::vector<std::string>{"1: 16 0"}));

  video.SetInfo(8, 2, 0, nullptr, nullptr);
  desktop.PumpUntilIdle();
  desktop.Release(desktop.ScreenPoint(view, 240, 120));
  EXPECT_EQ(host.moves, (std::vector<std::string>{"1: 16 0", "1: 0 0"}));
}

// The host closes the PTZ gate, or says the camera is no PTZ camera, while
// the user drags: the camera moving at the last speed still gets its zero
// vector however the drag ends.
TEST_F(PtzInterruptedMoveTest, RandomMoveDragEndsWithItsZeroVectorAfterTheHostTookControlAway) {
  enum Change { kGateClosed, kNoPtzCamera };
  enum End { kRelease, kLeave, kHide };
  const struct {
    const char* name;
    Change change;
    End end;
  } cases[] = {{"gate closed, released over the picture", kGateClosed, kRelease},
               {"gate closed, view hidden", kGateClosed, kHide},
               {"no PTZ camera, released over the picture", kNoPtzCamera, kRelease},
               {"no PTZ camera, pointer out of the view", kNoPtzCamera, kLeave},
               {"no PTZ camera, view hidden", kNoPtzCamera, kHide}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CRZDialog* view = ShowPtz();
    ASSERT_NE(view, nullptr);
    host.moves.clear();
    desktop.MovePointer(desktop.ScreenPoint(view, 159, 119));
    desktop.Press(desktop.ScreenPoint(view, 160, 120));
    desktop.Advance(250);
    desktop.MovePointer(desktop.ScreenPoint(view, 240, 120));
    ASSERT_EQ(host.moves, (std::vector<std::string>{"1: 16 0"}));

    if (c.change == kGateClosed) {
      video.SetPtzIOEnable(false);
    } else {
      video.SetPtzCamera(0);
    }
    desktop.PumpUntilIdle();
    if (c.end == kRelease) {
      desktop.Release(desktop.ScreenPoint(view, 240, 120));
    } else if (c.end == kLeave) {
      desktop.MovePointer(900, 700);
    } else {
      video.HideDialog(false);
    }
    desktop.PumpUntilIdle();
    EXPECT_EQ(host.moves, (std::vector<std::string>{"1: 16 0", "1: 0 0"}));
    video.CloseDialog();
    desktop.PumpUntilIdle();
  }
}

// ---- the wheel turned while a random-move drag runs --------------------------------

TEST_F(PtzInterruptedMoveTest, WheelZoomMetByARandomMoveDragIsStopped) {
  struct Case {
    const char* what;
    bool wheelFirst;  // else the wheel is turned once the drag moves the camera
  };
  for (const Case& c : {Case{"drag begun while the zoom runs", true}, Case{"wheel turned during the drag", false}}) {
    SCOPED_TRACE(c.what);
    CRZDialog* view = ShowPtz();
    ASSERT_NE(view, nullptr);
    host.moves.clear();
    const POINT press = desktop.ScreenPoint(view, 160, 120);
    desktop.MovePointer(desktop.ScreenPoint(view, 159, 119));
    if (c.wheelFirst) desktop.Wheel(press, 120);
    desktop.Press(press);
    desktop.Advance(250);
    desktop.MovePointer(desktop.ScreenPoint(view, 240, 120));
    if (!c.wheelFirst) desktop.Wheel(desktop.ScreenPoint(view, 240, 120), 120);
    desktop.Advance(250);
    desktop.MovePointer(desktop.ScreenPoint(view, 250, 110));  // the drag goes on
    desktop.AdvanceInSteps(1000, CRZDialog::kRepaintPeriodMs);
    desktop.Release(desktop.ScreenPoint(view, 250, 110));
    desktop.AdvanceInSteps(1000, CRZDialog::kRepaintPeriodMs);
    std::vector<std::string> sent;
    for (const std::string& s : TheHostLog().Take()) {
      if (s.rfind("command", 0) == 0) sent.push_back(s);
    }
    EXPECT_EQ(sent, (std::vector<std::string>{Command(1, PTZ_ZOOM_IN, 3), Command(1, PTZ_STOP_ZOOM_IN, 0)}));
    ASSERT_FALSE(host.moves.empty());
    EXPECT_EQ(host.moves.back(), "1: 0 0");
    video.CloseDialog();
    desktop.PumpUntilIdle();
  }
}

TEST_F(PtzInterruptedMoveTest, WheelTurnedAtTheTickCountsWrapIsStopped) {
  CRZDialog* view = ShowPtz();
  ASSERT_NE(view, nullptr);
  const POINT p = desktop.ScreenPoint(view, 100, 100);
  desktop.MovePointer(p);
  // The count wraps to 0, in two halves so that the timers follow.
  const platform::DWORD toWrap = 0u - desktop.Now();
  desktop.Advance(toWrap / 2);
  desktop.Advance(toWrap - toWrap / 2);
  ASSERT_EQ(desktop.Now(), 0u);
  desktop.Wheel(p, 120);
  desktop.AdvanceInSteps(1000, CRZDialog::kRepaintPeriodMs);
  std::vector<std::string> sent;
  for (const std::string& s : TheHostLog().Take()) {
    if (s.rfind("command", 0) == 0) sent.push_back(s);
  }
  EXPECT_EQ(sent, (std::vector<std::string>{Command(1, PTZ_ZOOM_IN, 3), Command(1, PTZ_STOP_ZOOM_IN, 0)}));
}
