// The mouse mode a camera remembers in the module's table, as a host that
// follows the documented calling order meets it: create the view for a
// camera, tell it the dome, bind it to that camera, then show it.
#include <gtest/gtest.h>

#include "ptz/PtzCodes.h"
#include "resources/ResourceIds.h"
#include "tests/support/ViewHost.h"

class PtzRememberedModeTest : public rztest::ViewHost {
 protected:
  void TearDown() override {
    for (int i = 0; i < 4; ++i) theApp.ptzCtrlType[i] = kDefaultCtrlType;
    ViewHost::TearDown();
  }

  // A PTZ view of camera created, told the dome's capabilities and bound as
  // the host does before it shows a view.
  CRZDialog* CreateBindAndShow(RZ_VIDEO& v, int camera, int caps) {
    v.CreateDiag(0, camera);
    v.SetPtzCamera(1);
    v.SetPtzCamProperty(RZ_PTZ_DOME_DATA{1, 1, caps, 1, 1, 1, 1, 1, 0, 0});
    v.SetInfo(8, camera, 0, nullptr, nullptr);
    platform::HWND hwnd = v.ShowDialog(host.m_hWnd, RZ_Rect{0, 0, 320, 240});
    desktop.PumpUntilIdle();
    return dynamic_cast<CRZDialog*>(platform::CWnd::FromHandle(hwnd));
  }
};

TEST_F(PtzRememberedModeTest, FirstBindToTheCreatedCameraTakesItsRememberedMode) {
  struct Case {
    const char* what;
    int remembered;
    int caps;
    int shown;
  };
  const Case cases[] = {
      {"centre mode remembered and offered", PTZ_MODE_CENTER, 6, PTZ_MODE_CENTER},
      {"normal mode remembered, drag modes offered", PTZ_MODE_NORMAL, 6, PTZ_MODE_RANDOM_MOVE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    theApp.ptzCtrlType[1] = c.remembered;
    CRZDialog* view = CreateBindAndShow(video, 1, c.caps);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ctrlType, c.shown);
    if (c.remembered == PTZ_MODE_CENTER) {
      EXPECT_EQ(theApp.ptzCtrlType[1].load(), c.remembered)
          << "a view that never showed the camera has no mode of its own to keep for it";
    }
    video.CloseDialog();
  }
}

TEST_F(PtzRememberedModeTest, SecondViewOfACameraKeepsTheModeTheFirstChose) {
  CRZDialog* first = CreateBindAndShow(video, 1, 6);
  ASSERT_NE(first, nullptr);
  first->SendMessage(platform::WM_COMMAND, ID_PTZ_CENTER_MODE, 0);
  ASSERT_EQ(theApp.ptzCtrlType[1].load(), PTZ_MODE_CENTER);

  RZ_VIDEO second;
  RZ_Init init = {};
  second.Init(&init);
  CRZDialog* other = CreateBindAndShow(second, 1, 6);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->ctrlType, PTZ_MODE_CENTER);
  EXPECT_EQ(theApp.ptzCtrlType[1].load(), PTZ_MODE_CENTER) << "the first view's choice is kept";
  second.CloseDialog();
}
