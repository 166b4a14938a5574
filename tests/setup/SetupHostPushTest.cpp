// The setup dialog while the host pushes the shown camera's sets into the
// preview, or changes what the preview shows under a resting pointer: what
// the IO list then leaves in the working copy, what OK saves, and which set
// a right-click acts on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "interface/CRZ_EXPORT_DLLApp.h"
#include "interface/RZ_EXPORT_DLL.h"
#include "platform/api/WinUser.h"
#include "platform/testing/Desktop.h"
#include "platform/testing/TestSwitches.h"
#include "resources/ResourceIds.h"
#include "setup/CRZSetupDlg.h"
#include "tests/support/DataFolder.h"
#include "view/CRZDialog.h"

using namespace platform;

namespace {

// Camera 0, enabled, with three sets on three rectangles: A, B and C.
const char* const kThreeSets =
    "[Camera0]\r\nEnable=1\r\nColor=16776960\r\nSetCount=3\r\n"
    "Set0_Rect=20,30,120,110\r\nSet0_Type=2\r\nSet0_Module=0\r\nSet0_Pin=0\r\nSet0_Msg=A\r\n"
    "Set1_Rect=180,40,300,200\r\nSet1_Type=2\r\nSet1_Module=0\r\nSet1_Pin=1\r\nSet1_Msg=B\r\n"
    "Set2_Rect=40,150,140,220\r\nSet2_Type=2\r\nSet2_Module=0\r\nSet2_Pin=2\r\nSet2_Msg=C\r\n";

RZ_Set MakeSet(int left, int top, int right, int bottom, int pin, const char* msg) {
  RZ_Set set;
  set.Clear();
  set.rect.left = left;
  set.rect.top = top;
  set.rect.right = right;
  set.rect.bottom = bottom;
  set.module = 0;
  set.pin = pin;
  std::snprintf(set.msg, sizeof set.msg, "%s", msg);
  return set;
}

class SetupHostPushTest : public ::testing::Test {
 protected:
  Desktop desktop{1024, 768};
  rztest::DataFolder data;
  RZ_VIDEO video;

  void SetUp() override {
    SetSystemLanguageOverride(0x0409);
    RZ_CamEntry cams[1] = {};
    cams[0].index = 0;
    std::snprintf(cams[0].name, sizeof cams[0].name, "Gate");
    RZ_Init init = {};
    init.camCount = 1;
    init.cameraEntries = cams;
    video.Init(&init);
  }
  void TearDown() override {
    video.CloseDialog();
    RZ_Init nothing = {};
    video.Init(&nothing);
    SetSystemLanguageOverride(0);
  }

  // The saved sets of camera 0, as a host reads them back.
  std::vector<std::string> SavedMessages() {
    RZ_DATA query;
    RZ_Set sets[32];
    unsigned long color = 0;
    int count = -1;
    EXPECT_TRUE(query.GetCamData(0, color, count, sets));
    std::vector<std::string> out;
    for (int i = 0; i < count && i < 32; ++i) out.emplace_back(sets[i].msg);
    return out;
  }
};

}  // namespace

// The host drops set A from the shown camera while the dialog is open
// (SetViewData with B and C). The person then opens the IO list on B and
// confirms it: the sets the host left must be what the camera keeps, none
// of the three slots it no longer counts may come back.
TEST_F(SetupHostPushTest, TheIoListKeepsTheSetsTheHostPushedWithoutReviving) {
  const struct {
    const char* name;
    UINT command;
    std::vector<std::string> kept;
  } cases[] = {
      {"edit, OK without a change", ID_EDIT_SETS, {"B", "C"}},
      {"delete B", ID_DELETE_SETS, {"C"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    data.WriteSettings(kThreeSets);
    video.CloseDialog();
    desktop.OnNextModal([&](CDialog& d) {
      auto& setup = dynamic_cast<CRZSetupDlg&>(d);
      desktop.PumpUntilIdle();
      RZ_Set pushed[2] = {MakeSet(180, 40, 300, 200, 1, "B"), MakeSet(40, 150, 140, 220, 2, "C")};
      video.SetViewData(0, 0xFFFF00, 2, pushed);
      desktop.PumpUntilIdle();
      // Right-click inside B and confirm the IO list at once.
      const POINT onB = Desktop::ScreenPoint(setup.view, 240, 120);
      desktop.MovePointer(Desktop::ScreenPoint(setup.view, 239, 120));
      desktop.MovePointer(onB);
      desktop.OnNextModal([](CDialog& list) { list.SendMessage(WM_COMMAND, IDOK, 0); });
      desktop.ChooseInNextMenu(c.command);
      desktop.Click(onB, MouseButton::Right);
      setup.SendMessage(WM_COMMAND, IDOK, 0);
    });
    video.CreateDiag(1, 0);
    video.ShowDialog(nullptr, RZ_Rect{0, 0, 640, 480});
    ASSERT_FALSE(desktop.Menus().empty());
    EXPECT_EQ(SavedMessages(), c.kept);
  }
}

// A message is one value of one key: whatever bytes a host pushed into it,
// the saved file holds the other cameras as they were.
TEST_F(SetupHostPushTest, AMessageWithALineBreakCannotAddKeysOrSectionsToTheFile) {
  data.WriteSettings(kThreeSets);
  desktop.OnNextModal([&](CDialog& d) {
    desktop.PumpUntilIdle();
    RZ_Set pushed[1] = {MakeSet(180, 40, 300, 200, 1, "B\r\n[Camera7]\r\nSetCount=1")};
    video.SetViewData(0, 0xFFFF00, 1, pushed);
    d.SendMessage(WM_COMMAND, IDOK, 0);
  });
  video.CreateDiag(1, 0);
  video.ShowDialog(nullptr, RZ_Rect{0, 0, 640, 480});
  RZ_DATA query;
  RZ_Set sets[32];
  unsigned long color = 0;
  int count = -1;
  ASSERT_TRUE(query.GetCamData(7, color, count, sets));
  EXPECT_EQ(count, 0) << data.ReadSettings();
}

// The pointer rests on set B of camera 0 while the keyboard picks camera 1
// in the camera list; camera 1 has no set there. A right-click at that spot
// is a click on an empty place of camera 1: no set menu, and nothing can be
// added to camera 1 on a rectangle of camera 0.
TEST_F(SetupHostPushTest, AfterACameraChangeTheSetUnderTheRestingPointerIsTheNewCamerasOrNone) {
  RZ_CamEntry cams[2] = {};
  cams[0].index = 0;
  cams[1].index = 1;
  std::snprintf(cams[0].name, sizeof cams[0].name, "Gate");
  std::snprintf(cams[1].name, sizeof cams[1].name, "Yard");
  std::int32_t outputs[4] = {0, 0, 0, 0};
  std::uint8_t bindable[4] = {1, 1, 1, 1};
  RZ_Module module{0, 4, nullptr, outputs, nullptr, bindable};
  RZ_Init init = {};
  init.camCount = 2;
  init.cameraEntries = cams;
  init.moduleCount = 1;
  init.modules = &module;
  video.Init(&init);
  data.WriteSettings(std::string(kThreeSets) + "[Camera1]\r\nEnable=1\r\nColor=255\r\nSetCount=0\r\n");
  desktop.OnNextModal([&](CDialog& d) {
    auto& setup = dynamic_cast<CRZSetupDlg&>(d);
    desktop.PumpUntilIdle();
    // Camera 0 picked in the list with the mouse: the list keeps the focus.
    RECT face;
    setup.cameraList.GetWindowRect(&face);
    desktop.Click(POINT{(face.left + face.right) / 2, (face.top + face.bottom) / 2});
    RECT dropped;
    setup.cameraList.GetDroppedControlRect(&dropped);
    const int h = setup.cameraList.GetItemHeight(0);
    desktop.Click(POINT{dropped.left + 10, dropped.top + 1 + h / 2});
    const POINT onB = Desktop::ScreenPoint(setup.view, 240, 120);
    desktop.MovePointer(Desktop::ScreenPoint(setup.view, 239, 120));
    desktop.MovePointer(onB);
    desktop.PressKey(VK_DOWN);
    ASSERT_EQ(setup.view->cameraIndex, 1);
    desktop.OnNextModal([](CDialog& io) { io.SendMessage(WM_COMMAND, IDOK, 0); });
    desktop.ChooseInNextMenu(ID_ADD_SET);
    desktop.Click(onB, MouseButton::Right);
    desktop.ClearScriptedAnswers();
    setup.SendMessage(WM_COMMAND, IDOK, 0);
  });
  video.CreateDiag(1, 0);
  video.ShowDialog(nullptr, RZ_Rect{0, 0, 640, 480});
  EXPECT_TRUE(desktop.Menus().empty());
  RZ_DATA query;
  RZ_Set sets[32];
  unsigned long color = 0;
  int count = -1;
  ASSERT_TRUE(query.GetCamData(1, color, count, sets));
  EXPECT_EQ(count, 0);
}

// The pointer rests on A; the host drops A (pushing B and C). A right-click
// at that spot, which no set covers any more, offers no set menu and cannot
// delete B, which now sits in A's slot.
TEST_F(SetupHostPushTest, ARightClickWhereTheHostDroppedASetActsOnNoSet) {
  data.WriteSettings(kThreeSets);
  desktop.OnNextModal([&](CDialog& d) {
    auto& setup = dynamic_cast<CRZSetupDlg&>(d);
    desktop.PumpUntilIdle();
    const POINT onA = Desktop::ScreenPoint(setup.view, 70, 70);
    desktop.MovePointer(Desktop::ScreenPoint(setup.view, 69, 70));
    desktop.MovePointer(onA);
    ASSERT_TRUE(setup.view->hoverOnSet);
    RZ_Set pushed[2] = {MakeSet(180, 40, 300, 200, 1, "B"), MakeSet(40, 150, 140, 220, 2, "C")};
    video.SetViewData(0, 0xFFFF00, 2, pushed);
    desktop.PumpUntilIdle();
    desktop.OnNextModal([](CDialog& list) { list.SendMessage(WM_COMMAND, IDOK, 0); });
    desktop.ChooseInNextMenu(ID_DELETE_SETS);
    desktop.Click(onA, MouseButton::Right);
    desktop.ClearScriptedAnswers();
    setup.SendMessage(WM_COMMAND, IDOK, 0);
  });
  video.CreateDiag(1, 0);
  video.ShowDialog(nullptr, RZ_Rect{0, 0, 640, 480});
  EXPECT_TRUE(desktop.Menus().empty()) << "a set menu was offered where no set is";
  RZ_DATA query;
  RZ_Set sets[32];
  unsigned long color = 0;
  int count = -1;
  ASSERT_TRUE(query.GetCamData(0, color, count, sets));
  std::vector<std::string> kept;
  for (int i = 0; i < count && i < 32; ++i) kept.emplace_back(sets[i].msg);
  EXPECT_EQ(kept, (std::vector<std::string>{"B", "C"}));
}

// A PTZ camera's preview: the pointer steers the camera there, and the
// picture has no sets to hover, so a right-click on a set's place offers no
// set menu and leaves no hover behind.
TEST_F(SetupHostPushTest, ARightClickOnASetOfAPtzCameraOffersNoSetMenu) {
  data.WriteSettings(kThreeSets);
  bool hoverAfterClick = true;
  desktop.OnNextModal([&](CDialog& d) {
    auto& setup = dynamic_cast<CRZSetupDlg&>(d);
    desktop.PumpUntilIdle();
    ASSERT_TRUE(setup.view->ptzCamera);
    const POINT onA = Desktop::ScreenPoint(setup.view, 70, 70);
    desktop.MovePointer(Desktop::ScreenPoint(setup.view, 69, 70));
    desktop.MovePointer(onA);
    ASSERT_FALSE(setup.view->hoverOnSet) << "a PTZ camera's picture has no sets to hover";
    desktop.Click(onA, MouseButton::Right);
    hoverAfterClick = setup.view->hoverOnSet;
    setup.SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  video.CreateDiag(1, 0);
  video.SetPtzCamera(1);
  video.ShowDialog(nullptr, RZ_Rect{0, 0, 640, 480});
  EXPECT_TRUE(desktop.Menus().empty()) << "a set menu was offered over a PTZ camera's picture";
  EXPECT_FALSE(hoverAfterClick);
}
