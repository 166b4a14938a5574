// A new set drawn by hand in the setup dialog's preview, in a left-to-right
// and in a mirrored (right-to-left) dialog: the press outside every set
// keeps the pointer inside the preview, where the hand goes on dragging.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "interface/CRZ_EXPORT_DLLApp.h"
#include "interface/RZ_EXPORT_DLL.h"
#include "platform/api/WinUser.h"
#include "platform/testing/Desktop.h"
#include "platform/testing/TestSwitches.h"
#include "platform/text/CodePage.h"
#include "resources/ResourceIds.h"
#include "setup/CRZSetupDlg.h"
#include "tests/support/DataFolder.h"
#include "view/CRZDialog.h"

using namespace platform;

namespace {

// Camera 0, enabled, with one set in the upper left of the picture.
const char* const kSettings =
    "[Camera0]\r\nEnable=1\r\nColor=16776960\r\nSetCount=1\r\n"
    "Set0_Rect=20,30,120,110\r\nSet0_Type=2\r\nSet0_Module=0\r\nSet0_Pin=0\r\nSet0_Msg=Gate\r\n";

// Each test body runs once per LANGID parameter. Members are destroyed in reverse order, so the
// view object goes first and the simulated desktop it was shown on goes last.
class SetupMirroredPreviewTest : public ::testing::TestWithParam<LANGID> {
 protected:
  Desktop desktop{1024, 768};
  rztest::DataFolder data;
  RZ_VIDEO video;
  // RZ_Module takes raw pointers to these two arrays, so they are members and outlive SetUp, where
  // the module struct itself is only a local.
  std::int32_t outputs[4] = {0, 0, 0, 0};
  std::uint8_t bindable[4] = {1, 1, 1, 1};

  void SetUp() override {
    SetSystemLanguageOverride(GetParam());
    SetAnsiCodePageOverride(CP_UTF8);
    RZ_Module module{0, 4, nullptr, outputs, nullptr, bindable};
    RZ_CamEntry camera = {};
    camera.index = 0;
    std::snprintf(camera.name, sizeof camera.name, "Gate");
    RZ_Init init = {};
    init.camCount = 1;
    init.cameraEntries = &camera;
    init.moduleCount = 1;
    init.modules = &module;
    video.Init(&init);
    data.WriteSettings(kSettings);
  }
  // The dialog is closed before the camera list is emptied. The cursor clip is lifted here too, so
  // a test that ends in mid-drag does not confine the pointer for the next one.
  void TearDown() override {
    video.CloseDialog();
    RZ_Init nothing = {};
    video.Init(&nothing);
    ClipCursor(nullptr);
    SetAnsiCodePageOverride(0);
    SetSystemLanguageOverride(0);
  }
};

TEST_P(SetupMirroredPreviewTest, APressBesideTheSetsKeepsThePointerInThePreviewAndTheDragOffersTheNewSet) {
  // These start as false and are set inside the modal handlers, so a handler that never runs or
  // stops early fails the checks after ShowDialog.
  bool offered = false;
  bool stayedInPreview = false, followedTheHand = false, freedAfter = false;
  desktop.OnNextModal([&](CDialog& d) {
    auto& setup = dynamic_cast<CRZSetupDlg&>(d);
    desktop.PumpUntilIdle();
    CRZDialog* view = setup.view;
    ASSERT_NE(view, nullptr);
    // Queued before the drag because the release is what should open this dialog. Cancelling it
    // leaves the saved set as the only one.
    desktop.OnNextModal([&](CDialog& io) {
      offered = true;
      io.EndDialog(IDCANCEL);
    });
    // Beside the set (client 130, 10), dragged to client 200, 60, the pointer
    // let go where the hand left it.
    const POINT from = Desktop::ScreenPoint(view, 130, 10);
    const POINT to = Desktop::ScreenPoint(view, 200, 60);
    desktop.MovePointer(from);
    desktop.Press(from);
    // Clipping the cursor to a rectangle that excludes it moves it at once, so a clip area
    // computed wrongly for a mirrored window shows up here, before any drag.
    stayedInPreview = desktop.Pointer().x == from.x && desktop.Pointer().y == from.y;
    desktop.MovePointer(to);
    followedTheHand = desktop.Pointer().x == to.x && desktop.Pointer().y == to.y;
    desktop.Release(desktop.Pointer());
    RECT clip;
    GetClipCursor(&clip);
    // An unconfined clip equals the whole desktop, here 0,0 to 1024,768 as constructed above.
    freedAfter = clip.left == 0 && clip.top == 0 && clip.right == 1024 && clip.bottom == 768;
    d.EndDialog(IDCANCEL);
  });
  video.CreateDiag(1, 0);
  video.ShowDialog(nullptr, RZ_Rect{0, 0, 640, 480});
  EXPECT_TRUE(stayedInPreview) << "the press moved the pointer";
  EXPECT_TRUE(followedTheHand) << "the pointer is held outside the preview";
  EXPECT_TRUE(offered) << "no IO edit dialog for the dragged rectangle";
  EXPECT_TRUE(freedAfter) << "the pointer is still confined after the release";
}

// 0x0409 is US English and 0x0401 is Arabic, whose dialogs are laid out right to left.
INSTANTIATE_TEST_SUITE_P(Languages, SetupMirroredPreviewTest, ::testing::Values(LANGID{0x0409}, LANGID{0x0401}),
                         [](const ::testing::TestParamInfo<LANGID>& info) {
                           return info.param == 0x0401 ? std::string("RightToLeft") : std::string("LeftToRight");
                         });

}  // namespace
