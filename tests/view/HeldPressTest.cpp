// A press held while the host changes what the view shows: the release that
// ends it names the output the press drove, on the camera it was made for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/CameraSetting.h"
#include "tests/support/ViewHost.h"

using platform::POINT;
using rztest::TheHostLog;

namespace {

using Calls = std::vector<std::string>;

class HeldPressTest : public rztest::ViewHost {
 protected:
  CRZDialog* view = nullptr;
  POINT At(int x, int y) const { return platform::Desktop::ScreenPoint(view, x, y); }

  // A view of camera 1 with one set, a gate on pin 5, pressed at (40, 40).
  void PressTheGate() {
    view = Show(0, 1, RZ_Rect{20, 30, 640, 480});
    ASSERT_NE(view, nullptr);
    RZ_Set gate = rztest::SetAt(10, 10, 60, 60, 0, 5, 7);
    video.SetViewData(1, 0xFFFF00, 1, &gate);
    video.SetPtzIOEnable(true);
    desktop.PumpUntilIdle();
    TheHostLog().Take();
    desktop.MovePointer(At(39, 40));
    desktop.MovePointer(At(40, 40));
    desktop.Press(At(40, 40));
    ASSERT_EQ(TheHostLog().Take(), (Calls{rztest::SetCommand(7, 5, 0, 1, 0)}));
  }
};

TEST_F(HeldPressTest, TheReleaseEndsWhatThePressDrove) {
  enum Change { kNewSets, kOtherCamera };
  const struct {
    const char* name;
    Change change;
  } cases[] = {{"the host replaced the camera's sets", kNewSets},
               {"the host switched the view to another camera", kOtherCamera}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(PressTheGate());

    if (c.change == kNewSets) {
      RZ_Set relay = rztest::SetAt(10, 10, 60, 60, 2, 9, 3);
      video.SetViewData(1, 0xFFFF00, 1, &relay);
    } else {
      video.SetInfo(8, 2, 0, nullptr, nullptr);
    }
    desktop.PumpUntilIdle();
    TheHostLog().Take();  // the switch notice

    desktop.Release(At(40, 40));
    Calls releases;
    for (const std::string& call : TheHostLog().Take()) {
      if (call.rfind("command ", 0) == 0) releases.push_back(call);
    }
    EXPECT_EQ(releases, (Calls{rztest::SetCommand(7, 5, 0, 1, 1)})) << "the gate pressed on camera 1 must be released";
    video.CloseDialog();
    desktop.Advance(1000);
  }
}

// The host takes the pointer's control away from the view while a press is
// held: that press still ends, with the button-up or at the latest when the
// pointer leaves the view or the view is hidden.
TEST_F(HeldPressTest, APressHeldWhileTheHostWithdrawsControlIsStillReleased) {
  ASSERT_NO_FATAL_FAILURE(PressTheGate());

  video.SetPtzIOEnable(false);
  desktop.Release(At(40, 40));
  desktop.MovePointer(At(300, 300));  // off the set, still in the view
  desktop.MovePointer(900, 700);      // out of the view
  video.HideDialog(false);
  video.CloseDialog();
  desktop.PumpUntilIdle();
  EXPECT_EQ(TheHostLog().Take(), (Calls{rztest::SetCommand(7, 5, 0, 1, 1)})) << "the gate is never released";
}

// The host makes the camera a PTZ camera while a set is held: the pointer
// then leaving the view, whose button-up the view will not hear, still ends
// the press.
TEST_F(HeldPressTest, APressHeldWhenTheCameraBecomesAPtzCameraIsReleasedAsThePointerLeaves) {
  ASSERT_NO_FATAL_FAILURE(PressTheGate());

  video.SetPtzCamera(1);
  desktop.PumpUntilIdle();
  desktop.MovePointer(900, 700);  // out of the view, the button still held
  desktop.PumpUntilIdle();
  EXPECT_EQ(TheHostLog().Take(), (Calls{rztest::SetCommand(7, 5, 0, 1, 1)})) << "the gate is not released";
  desktop.Release(POINT{900, 700});
  EXPECT_TRUE(TheHostLog().Take().empty());
}

}  // namespace
