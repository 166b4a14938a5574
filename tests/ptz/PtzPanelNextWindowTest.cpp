// A PTZ view whose window went while the pointer rested on its panel, shown
// again in a new window: the new panel hides after the quiet time like any
// other, since the pointer is over neither it nor the view.
#include <gtest/gtest.h>

#include "ptz/CPTZPanelDlg.h"
#include "ptz/PtzCodes.h"
#include "tests/support/ViewHost.h"

class PtzPanelNextWindowTest : public rztest::ViewHost {
 protected:
  bool PanelVisible(CRZDialog* view) { return view->panel && view->panel->IsWindowVisible(); }
};

TEST_F(PtzPanelNextWindowTest, ThePanelOfTheNextWindowHidesWhenThePointerIsElsewhere) {
  const struct {
    const char* name;
    bool pointerOnPanel;
  } cases[] = {{"pointer resting on the old panel", true}, {"pointer resting on the old picture", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CRZDialog* view = Show(0, 1, RZ_Rect{0, 0, 320, 240});
    ASSERT_NE(view, nullptr);
    video.SetPtzCamera(1);
    desktop.PumpUntilIdle();
    ASSERT_TRUE(PanelVisible(view));
    if (c.pointerOnPanel) {
      desktop.MovePointer(desktop.ScreenPoint(view->panel.get(), 45, 20));
    } else {
      desktop.MovePointer(desktop.ScreenPoint(view, 40, 40));
    }
    host.DestroyWindow();  // the view's window goes with the host's
    desktop.PumpUntilIdle();
    desktop.MovePointer(900, 700);  // nowhere near a window of the module

    ASSERT_TRUE(host.CreateEx(0, "Window", "host", platform::WS_POPUP | platform::WS_VISIBLE,
                              platform::RECT{0, 0, 800, 600}, nullptr, 0));
    platform::HWND again = video.ShowDialog(host.m_hWnd, RZ_Rect{0, 0, 320, 240});
    ASSERT_NE(again, nullptr);
    video.EnableDirectDraw(false);
    desktop.PumpUntilIdle();
    ASSERT_TRUE(PanelVisible(view));
    desktop.AdvanceInSteps(kPanelHideMs + 500, CRZDialog::kRepaintPeriodMs);
    EXPECT_FALSE(PanelVisible(view)) << "the quiet time has passed with the pointer away from the panel";
    video.CloseDialog();
    desktop.PumpUntilIdle();
  }
}
