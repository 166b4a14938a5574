// The host replaces the shown camera's sets (SetViewData) while the pointer
// rests in the setup preview: the set under the pointer is then whatever
// the new sets put there, or none.
#include <gtest/gtest.h>

#include <cstdio>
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

class SetupHoverAfterPushTest : public ::testing::Test {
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
};

// The pointer rests on A; the host drops A (pushing B and C). A right-click
// at that spot, which no set covers any more, offers no set menu and cannot
// delete B, which now sits in A's slot.
TEST_F(SetupHoverAfterPushTest, ARightClickWhereTheHostDroppedASetActsOnNoSet) {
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

}  // namespace
