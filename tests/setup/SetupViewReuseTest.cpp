// The setup dialog opened on a view object that had a window before: one
// still shown as a live view (the host switched the object to setup mode with
// a second CreateDiag), or the preview of an earlier run. The dialog must
// preview the camera in a window that starts afresh.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "interface/CRZ_EXPORT_DLLApp.h"
#include "interface/RZ_EXPORT_DLL.h"
#include "platform/api/WinUser.h"
#include "platform/testing/Desktop.h"
#include "platform/testing/TestSwitches.h"
#include "platform/ui/CWnd.h"
#include "resources/ResourceIds.h"
#include "setup/CRZSetupDlg.h"
#include "tests/support/DataFolder.h"
#include "view/CRZDialog.h"

using namespace platform;

namespace {

const char* const kSettings =
    "[Camera0]\r\nEnable=1\r\nColor=16776960\r\nSetCount=1\r\n"
    "Set0_Rect=20,30,120,110\r\nSet0_Type=2\r\nSet0_Module=0\r\nSet0_Pin=0\r\nSet0_Msg=Gate\r\n";

class SetupViewReuseTest : public ::testing::Test {
 protected:
  Desktop desktop{1024, 768};
  rztest::DataFolder data;
  CWnd host;
  RZ_VIDEO video;

  void SetUp() override {
    SetSystemLanguageOverride(0x0409);
    ASSERT_TRUE(host.CreateEx(0, "Window", "host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 800, 600}, nullptr, 0));
    RZ_CamEntry cams[2] = {};
    for (int i = 0; i < 2; ++i) {
      cams[i].index = i;
      std::snprintf(cams[i].name, sizeof cams[i].name, "Camera %d", i);
    }
    RZ_Init init = {};
    init.camCount = 2;
    init.cameraEntries = cams;
    video.Init(&init);
    data.WriteSettings(kSettings);
  }

  void TearDown() override {
    video.CloseDialog();
    host.DestroyWindow();
    RZ_Init nothing = {};
    video.Init(&nothing);
    SetSystemLanguageOverride(0);
  }
};

}  // namespace

TEST_F(SetupViewReuseTest, TheDialogPreviewsTheViewThatWasAlreadyShown) {
  video.CreateDiag(0, 0);
  video.SetInfo(6, 0, 0, nullptr, nullptr);
  HWND live = video.ShowDialog(host.m_hWnd, RZ_Rect{0, 0, 320, 240});
  ASSERT_NE(live, nullptr);
  auto* view = dynamic_cast<CRZDialog*>(CWnd::FromHandle(live));
  ASSERT_NE(view, nullptr);
  desktop.PumpUntilIdle();

  bool previewed = false;
  bool boundToWorkCopy = false;
  desktop.OnNextModal([&](CDialog& d) {
    auto* setup = dynamic_cast<CRZSetupDlg*>(&d);
    ASSERT_NE(setup, nullptr);
    desktop.PumpUntilIdle();
    previewed = platform::IsWindow(view->m_hWnd) && view->GetParent() == &setup->preview &&
                view->IsWindowVisible();
    boundToWorkCopy = view->cameraSetting.load() == &setup->workStore.cameras[0];
    d.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  });
  video.CreateDiag(1, 0);
  EXPECT_EQ(video.ShowDialog(nullptr, RZ_Rect{0, 0, 640, 480}), nullptr);
  EXPECT_TRUE(boundToWorkCopy);
  EXPECT_TRUE(previewed) << "the dialog's preview holds the view's window";
}

// The user drags a new rectangle in the preview and presses Escape with the
// button still held. Opened again, the dialog's preview shows no rubber
// band, and the pointer resting on a set hovers it.
TEST_F(SetupViewReuseTest, ASecondRunStartsWithoutTheFirstRunsDrag) {
  auto run = [&](const std::function<void(CRZSetupDlg&, CRZDialog&)>& act) {
    desktop.OnNextModal([&](CDialog& d) {
      auto* setup = dynamic_cast<CRZSetupDlg*>(&d);
      ASSERT_NE(setup, nullptr);
      desktop.PumpUntilIdle();
      act(*setup, *setup->view);
      d.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    video.CreateDiag(1, 0);
    video.ShowDialog(nullptr, RZ_Rect{0, 0, 640, 480});
    desktop.PumpUntilIdle();
  };
  run([&](CRZSetupDlg&, CRZDialog& view) {
    desktop.MovePointer(Desktop::ScreenPoint(&view, 250, 200));
    desktop.Press(Desktop::ScreenPoint(&view, 250, 200));
    desktop.MovePointer(Desktop::ScreenPoint(&view, 290, 230));
    ASSERT_TRUE(view.drawingSet);
  });
  desktop.Release(desktop.Pointer());  // over whatever is there now
  run([&](CRZSetupDlg& setup, CRZDialog& view) {
    video.EnableDirectDraw(false);
    desktop.Advance(CRZDialog::kRepaintPeriodMs);
    EXPECT_NE(desktop.WindowPixel(&view, 270, 200), 0x0000FFu) << "no rubber band left of the last run";
    EXPECT_FALSE(view.drawingSet);
    EXPECT_FALSE(view.buttonDown);
    const RZ_Set& set = setup.workStore.cameras[0].setList[0];
    const RECT area = CRZDialog::HitArea(set, view.scaleX, view.scaleY);
    const int x = (area.left + area.right) / 2, y = (area.top + area.bottom) / 2;
    desktop.MovePointer(Desktop::ScreenPoint(&view, x - 1, y));
    desktop.MovePointer(Desktop::ScreenPoint(&view, x, y));
    EXPECT_TRUE(view.hoverOnSet) << "the set under the pointer is hovered";
  });
}
