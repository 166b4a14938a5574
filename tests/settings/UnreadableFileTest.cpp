// A settings file that is there but cannot be read (as without read
// permission; the tests run as root, so through the file layer's switch):
// queries answer the defaults, and no save replaces the file with them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/base/Files.h"
#include "interface/RZ_EXPORT_DLL.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/testing/TestSwitches.h"
#include "settings/SettingStore.h"
#include "settings/SettingsFile.h"
#include "tests/support/DataFolder.h"

namespace {

const char* kThreeCameras =
    "[Camera0]\r\nEnable=1\r\nColor=255\r\nSetCount=1\r\nSet0_Rect=1,2,3,4\r\n"
    "[Camera1]\r\nEnable=1\r\nSetCount=1\r\nSet0_Rect=5,6,7,8\r\n"
    "[Camera2]\r\nEnable=1\r\nSetCount=1\r\nSet0_Rect=9,10,11,12\r\n";

class UnreadableFileTest : public ::testing::Test {
 protected:
  rztest::DataFolder data;
  std::string path = SettingsFile::SettingsPath(theApp.dataFolder);

  void SetUp() override { data.WriteSettings(kThreeCameras); }
  void TearDown() override { platform::SetFileUnreadable(path, false); }
  void Unreadable(bool on) { platform::SetFileUnreadable(path, on); }

  // A store as the setup dialog has it: every camera announced, loaded.
  void LoadAnnounced(SettingStore& store) {
    store.AttachSetLists(SettingStore::kCameras);
    for (int i = 0; i < 4; ++i) store.cameras[i].index = i;
    ASSERT_TRUE(store.Load(theApp.dataFolder));
  }
};

}  // namespace

TEST_F(UnreadableFileTest, QueriesAnswerTheDefaults) {
  Unreadable(true);
  RZ_DATA query;
  bool flags[4] = {true, true, true, true};
  query.GetCamSetStatus(flags, 4);
  for (bool f : flags) EXPECT_FALSE(f);
  unsigned long color = 0;
  int count = -1;
  RZ_Set sets[32];
  EXPECT_TRUE(query.GetCamData(0, color, count, sets));
  EXPECT_EQ(color, 0xFFFF00u);
  EXPECT_EQ(count, 0);
  int length = 0;
  EXPECT_TRUE(query.GetSaveDataEx(length, nullptr));
}

TEST_F(UnreadableFileTest, NoSaveReplacesIt) {
  // Loaded while unreadable: defaults, which must not go over the file even
  // once it can be read again.
  Unreadable(true);
  SettingStore blind;
  LoadAnnounced(blind);
  EXPECT_TRUE(blind.readFailed);
  EXPECT_EQ(blind.cameras[2].setCount, 0);
  EXPECT_FALSE(SettingsFile::Save(blind, 0, true, theApp.dataFolder));
  Unreadable(false);
  EXPECT_FALSE(SettingsFile::Save(blind, 0, true, theApp.dataFolder));
  EXPECT_EQ(data.ReadSettings(), kThreeCameras);

  // Loaded while readable, saved while not: the file cannot be merged into.
  SettingStore seen;
  LoadAnnounced(seen);
  EXPECT_FALSE(seen.readFailed);
  seen.cameras[3].setCount = 1;
  Unreadable(true);
  EXPECT_FALSE(SettingsFile::Save(seen, 0, true, theApp.dataFolder));
  EXPECT_EQ(data.ReadSettings(), kThreeCameras);
  Unreadable(false);
  ASSERT_TRUE(SettingsFile::Save(seen, 0, true, theApp.dataFolder));
  SettingStore back;
  LoadAnnounced(back);
  EXPECT_EQ(back.cameras[2].setList[0].rect.right, 11) << "the third camera is still there";
  EXPECT_EQ(back.cameras[3].setCount, 1);

  // Nor does a single key written through the profile functions.
  Unreadable(true);
  EXPECT_FALSE(platform::WritePrivateProfileStringA("Camera9", "Enable", "1", path.c_str()));
  Unreadable(false);
  EXPECT_EQ(data.ReadSettings().find("Camera9"), std::string::npos);
}

TEST_F(UnreadableFileTest, AMissingFileIsNoUnreadableOne) {
  std::remove(path.c_str());
  SettingStore store;
  LoadAnnounced(store);
  EXPECT_FALSE(store.readFailed);
  EXPECT_TRUE(SettingsFile::Save(store, 0, false, theApp.dataFolder));
  std::string bytes;
  EXPECT_EQ(platform::ReadWholeFile(path + ".none", bytes), platform::FileRead::kMissing);
  EXPECT_EQ(platform::ReadWholeFile(path + ".none/below", bytes), platform::FileRead::kMissing);
  // Something that is no file is there all the same.
  EXPECT_EQ(platform::ReadWholeFile(theApp.dataFolder, bytes), platform::FileRead::kFailed);
}
