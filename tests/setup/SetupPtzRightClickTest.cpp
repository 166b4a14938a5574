// The setup preview of a PTZ camera: the pointer steers the camera there,
// and the picture has no sets to hover, so a right-click on a set's place
// offers no set menu and leaves no hover behind.
#include <gtest/gtest.h>

#include <cstdio>

#include "interface/CRZ_EXPORT_DLLApp.h"
#include "interface/RZ_EXPORT_DLL.h"
#include "platform/api/WinUser.h"
#include "platform/testing/Desktop.h"
#include "platform/testing/TestSwitches.h"
#include "setup/CRZSetupDlg.h"
#include "tests/support/DataFolder.h"
#include "view/CRZDialog.h"

using namespace platform;

namespace {

// Opens the setup dialog on a camera switched to PTZ mode and right-clicks inside its one saved
// set. The fixture registers the camera and writes the settings before the dialog opens. The test
// then queues a handler that drives the pointer while the modal ShowDialog call runs, and checks
// the recorded menus and hover state once it returns.
const char* const kOneSet =
    "[Camera0]\r\nEnable=1\r\nColor=16776960\r\nSetCount=1\r\n"
    "Set0_Rect=20,30,120,110\r\nSet0_Type=2\r\nSet0_Module=0\r\nSet0_Pin=0\r\nSet0_Msg=A\r\n";

class SetupPtzRightClickTest : public ::testing::Test {
 protected:
  Desktop desktop{1024, 768};
  rztest::DataFolder data;
  RZ_VIDEO video;

  void SetUp() override {
    SetSystemLanguageOverride(0x0409);
    RZ_CamEntry cams[1] = {};
    cams[0].index = 0;
    std::snprintf(cams[0].name, sizeof cams[0].name, "Dome");
    RZ_Init init = {};
    init.camCount = 1;
    init.cameraEntries = cams;
    video.Init(&init);
    data.WriteSettings(kOneSet);
  }
  void TearDown() override {
    video.CloseDialog();
    RZ_Init nothing = {};
    video.Init(&nothing);
    SetSystemLanguageOverride(0);
  }
};

}  // namespace

TEST_F(SetupPtzRightClickTest, ARightClickOnASetOfAPtzCameraOffersNoSetMenu) {
  // Starts as true so that a handler which never reaches the click fails the final check.
  bool hoverAfterClick = true;
  desktop.OnNextModal([&](CDialog& d) {
    auto& setup = dynamic_cast<CRZSetupDlg&>(d);
    desktop.PumpUntilIdle();
    ASSERT_TRUE(setup.view->ptzCamera);
    const POINT onA = Desktop::ScreenPoint(setup.view, 70, 70);
    // Two moves one pixel apart, both inside the rectangle 20,30,120,110, give the preview real
    // pointer movement over the set before the click.
    desktop.MovePointer(Desktop::ScreenPoint(setup.view, 69, 70));
    desktop.MovePointer(onA);
    ASSERT_FALSE(setup.view->hoverOnSet) << "a PTZ camera's picture has no sets to hover";
    desktop.Click(onA, MouseButton::Right);
    hoverAfterClick = setup.view->hoverOnSet;
    setup.SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  video.CreateDiag(1, 0);
  // Must come before ShowDialog, which returns only after the handler has finished with the
  // dialog.
  video.SetPtzCamera(1);
  video.ShowDialog(nullptr, RZ_Rect{0, 0, 640, 480});
  EXPECT_TRUE(desktop.Menus().empty()) << "a set menu was offered over a PTZ camera's picture";
  EXPECT_FALSE(hoverAfterClick);
}
