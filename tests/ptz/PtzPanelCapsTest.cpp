// The panel follows the camera's capabilities as the host changes them:
// buttons greyed or lit again without waiting for the pointer to move.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/CDC.h"
#include "ptz/CPTZPanelDlg.h"
#include "ptz/PtzCodes.h"
#include "tests/support/ViewHost.h"

using platform::POINT;

class PtzPanelCapsTest : public rztest::ViewHost {
 protected:
  // Opens the PTZ gate and sets the kind, then pumps and empties the host log, so that a test
  // reads only what its own steps send. Returns null when Show fails, which callers must assert
  // before use.
  CRZDialog* ShowPtz(unsigned long kind) {
    CRZDialog* view = Show(0, 1, RZ_Rect{0, 0, 320, 240});
    if (view == nullptr) return nullptr;
    video.SetPtzIOEnable(true);
    video.SetPtzCamera(kind);
    desktop.PumpUntilIdle();
    rztest::TheHostLog().Take();
    return view;
  }
  // The centre pixel of a button's frame as its strip holds it.
  platform::COLORREF StripPixel(CPTZPanelDlg* panel, CPTZPanelDlg::Button b, int frame) {
    platform::CDC dc;
    EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
    platform::CBitmap* old = dc.SelectObject(&panel->strips[b]);
    const platform::SIZE s = panel->strips[b].GetBitmapDimension();
    // The strip holds three frames side by side, so cx / 6 is half a frame. In a strip 36 wide,
    // frame 2 is read at x = 24 + 6 = 30.
    const platform::COLORREF c = dc.GetPixel(frame * (s.cx / 3) + s.cx / 6, s.cy / 2);
    // The strip belongs to the panel, and GDI lets a bitmap sit in one memory DC at a time, so it
    // is taken out again here.
    dc.SelectObject(old);
    return c;
  }
  // x and y are the button's top left on the panel. This reads the same centre pixel as
  // StripPixel, so the two colours compare directly.
  platform::COLORREF Shown(CPTZPanelDlg* panel, CPTZPanelDlg::Button b, int x, int y) {
    const platform::SIZE s = panel->strips[b].GetBitmapDimension();
    return desktop.WindowPixel(panel, x + s.cx / 6, y + s.cy / 2);
  }
};

TEST_F(PtzPanelCapsTest, GreyingFollowsTheHostsCapabilitiesWhileThePanelShows) {
  CRZDialog* view = ShowPtz(1);
  ASSERT_NE(view, nullptr);
  CPTZPanelDlg* panel = view->panel.get();
  ASSERT_TRUE(panel->IsWindowVisible());
  const platform::COLORREF upNormal = StripPixel(panel, CPTZPanelDlg::kUp, 0);
  const platform::COLORREF upGrey = StripPixel(panel, CPTZPanelDlg::kUp, 2);
  const platform::COLORREF focusGrey = StripPixel(panel, CPTZPanelDlg::kFocusFar, 2);
  // With equal colours here, the checks below could not tell a greyed button from a normal one.
  ASSERT_NE(upNormal, upGrey);
  EXPECT_EQ(Shown(panel, CPTZPanelDlg::kUp, 39, 5), upNormal);

  video.SetPtzCamProperty(RZ_PTZ_DOME_DATA{0, 1, 1, 1, 1, 1, 1, 1, 0, 0});
  // The pointer stays still during these ticks, so the new look can come only from the host's
  // change.
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_EQ(Shown(panel, CPTZPanelDlg::kUp, 39, 5), upGrey) << "tilt gone: up is greyed";

  video.SetPtzCamProperty(RZ_PTZ_DOME_DATA{1, 1, 1, 1, 1, 1, 1, 1, 0, 0});
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_EQ(Shown(panel, CPTZPanelDlg::kUp, 39, 5), upNormal) << "tilt back: up is normal";

  // The dome data still grants everything, so the grey comes from the kind alone.
  video.SetPtzCamera(2);  // digital: no focus
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_EQ(Shown(panel, CPTZPanelDlg::kFocusFar, 53, 56), focusGrey) << "a digital camera has no focus";
}

TEST_F(PtzPanelCapsTest, AButtonTheCameraLostSinceThePointerCameDoesNothing) {
  CRZDialog* view = ShowPtz(1);
  ASSERT_NE(view, nullptr);
  const POINT up = desktop.ScreenPoint(view->panel.get(), 45, 10);
  desktop.MovePointer(up);
  ASSERT_TRUE(view->panel->anyHover);
  // The hover was set while tilt was still there and the pointer does not move again, so the press
  // has to go by the current capabilities and not by the earlier hover.
  video.SetPtzCamProperty(RZ_PTZ_DOME_DATA{0, 1, 1, 1, 1, 1, 1, 1, 0, 0});  // no tilt any more
  desktop.PumpUntilIdle();
  desktop.Press(up);
  desktop.Release(up);
  EXPECT_TRUE(rztest::TheHostLog().Take().empty()) << "a camera without tilt is told to tilt";
}
