// The camera setup dialog as a host opens it (RZ_VIDEO in setup mode) and a
// person works it: what the dialog and its preview show, and the settings
// file's bytes after OK, Save or Cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "interface/CRZ_EXPORT_DLLApp.h"
#include "interface/RZ_EXPORT_DLL.h"
#include "platform/api/WinBase.h"
#include "platform/api/WinUser.h"
#include "platform/testing/Desktop.h"
#include "platform/testing/TestSwitches.h"
#include "platform/text/CodePage.h"
#include "platform/ui/CComboBox.h"
#include "resources/ResourceIds.h"
#include "settings/SettingsFile.h"
#include "setup/CRZSetupDlg.h"
#include "tests/support/DataFolder.h"
#include "tests/support/Frames.h"
#include "view/CRZDialog.h"

using namespace platform;

namespace {

constexpr COLORREF kCyan = 0xFFFF00;
constexpr COLORREF kBlue = 0xFF0000;

// Camera 0 with two sets, enabled; camera 1 with one set, disabled;
// camera 2 without sets but enabled; camera 5 is not announced by the host.
const char* const kSettings =
    "[Camera0]\r\nEnable=1\r\nColor=16776960\r\nSetCount=2\r\n"
    "Set0_Rect=20,30,120,110\r\nSet0_Type=2\r\nSet0_Module=0\r\nSet0_Pin=0\r\nSet0_Msg=Gate\r\n"
    "Set1_Rect=180,40,300,200\r\nSet1_Type=2\r\nSet1_Module=0\r\nSet1_Pin=1\r\nSet1_Msg=Door\r\n"
    "[Camera1]\r\nEnable=0\r\nColor=255\r\nSetCount=1\r\n"
    "Set0_Rect=100,60,220,180\r\nSet0_Type=2\r\nSet0_Module=1\r\nSet0_Pin=3\r\nSet0_Msg=Bay\r\n"
    "[Camera2]\r\nEnable=1\r\nColor=65280\r\nSetCount=0\r\n"
    "[Camera5]\r\nEnable=1\r\nColor=7\r\nSetCount=1\r\nSet0_Rect=1,2,3,4\r\n";

std::vector<std::string> switches;
void OnCameraSwitch(void*, int camera) { switches.push_back("switch " + std::to_string(camera)); }

// A section's text as the file holds it, up to the next section.
std::string Section(const std::string& file, const std::string& name) {
  const std::string head = "[" + name + "]";
  const size_t at = file.find(head);
  if (at == std::string::npos) return {};
  const size_t end = file.find("\n[", at);
  return file.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
}

POINT Centre(const CWnd* wnd) {
  RECT r;
  wnd->GetWindowRect(&r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class SetupDialogTest : public ::testing::Test {
 protected:
  Desktop desktop{1024, 768};
  rztest::DataFolder data;
  RZ_VIDEO video;

  void SetUp() override {
    SetSystemLanguageOverride(0x0409);
    switches.clear();
    Announce({{0, "Gate"}, {1, "Yard"}, {2, "Hall"}, {3, "Roof"}});
    video.RegCallback(OnCameraSwitch, nullptr);
  }

  void TearDown() override {
    video.CloseDialog();
    video.RegCallback(nullptr, nullptr);
    // The module instance outlives the test: no cameras, modules or pin
    // names of this one are left for the next.
    char none[] = "";
    video.SetIOPinName(1, 0, 1, none);
    RZ_Init nothing = {};
    video.Init(&nothing);
    SetSystemLanguageOverride(0);
  }

  void Announce(const std::vector<std::pair<int, std::string>>& cameras) {
    std::vector<RZ_CamEntry> entries(cameras.size());
    for (size_t i = 0; i < cameras.size(); ++i) {
      entries[i].index = cameras[i].first;
      std::snprintf(entries[i].name, sizeof entries[i].name, "%s", cameras[i].second.c_str());
    }
    RZ_Init init = {};
    init.camCount = static_cast<int>(entries.size());
    init.cameraEntries = entries.data();
    video.Init(&init);
  }

  // Opens the setup dialog as a host does, with `act` as the person's hands
  // once it shows; the dialog is cancelled unless `act` ends it.
  void RunSetup(const std::function<void(CRZSetupDlg&)>& act) {
    desktop.OnNextModal([&](CDialog& d) {
      auto* setup = dynamic_cast<CRZSetupDlg*>(&d);
      ASSERT_NE(setup, nullptr);
      desktop.PumpUntilIdle();
      act(*setup);
    });
    const size_t shown = desktop.Dialogs().size();
    video.CreateDiag(1, 0);
    EXPECT_EQ(video.ShowDialog(nullptr, RZ_Rect{0, 0, 640, 480}), nullptr);
    ASSERT_GT(desktop.Dialogs().size(), shown);  // and any the person opened from it
    EXPECT_EQ(desktop.Dialogs()[shown].templateId, static_cast<UINT>(IDD_RZ_SETUP));
  }

  // The names in the data folder: the settings file and anything a save
  // left beside it.
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(data.folder().path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  void Click(CRZSetupDlg& d, int id) { desktop.Click(Centre(d.GetDlgItem(id))); }

  // Opens the camera list and clicks its row `item`.
  void ChooseCamera(CRZSetupDlg& d, int item) {
    CComboBox& list = d.cameraList;
    desktop.Click(Centre(&list));
    RECT r;
    list.GetDroppedControlRect(&r);
    const int h = list.GetItemHeight(0);
    desktop.Click(POINT{r.left + 10, r.top + 1 + item * h + h / 2});
  }

  // The host's camera: one grey frame, pushed as a host pushes them, and
  // the repaint that shows it.
  void ShowFrame() {
    video.SendVideo(&frame.header, frame.bits.data());
    desktop.Advance(CRZDialog::kRepaintPeriodMs);
  }
  rztest::Frame frame = rztest::SolidRgbFrame(320, 240, RGB(40, 40, 40));

  bool Checked(CRZSetupDlg& d) { return d.enableCheck.GetCheck() == BST_CHECKED; }
  COLORREF PreviewPixel(CRZSetupDlg& d, int x, int y) { return desktop.WindowPixel(d.view, x, y); }
};

}  // namespace

// ---- what the dialog shows ---------------------------------------------------------------

TEST_F(SetupDialogTest, OpensOnTheFirstAnnouncedCameraWithItsSetsInThePreview) {
  data.WriteSettings(kSettings);
  Announce({{1, "Yard"}, {2, "Hall"}, {4, "Yard"}, {7, "A camera with a rather long name indeed"}});
  RunSetup([&](CRZSetupDlg& d) {
    EXPECT_EQ(d.GetWindowText(), "Camera Set Setup");
    EXPECT_EQ(d.GetDlgItem(IDC_RZ_SETUP_DELETE_ALL)->GetWindowText(), "Delete All");
    // Every announced camera, in camera order, the two of the same name
    // told apart by their item data only.
    std::vector<std::pair<std::string, DWORD_PTR>> items;
    for (int i = 0; i < d.cameraList.GetCount(); ++i) {
      std::string text;
      d.cameraList.GetLBText(i, text);
      items.emplace_back(text, d.cameraList.GetItemData(i));
    }
    EXPECT_EQ(items, (std::vector<std::pair<std::string, DWORD_PTR>>{
                         {"Yard", 1}, {"Hall", 2}, {"Yard", 4}, {"A camera with a rather long name indeed", 7}}));
    EXPECT_EQ(d.cameraList.GetCurSel(), 0);
    RECT face;
    d.cameraList.GetWindowRect(&face);
    EXPECT_GT(d.cameraList.GetDroppedWidth(), face.right - face.left);  // the long name fits

    // Camera 1 is disabled in the file: the box is clear and the set
    // controls are off, the list and the buttons that end the dialog on.
    EXPECT_FALSE(Checked(d));
    for (int id : {IDC_RZ_SETUP_PREVIEW, IDC_RZ_SETUP_COLOR, IDC_RZ_SETUP_DELETE_ALL}) {
      EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
    }
    for (int id : {IDC_RZ_SETUP_ENABLE, IDC_RZ_SETUP_CAMERAS, IDOK, IDCANCEL}) {
      EXPECT_TRUE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
    }
    for (int id : {IDC_RZ_SETUP_SAVE, IDC_RZ_SETUP_STYLE_GROUP, IDC_RZ_SETUP_NORMAL, IDC_RZ_SETUP_SPECIAL}) {
      EXPECT_FALSE(d.GetDlgItem(id)->IsWindowVisible()) << id;
    }
    EXPECT_EQ(d.normalRadio.GetCheck(), BST_CHECKED);

    // The view fills the preview, 320 x 240 pixels at its place, and draws
    // camera 1's set (rect 100,60,220,180) in its colour, red.
    RECT preview;
    d.preview.GetWindowRect(&preview);
    d.ScreenToClient(&preview);
    EXPECT_EQ(preview.left, CRZSetupDlg::kPreviewX);
    EXPECT_EQ(preview.top, CRZSetupDlg::kPreviewY);
    EXPECT_EQ(d.view->GetParent(), &d.preview);
    RECT view;
    d.view->GetClientRect(&view);
    EXPECT_EQ(view.right, 320);
    EXPECT_EQ(view.bottom, 240);
    ShowFrame();
    EXPECT_EQ(PreviewPixel(d, 100, 120), RGB(255, 0, 0));
    EXPECT_EQ(PreviewPixel(d, 20, 70), RGB(40, 40, 40));

    // The other camera named Yard is camera 4, without sets.
    ChooseCamera(d, 2);
    EXPECT_EQ(d.view->cameraIndex, 4);
    ShowFrame();
    EXPECT_EQ(PreviewPixel(d, 100, 120), RGB(40, 40, 40));
  });
  EXPECT_EQ(switches, (std::vector<std::string>{"switch 4"}));
  EXPECT_EQ(data.ReadSettings(), kSettings);  // cancelled
}

TEST_F(SetupDialogTest, OpenedAgainOnTheSameViewItStillHasItsTexts) {
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    RunSetup([&](CRZSetupDlg& d) {
      EXPECT_EQ(d.GetWindowText(), "Camera Set Setup");
      EXPECT_EQ(d.GetDlgItem(IDC_RZ_SETUP_COLOR)->GetWindowText(), "Set Color");
      EXPECT_EQ(d.GetDlgItem(IDCANCEL)->GetWindowText(), "Cancel");
    });
  }
}

TEST_F(SetupDialogTest, ARightToLeftCatalogueMirrorsTheDialog) {
  const struct {
    LANGID language;
    DWORD exStyle;
    const char* okText;
  } cases[] = {
      {0x0409, 0, "OK"},
      {0x0401, WS_EX_LAYOUTRTL | WS_EX_RTLREADING, "\xD9\x85\xD9\x88\xD8\xA7\xD9\x81\xD9\x82"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    SetSystemLanguageOverride(c.language);
    SetAnsiCodePageOverride(CP_UTF8);
    video.CloseDialog();
    desktop.OnNextModal([&](CDialog& d) {
      EXPECT_EQ(d.GetExStyle() & (WS_EX_LAYOUTRTL | WS_EX_RTLREADING), c.exStyle);
      EXPECT_EQ(d.GetDlgItem(IDOK)->GetWindowText(), c.okText);
    });
    video.CreateDiag(1, 0);
    video.ShowDialog(nullptr, RZ_Rect{0, 0, 320, 240});
    SetAnsiCodePageOverride(0);
  }
}

TEST_F(SetupDialogTest, WithoutAnAnnouncedCameraTheListIsEmptyAndNothingIsWritten) {
  Announce({});
  for (bool fileThere : {false, true}) {
    SCOPED_TRACE(fileThere);
    if (fileThere) data.WriteSettings(kSettings);
    video.CloseDialog();
    RunSetup([&](CRZSetupDlg& d) {
      EXPECT_EQ(d.cameraList.GetCount(), 0);
      EXPECT_EQ(d.view->cameraIndex, 0);
      Click(d, IDOK);
    });
    EXPECT_EQ(data.ReadSettings(), fileThere ? kSettings : "");
    EXPECT_EQ(FolderNames(), fileThere ? std::vector<std::string>{"RZSetting.ini"} : std::vector<std::string>{});
  }
}

// ---- what OK, Save and Cancel write ------------------------------------------------------

TEST_F(SetupDialogTest, EachCameraKeepsItsEnableStateAcrossSwitchesAndTheShownOneComesFromTheBoxAtOk) {
  data.WriteSettings(kSettings);
  RunSetup([&](CRZSetupDlg& d) {
    EXPECT_TRUE(Checked(d));           // camera 0, enabled in the file
    Click(d, IDC_RZ_SETUP_ENABLE);     // off
    EXPECT_FALSE(d.GetDlgItem(IDC_RZ_SETUP_DELETE_ALL)->IsWindowEnabled());
    ChooseCamera(d, 1);                // camera 1, disabled in the file
    EXPECT_FALSE(Checked(d));
    Click(d, IDC_RZ_SETUP_ENABLE);     // on
    EXPECT_TRUE(d.GetDlgItem(IDC_RZ_SETUP_DELETE_ALL)->IsWindowEnabled());
    ChooseCamera(d, 0);
    EXPECT_FALSE(Checked(d));          // camera 0 as it was left
    EXPECT_FALSE(d.GetDlgItem(IDC_RZ_SETUP_DELETE_ALL)->IsWindowEnabled());
    ChooseCamera(d, 2);                // camera 2: no sets, enabled in the file
    EXPECT_TRUE(Checked(d));
    ChooseCamera(d, 1);
    EXPECT_TRUE(Checked(d));
    Click(d, IDC_RZ_SETUP_ENABLE);     // off, and OK while camera 1 shows
    Click(d, IDOK);
  });
  EXPECT_EQ(switches, (std::vector<std::string>{"switch 1", "switch 0", "switch 2", "switch 1"}));
  const std::string file = data.ReadSettings();
  EXPECT_NE(Section(file, "Camera0").find("Enable=0\r\n"), std::string::npos);
  EXPECT_NE(Section(file, "Camera1").find("Enable=0\r\n"), std::string::npos);
  // Without sets a camera is saved disabled, whatever its box showed.
  EXPECT_NE(Section(file, "Camera2").find("Enable=0\r\n"), std::string::npos);
  // Camera 3 is announced and had no section: it gets one.
  EXPECT_EQ(Section(file, "Camera3"), "[Camera3]\r\nEnable=0\r\nColor=16776960\r\nSetCount=0\r\n");
}

TEST_F(SetupDialogTest, ASavedCameraWritesItsRecordAndCamerasTheHostDidNotAnnounceKeepTheirSections) {
  data.WriteSettings(kSettings);
  Announce({{0, "Gate"}, {1, "Yard"}});
  RunSetup([&](CRZSetupDlg& d) {
    ChooseCamera(d, 1);
    Click(d, IDC_RZ_SETUP_ENABLE);
    Click(d, IDOK);
  });
  const std::string file = data.ReadSettings();
  EXPECT_EQ(Section(file, "Camera1"),
            "[Camera1]\r\nEnable=1\r\nColor=255\r\nSetCount=1\r\n"
            "Set0_Rect=100,60,220,180\r\nSet0_Type=2\r\nSet0_Module=1\r\nSet0_Pin=3\r\nSet0_Msg=Bay\r\n");
  EXPECT_EQ(Section(file, "Camera0"), Section(kSettings, "Camera0"));
  // Camera 2 had Enable=1 without sets, but it is not announced now.
  EXPECT_EQ(Section(file, "Camera2"), Section(kSettings, "Camera2"));
  EXPECT_EQ(Section(file, "Camera5"), Section(kSettings, "Camera5"));
}

TEST_F(SetupDialogTest, DeleteAllEmptiesThePreviewAndReachesTheFileOnlyThroughOk) {
  const struct {
    const char* name;
    int button;
  } endings[] = {{"Cancel", IDCANCEL}, {"OK", IDOK}};
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending.name);
    data.WriteSettings(kSettings);
    video.CloseDialog();
    RunSetup([&](CRZSetupDlg& d) {
      ShowFrame();
      EXPECT_EQ(PreviewPixel(d, 20, 70), kCyan);  // camera 0's first set
      Click(d, IDC_RZ_SETUP_DELETE_ALL);        // no question asked
      ShowFrame();
      EXPECT_EQ(PreviewPixel(d, 20, 70), RGB(40, 40, 40));
      EXPECT_EQ(PreviewPixel(d, 180, 100), RGB(40, 40, 40));
      EXPECT_EQ(data.ReadSettings(), kSettings);  // nothing written yet
      Click(d, ending.button);
    });
    const std::string file = data.ReadSettings();
    if (ending.button == IDCANCEL) {
      EXPECT_EQ(file, kSettings);
      continue;
    }
    // The count goes to 0 and the camera is saved disabled; the keys of its
    // former sets stay, and nothing reads them past the count.
    EXPECT_EQ(Section(file, "Camera0"),
              "[Camera0]\r\nEnable=0\r\nColor=16776960\r\nSetCount=0\r\n"
              "Set0_Rect=20,30,120,110\r\nSet0_Type=2\r\nSet0_Module=0\r\nSet0_Pin=0\r\nSet0_Msg=Gate\r\n"
              "Set1_Rect=180,40,300,200\r\nSet1_Type=2\r\nSet1_Module=0\r\nSet1_Pin=1\r\nSet1_Msg=Door\r\n");
    RZ_DATA query;
    RZ_Set sets[32];
    unsigned long color = 0;
    int count = -1;
    ASSERT_TRUE(query.GetCamData(0, color, count, sets));
    EXPECT_EQ(count, 0);
  }
}

TEST_F(SetupDialogTest, SetColorTakesTheChosenColourOnlyWhenTheChooserIsConfirmed) {
  const struct {
    const char* name;
    long long answer;
    COLORREF drawn;
    const char* saved;
  } cases[] = {
      {"cancelled", Desktop::kColorCancelled, kCyan, "Color=16776960\r\n"},
      {"blue", static_cast<long long>(kBlue), kBlue, "Color=16711680\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    data.WriteSettings(kSettings);
    video.CloseDialog();
    const size_t choosers = desktop.ColorDialogs().size();
    RunSetup([&](CRZSetupDlg& d) {
      desktop.OnNextColorDialog([&](const ShownColorDialog&) { return c.answer; });
      Click(d, IDC_RZ_SETUP_COLOR);
      ShowFrame();
      EXPECT_EQ(PreviewPixel(d, 20, 70), c.drawn);
      Click(d, IDOK);
    });
    ASSERT_EQ(desktop.ColorDialogs().size(), choosers + 1);
    EXPECT_EQ(desktop.ColorDialogs().back().initial, 0u);  // black, not the camera's colour
    EXPECT_NE(Section(data.ReadSettings(), "Camera0").find(c.saved), std::string::npos);
  }
}

TEST_F(SetupDialogTest, TheHiddenControlsStillWork) {
  data.WriteSettings(kSettings);
  RunSetup([&](CRZSetupDlg& d) {
    // The set style follows the radio buttons, and Save writes and leaves
    // the dialog open. None of them shows, so they are worked by their
    // messages, as a program would.
    d.GetDlgItem(IDC_RZ_SETUP_SPECIAL)->SendMessage(BM_CLICK);
    EXPECT_FALSE(d.view->clickStyleNormal);
    d.GetDlgItem(IDC_RZ_SETUP_NORMAL)->SendMessage(BM_CLICK);
    EXPECT_TRUE(d.view->clickStyleNormal);
    Click(d, IDC_RZ_SETUP_ENABLE);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RZ_SETUP_SAVE, BN_CLICKED), 0);
    EXPECT_TRUE(d.IsWindowVisible());
    EXPECT_NE(Section(data.ReadSettings(), "Camera0").find("Enable=0\r\n"), std::string::npos);
    // With the camera off, the style is out of reach like the other set
    // controls.
    d.GetDlgItem(IDC_RZ_SETUP_SPECIAL)->SendMessage(BM_CLICK);
    EXPECT_TRUE(d.view->clickStyleNormal);
    Click(d, IDC_RZ_SETUP_ENABLE);
    Click(d, IDCANCEL);
  });
  // Cancel after Save: the file holds what Save wrote.
  EXPECT_NE(Section(data.ReadSettings(), "Camera0").find("Enable=0\r\n"), std::string::npos);
}

TEST_F(SetupDialogTest, AFailedWriteLeavesTheOldFileWholeAndSaysSoOnTheDebuggerOutput) {
  data.WriteSettings(kSettings);
  const std::string path = SettingsFile::SettingsPath(theApp.dataFolder);
  SetFileWriteFails(path, true);
  BeginDebugCapture();
  RunSetup([&](CRZSetupDlg& d) {
    Click(d, IDC_RZ_SETUP_DELETE_ALL);
    Click(d, IDOK);
  });
  const std::vector<std::string> lines = DebugCaptured();
  EndDebugCapture();
  SetFileWriteFails(path, false);
  EXPECT_EQ(data.ReadSettings(), kSettings);
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"RZSetting.ini"});  // no temporary left
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Failed to save(" + path + ")\n"), 1);
}

// ---- the view after the dialog -----------------------------------------------------------

TEST_F(SetupDialogTest, TheViewOutlivesTheDialogWithoutItsRecords) {
  data.WriteSettings(kSettings);
  RunSetup([&](CRZSetupDlg& d) { Click(d, IDOK); });
  // The working copy is gone; host calls that write the view's camera land
  // nowhere, and the module-wide records stay as they were.
  RZ_Set set;
  set.Clear();
  video.SetViewData(0, 0x123456, 1, &set);
  video.SetPtzIOEnable(true);
  platform::CriticalSectionLock lock(theApp.settingsLock);
  EXPECT_NE(theApp.settings.cameras[0].color, 0x123456u);
}

TEST_F(SetupDialogTest, WithoutAViewTheDialogTouchesNothing) {
  data.WriteSettings(kSettings);
  CRZSetupDlg setup;
  desktop.OnNextModal([&](CDialog& d) {
    EXPECT_EQ(dynamic_cast<CRZSetupDlg&>(d).cameraList.GetCount(), 0);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  EXPECT_EQ(setup.DoModal(), IDOK);
  EXPECT_EQ(data.ReadSettings(), kSettings);
}

// ---- the whole flow ----------------------------------------------------------------------

TEST_F(SetupDialogTest, ASetDrawnInThePreviewAndBoundInTheIoDialogIsSavedWithOk) {
  // One IO module with four outputs, all bindable; the second one named.
  std::int32_t outputs[4] = {0, 0, 0, 0};
  std::uint8_t bindable[4] = {1, 1, 1, 1};
  RZ_Module module{0, 4, nullptr, outputs, nullptr, bindable};
  RZ_CamEntry cams[1] = {};
  cams[0].index = 0;
  std::snprintf(cams[0].name, sizeof cams[0].name, "Gate");
  RZ_Init init = {};
  init.camCount = 1;
  init.cameraEntries = cams;
  init.moduleCount = 1;
  init.modules = &module;
  video.Init(&init);
  char relay[] = "Relay 2";
  video.SetIOPinName(1, 0, 1, relay);

  std::vector<std::string> pins;
  RunSetup([&](CRZSetupDlg& d) {
    // Without a settings file the camera starts switched off; the person
    // switches it on and picks a colour.
    EXPECT_FALSE(Checked(d));
    Click(d, IDC_RZ_SETUP_ENABLE);
    desktop.OnNextColorDialog([](const ShownColorDialog&) { return static_cast<long long>(kBlue); });
    Click(d, IDC_RZ_SETUP_COLOR);
    // The person drags a rectangle in the preview; the IO edit dialog
    // opens for it, where they pick the named output and type a note.
    desktop.OnNextModal([&](CDialog& io) {
      CComboBox* pinList = dynamic_cast<CComboBox*>(io.GetDlgItem(IDC_RZ_IO_PIN_LIST));
      ASSERT_NE(pinList, nullptr);
      for (int i = 0; i < pinList->GetCount(); ++i) {
        std::string text;
        pinList->GetLBText(i, text);
        pins.push_back(text);
      }
      desktop.Click(Centre(pinList));
      RECT r;
      pinList->GetDroppedControlRect(&r);
      const int h = pinList->GetItemHeight(0);
      desktop.Click(POINT{r.left + 10, r.top + 1 + 1 * h + h / 2});
      desktop.Click(Centre(io.GetDlgItem(IDC_RZ_IO_NOTE)));
      desktop.Type("Barrier");
      desktop.Click(Centre(io.GetDlgItem(IDOK)));
    });
    const POINT from = Desktop::ScreenPoint(d.view, 40, 50);
    const POINT to = Desktop::ScreenPoint(d.view, 160, 140);
    desktop.MovePointer(from);
    desktop.Press(from);
    desktop.MovePointer(POINT{from.x + 60, from.y + 40});
    desktop.MovePointer(to);
    desktop.Release(to);
    ShowFrame();
    EXPECT_EQ(PreviewPixel(d, 40, 100), kBlue);   // the new set, in the chosen colour
    EXPECT_EQ(PreviewPixel(d, 100, 50), kBlue);
    EXPECT_EQ(data.ReadSettings(), "");          // nothing saved before OK
    Click(d, IDOK);
  });
  ASSERT_GE(pins.size(), 2u);
  EXPECT_EQ(pins[1], "Relay 2");

  RZ_DATA query;
  RZ_Set sets[32];
  unsigned long color = 0;
  int count = 0;
  ASSERT_TRUE(query.GetCamData(0, color, count, sets));
  EXPECT_EQ(color, kBlue);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(sets[0].rect.left, 40);
  EXPECT_EQ(sets[0].rect.top, 50);
  EXPECT_EQ(sets[0].rect.right, 160);
  EXPECT_EQ(sets[0].rect.bottom, 140);
  EXPECT_EQ(sets[0].module, 0);
  EXPECT_EQ(sets[0].pin, 1);
  EXPECT_STREQ(sets[0].msg, "Barrier");
  int length = 0;
  ASSERT_TRUE(query.GetSaveDataEx(length, nullptr));
  std::string json(static_cast<size_t>(length), '\0');
  ASSERT_TRUE(query.GetSaveDataEx(length, &json[0]));
  EXPECT_NE(json.find("{\"module\":0,\"msg\":\"Barrier\",\"pin\":1,\"rect\":\"40,50,160,140\",\"type\":2}"),
            std::string::npos)
      << json;
}
