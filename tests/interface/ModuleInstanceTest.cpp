#include "interface/CRZ_EXPORT_DLLApp.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

// A second instance, started against a folder of the test's own; the
// process-wide theApp stays as the host loaded it.
class StartedApp {
 public:
  explicit StartedApp(const std::string& programData) {
    const char* old = std::getenv("PROGRAMDATA");
    saved_ = old ? old : "";
    hadOld_ = old != nullptr;
    setenv("PROGRAMDATA", programData.c_str(), 1);
    app_ = std::make_unique<CRZ_EXPORT_DLLApp>();
    started_ = app_->InitInstance() != 0;
  }
  ~StartedApp() {
    if (hadOld_) setenv("PROGRAMDATA", saved_.c_str(), 1);
    else unsetenv("PROGRAMDATA");
  }
  CRZ_EXPORT_DLLApp& app() { return *app_; }
  bool started() const { return started_; }

 private:
  std::unique_ptr<CRZ_EXPORT_DLLApp> app_;
  std::string saved_;
  bool hadOld_ = false;
  bool started_ = false;
};

}  // namespace

TEST(ModuleInstanceTest, FolderIsCutBeforeTheLastSeparator) {
  EXPECT_EQ(CRZ_EXPORT_DLLApp::FolderOf("C:\\A\\B\\m.dll"), "C:\\A\\B");
  EXPECT_EQ(CRZ_EXPORT_DLLApp::FolderOf("/opt/host/RZ_EXPORT_DLL.so"), "/opt/host");
  EXPECT_EQ(CRZ_EXPORT_DLLApp::FolderOf("m.dll"), "m.dll");
}

TEST(ModuleInstanceTest, StartUpFindsFoldersCreatesDataFolderOnceAndReadsControlTypes) {
  rztest::TempFolder common;
  {
    StartedApp s(common.path());
    ASSERT_TRUE(s.started());
    EXPECT_EQ(s.app().dataFolder, common.path() + "/Quillmere");
    struct stat st;
    ASSERT_EQ(stat(s.app().dataFolder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // Linked into this test program, the module has no file of its own: the
    // host executable's folder stands in.
    EXPECT_EQ(s.app().moduleFolder, std::string(RZ_BINARY_DIR) + "/bin");
    for (int i = 0; i < 128; ++i) {
      ASSERT_NE(s.app().settings.cameras[i].setList, nullptr);
      EXPECT_EQ(s.app().ptzCtrlType[i].load(), 2);
    }
  }
  // Present already (with a file in it): kept as it is, control types read.
  common.Write("Quillmere/RZ_PtzSetting.ini", "[View4]\nCtrlType=3\n");
  StartedApp again(common.path());
  EXPECT_EQ(again.app().ptzCtrlType[4].load(), 3);
  EXPECT_EQ(common.Read("Quillmere/RZ_PtzSetting.ini"), "[View4]\nCtrlType=3\n");
}

TEST(ModuleInstanceTest, DataFolderWhoseParentIsMissingIsNotCreated) {
  rztest::TempFolder common;
  StartedApp s(common.File("missing"));
  EXPECT_TRUE(s.started());
  EXPECT_FALSE(common.Exists("missing"));
  // Settings read as defaults there; nothing breaks.
  SettingStore store;
  EXPECT_TRUE(store.Load(s.app().dataFolder));
}

TEST(ModuleInstanceTest, WithoutACommonDataFolderSettingsReadAsDefaultsAndAreNeverSaved) {
  // A common data folder longer than a path may be: the system has none.
  StartedApp s("/" + std::string(300, 'p'));
  ASSERT_TRUE(s.started());
  ASSERT_EQ(s.app().dataFolder, "");
  struct stat st;
  const bool rootHadFile = stat("/RZSetting.ini", &st) == 0;
  const bool hereHadFile = stat("RZSetting.ini", &st) == 0;
  SettingStore store;
  ASSERT_TRUE(store.AttachSetLists(SettingStore::kCameras));
  ASSERT_TRUE(store.Load(s.app().dataFolder));
  EXPECT_EQ(store.cameras[0].setCount, 0);
  // A camera with a set to write: the save fails and writes nowhere.
  store.cameras[0].index = 0;
  store.cameras[0].setCount = 1;
  EXPECT_FALSE(SettingsFile::Save(store, 0, true, s.app().dataFolder));
  if (!rootHadFile) {
    EXPECT_NE(stat("/RZSetting.ini", &st), 0);
  }
  if (!hereHadFile) {
    EXPECT_NE(stat("RZSetting.ini", &st), 0);
  }
}

TEST(ModuleInstanceTest, ApplyHostInfoCamerasAndModules) {
  CRZ_EXPORT_DLLApp app;
  EXPECT_FALSE(app.ApplyHostInfo(nullptr));

  RZ_CamEntry cams[2] = {};
  cams[0].index = 3;
  std::memset(cams[0].name, 'n', sizeof cams[0].name);  // 64 bytes, no terminator
  cams[1].index = 200;
  std::int32_t outStates[20] = {1, 0, 1};
  std::uint8_t outFlags[20] = {1, 1, 0};
  std::int32_t inStates[2] = {5, 6};
  std::uint8_t inFlags[2] = {7, 8};
  RZ_Module modules[2] = {};
  modules[0] = RZ_Module{2, 3, inStates, outStates, inFlags, outFlags};
  modules[1] = RZ_Module{0, 20, nullptr, outStates, nullptr, outFlags};
  RZ_Init init = {};
  init.camCount = 2;
  init.cameraEntries = cams;
  init.moduleCount = 2;
  init.modules = modules;

  app.settings.cameras[3].index = 77;
  ASSERT_TRUE(app.ApplyHostInfo(&init));
  EXPECT_EQ(app.moduleCount.load(), 2);
  EXPECT_EQ(app.settings.camCount, 2);
  EXPECT_EQ(app.settings.cameras[3].index, 3);
  EXPECT_EQ(std::memcmp(app.settings.cameras[3].name, cams[0].name, 64), 0);
  for (int i = 0; i < 128; ++i) {
    if (i != 3) {
      EXPECT_EQ(app.settings.cameras[i].index, -1) << i;
    }
  }
  EXPECT_EQ(app.ioModules[0].inputCount.load(), 2);
  EXPECT_EQ(app.ioModules[0].inputStates[1].load(), 6);
  EXPECT_EQ(app.ioModules[0].inputFlags[0].load(), 7);
  EXPECT_EQ(app.ioModules[0].outputCount.load(), 3);
  EXPECT_EQ(app.ioModules[0].outputStates[2].load(), 1);
  EXPECT_EQ(app.ioModules[0].outputFlags[1].load(), 1);
  // 20 outputs: the count is stored, states and flags are left alone.
  EXPECT_EQ(app.ioModules[1].outputCount.load(), 20);
  EXPECT_EQ(app.ioModules[1].outputStates[0].load(), 0);

  // A second Init announcing only camera 5: camera 3 loses its number, not its name.
  cams[0].index = 5;
  init.camCount = 1;
  init.moduleCount = 0;
  ASSERT_TRUE(app.ApplyHostInfo(&init));
  EXPECT_EQ(app.settings.cameras[3].index, -1);
  EXPECT_EQ(app.settings.cameras[3].name[0], 'n');
  EXPECT_EQ(app.settings.cameras[5].index, 5);
  EXPECT_EQ(app.moduleCount.load(), 0);
}

TEST(ModuleInstanceTest, ModuleCountBeyondNineCopiesNine) {
  CRZ_EXPORT_DLLApp app;
  std::int32_t states[16];
  std::uint8_t flags[16];
  for (int i = 0; i < 16; ++i) {
    states[i] = 1;
    flags[i] = 1;
  }
  RZ_Module modules[12];
  for (auto& m : modules) m = RZ_Module{16, 16, states, states, flags, flags};
  RZ_Init init = {};
  init.moduleCount = 12;
  init.modules = modules;
  ASSERT_TRUE(app.ApplyHostInfo(&init));
  EXPECT_EQ(app.moduleCount.load(), 12);
  EXPECT_EQ(app.ioModules[8].outputStates[15].load(), 1);
  EXPECT_EQ(app.IoModule(9), nullptr);
}

TEST(ModuleInstanceTest, PinNamesStayInsideTheTable) {
  PinNameTable names;
  EXPECT_TRUE(names.Set(8, 15, "Relay"));
  EXPECT_EQ(names.Get(8, 15), "Relay");
  EXPECT_FALSE(names.Set(9, 0, "x"));
  EXPECT_FALSE(names.Set(0, 16, "x"));
  EXPECT_FALSE(names.Set(-1, 0, "x"));
  EXPECT_EQ(names.Get(9, 0), "");
  EXPECT_TRUE(names.Set(0, 0, nullptr));
  EXPECT_EQ(names.Get(0, 0), "");
}
