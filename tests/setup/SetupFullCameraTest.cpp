// The last set a camera can take, added in the setup dialog's preview and
// saved with OK: what the host then reads back through its queries.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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

constexpr int kModules = 3;
constexpr int kOutputs = 16;

// Camera 0 with `count` sets in a row of small squares, bound to modules 1
// and 2 so that module 0's outputs stay free for the next one.
std::string CameraWithSets(int count) {
  std::string file = "[Camera0]\r\nEnable=1\r\nColor=16776960\r\nSetCount=" + std::to_string(count) + "\r\n";
  for (int i = 0; i < count; ++i) {
    const int left = 4 + (i % 16) * 19, top = 4 + (i / 16) * 19;
    char keys[200];
    std::snprintf(keys, sizeof keys,
                  "Set%d_Rect=%d,%d,%d,%d\r\nSet%d_Type=2\r\nSet%d_Module=%d\r\nSet%d_Pin=%d\r\nSet%d_Msg=S%d\r\n", i,
                  left, top, left + 15, top + 15, i, i, 1 + i / 16, i, i % 16, i, i);
    file += keys;
  }
  return file;
}

class SetupFullCameraTest : public ::testing::Test {
 protected:
  Desktop desktop{1024, 768};
  rztest::DataFolder data;
  RZ_VIDEO video;
  std::int32_t states[kModules][kOutputs] = {};
  std::uint8_t bindable[kModules][kOutputs] = {};

  void SetUp() override {
    SetSystemLanguageOverride(0x0409);
    RZ_Module modules[kModules];
    for (int m = 0; m < kModules; ++m) {
      for (int p = 0; p < kOutputs; ++p) bindable[m][p] = 1;
      modules[m] = RZ_Module{0, kOutputs, nullptr, states[m], nullptr, bindable[m]};
    }
    RZ_CamEntry camera = {};
    camera.index = 0;
    std::snprintf(camera.name, sizeof camera.name, "Gate");
    RZ_Init init = {};
    init.camCount = 1;
    init.cameraEntries = &camera;
    init.moduleCount = kModules;
    init.modules = modules;
    video.Init(&init);
  }
  void TearDown() override {
    video.CloseDialog();
    RZ_Init nothing = {};
    video.Init(&nothing);
    for (auto& module : theApp.ioModules) {
      module.outputCount = 0;
      for (auto& flag : module.outputFlags) flag = 0;
    }
    SetSystemLanguageOverride(0);
  }

  // Opens the setup dialog, adds one set on the first set's square through
  // the preview's menu (module 0, its first output) and confirms with OK.
  void AddOneMoreAndSave() {
    desktop.OnNextModal([&](CDialog& d) {
      auto& setup = dynamic_cast<CRZSetupDlg&>(d);
      desktop.PumpUntilIdle();
      const POINT onSet = Desktop::ScreenPoint(setup.view, 10, 10);
      desktop.MovePointer(POINT{onSet.x - 1, onSet.y});
      desktop.MovePointer(onSet);
      desktop.OnNextModal([&](CDialog&) { desktop.PressKey(VK_RETURN); });
      desktop.ChooseInNextMenu(ID_ADD_SET);
      desktop.Click(onSet, MouseButton::Right);
      setup.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    video.CreateDiag(1, 0);
    video.ShowDialog(nullptr, RZ_Rect{0, 0, 640, 480});
  }
};

// Every set saved for a camera must reach the host: its queries hand sets
// out only while a camera holds fewer than 32.
TEST_F(SetupFullCameraTest, EverySavedSetStillReachesTheHostsQueries) {
  for (int before : {30, 31}) {
    SCOPED_TRACE(before);
    video.CloseDialog();
    data.WriteSettings(CameraWithSets(before));
    AddOneMoreAndSave();

    RZ_DATA query;
    RZ_Set sets[32];
    for (RZ_Set& set : sets) set.Clear();
    unsigned long color = 0;
    int count = -1;
    ASSERT_TRUE(query.GetCamData(0, color, count, sets));
    ASSERT_GE(count, before) << "a saved set was lost";
    EXPECT_EQ(sets[0].module, 1) << count << " sets saved, none of them handed to the host";
    EXPECT_EQ(sets[count - 1].module, count > before ? 0 : 2);

    int length = 0;
    ASSERT_TRUE(query.GetSaveDataEx(length, nullptr));
    std::string json(static_cast<size_t>(length), '\0');
    ASSERT_TRUE(query.GetSaveDataEx(length, &json[0]));
    EXPECT_NE(json.find("\"msg\":\"S0\""), std::string::npos) << "camera 0 is missing from the document: " << json;
  }
}

}  // namespace
