// The dialog keys in a live view: the view is a child dialog, and a host
// loop that does dialog navigation turns Enter and Escape into its OK and
// Cancel commands. Neither may end the view the host shows.
#include <gtest/gtest.h>

#include "tests/support/ViewHost.h"

class ViewDialogKeysTest : public rztest::ViewHost {};

TEST_F(ViewDialogKeysTest, EnterAndEscapeLeaveAFocusedViewShown) {
  const platform::UINT keys[] = {platform::VK_ESCAPE, platform::VK_RETURN};
  for (platform::UINT key : keys) {
    SCOPED_TRACE(key);
    CRZDialog* view = Show(0, 1, RZ_Rect{0, 0, 320, 240});
    ASSERT_NE(view, nullptr);
    video.SetPtzCamera(1);
    desktop.PumpUntilIdle();
    desktop.Click(desktop.ScreenPoint(view, 50, 50));  // a press gives the view the focus
    desktop.PressKey(key);
    desktop.PumpUntilIdle();
    EXPECT_TRUE(view->IsWindowVisible());
    video.CloseDialog();
    desktop.PumpUntilIdle();
  }
}
