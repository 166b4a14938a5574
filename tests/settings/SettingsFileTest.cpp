#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <string>

#include "platform/profile/ProfileFile.h"
#include "settings/SettingStore.h"
#include "tests/support/TempFolder.h"

namespace {

// 60 bytes of a cleared slot: zero but type 2, module -1, pin -1.
RZ_Set ClearedSet() {
  RZ_Set set;
  std::memset(&set, 0x5A, sizeof set);
  set.Clear();
  return set;
}

bool SameBytes(const RZ_Set& a, const RZ_Set& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct LoadedStore {
  rztest::TempFolder dir;
  SettingStore store;

  explicit LoadedStore(const std::string* content, int setLists = SettingStore::kCameras) {
    if (content) dir.Write("RZSetting.ini", *content);
    store.AttachSetLists(setLists);
    EXPECT_TRUE(store.Load(dir.path()));
  }
  CameraSetting& camera(int i) { return store.cameras[i]; }
};

}  // namespace

TEST(SettingStoreTest, NewStoreAndClearedSlots) {
  SettingStore store;
  EXPECT_EQ(store.camCount, 0);
  for (const CameraSetting& c : store.cameras) {
    EXPECT_EQ(c.index, -1);
    EXPECT_EQ(c.name[0], '\0');
    EXPECT_EQ(c.setCount, 0);
    EXPECT_EQ(c.setList, nullptr);
    EXPECT_TRUE(c.enable);
    EXPECT_EQ(c.color, 0xFFFF00u);
  }
  store.AttachSetLists(2);
  ASSERT_NE(store.cameras[1].setList, nullptr);
  EXPECT_EQ(store.cameras[2].setList, nullptr);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&store.cameras[1].setList[31]);
  for (int i = 0; i < 60; ++i) {
    unsigned char expected = 0;
    if (i == 48) expected = 2;
    if (i >= 52) expected = 0xFF;
    EXPECT_EQ(bytes[i], expected) << "byte " << i;
  }
  EXPECT_EQ(store.Camera(128), nullptr);
  EXPECT_EQ(store.Camera(-1), nullptr);
}

TEST(SettingsFileTest, MissingFileLoadsDefaultsAndDisablesEveryCamera) {
  LoadedStore s(nullptr);
  for (int i = 0; i < SettingStore::kCameras; ++i) {
    EXPECT_FALSE(s.camera(i).enable);
    EXPECT_EQ(s.camera(i).color, 0xFFFF00u);
    EXPECT_EQ(s.camera(i).setCount, 0);
  }
  EXPECT_FALSE(SettingsFile::Load(nullptr, s.dir.path()));
}

TEST(SettingsFileTest, ReadsEveryKeyOfASet) {
  std::string ini =
      "[Camera3]\r\nEnable=1\r\nColor=255\r\nSetCount=2\r\n"
      "Set0_Rect=10,20,110,80\r\nSet0_Type=7\r\nSet0_Module=1\r\nSet0_Pin=4\r\nSet0_Msg=Gate A\r\n"
      "Set1_Rect=1,2,3,4\r\n";
  LoadedStore s(&ini);
  CameraSetting& c = s.camera(3);
  EXPECT_TRUE(c.enable);
  EXPECT_EQ(c.color, 255u);
  ASSERT_EQ(c.setCount, 2);
  const RZ_Set& a = c.setList[0];
  EXPECT_EQ(a.rect.left, 10);
  EXPECT_EQ(a.rect.top, 20);
  EXPECT_EQ(a.rect.right, 110);
  EXPECT_EQ(a.rect.bottom, 80);
  EXPECT_EQ(a.type, 7);
  EXPECT_EQ(a.module, 1);
  EXPECT_EQ(a.pin, 4);
  EXPECT_STREQ(a.msg, "Gate A");
  // Only the rectangle of set 1 is present: defaults for the rest.
  RZ_Set b = ClearedSet();
  b.rect = RZ_SetRect{2, 4, 1, 3};
  EXPECT_TRUE(SameBytes(c.setList[1], b));
  EXPECT_TRUE(SameBytes(c.setList[2], ClearedSet()));
}

TEST(SettingsFileTest, SetKeysMissingEntirelyGiveClearedSets) {
  std::string ini = "[Camera0]\nSetCount=2\nSet0_Rect=5,6,7,8\n";
  LoadedStore s(&ini);
  RZ_Set first = ClearedSet();
  first.rect = RZ_SetRect{6, 8, 5, 7};
  EXPECT_TRUE(SameBytes(s.camera(0).setList[0], first));
  EXPECT_TRUE(SameBytes(s.camera(0).setList[1], ClearedSet()));
}

struct RectCase {
  const char* text;
  int fields;
  RZ_SetRect expected;  // starting from {top 1, bottom 2, left 3, right 4}
};

TEST(SettingsFileTest, RectangleTextKeepsFieldsItDoesNotSupply) {
  const RectCase cases[] = {
      {"10,20,110,80", 4, {20, 80, 10, 110}},
      {" 10, -20 ,+3,4junk", 2, {-20, 2, 10, 4}},  // literal comma must follow directly
      {"10,20", 2, {20, 2, 10, 4}},
      {"", 0, {1, 2, 3, 4}},
      {"abc", 0, {1, 2, 3, 4}},
      {"7;8;9;10", 1, {1, 2, 7, 4}},
      {"99999999999,-99999999999,0,0", 4, {-2147483647 - 1, 0, 2147483647, 0}},
  };
  for (const RectCase& c : cases) {
    RZ_SetRect r{1, 2, 3, 4};
    EXPECT_EQ(SettingsFile::ParseRect(c.text, r), c.fields) << c.text;
    EXPECT_EQ(r.top, c.expected.top) << c.text;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.text;
    EXPECT_EQ(r.left, c.expected.left) << c.text;
    EXPECT_EQ(r.right, c.expected.right) << c.text;
  }
  EXPECT_EQ(SettingsFile::FormatRect(RZ_SetRect{20, 80, 10, 110}), "10,20,110,80");
}

// Files a host may have lying around: each loads without reading or writing
// beyond the 32 slots, and gives the documented defaults where it is broken.
struct BadFileCase {
  const char* name;
  std::string content;
  int camera;
  int setCount;      // as read
  int filledSlots;   // slots the load wrote
  bool enable;
  unsigned color;
  friend void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }
};

class SettingsBadFileTest : public ::testing::TestWithParam<BadFileCase> {};

std::string Lower(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

std::string ManySets(int count, int keys) {
  std::string s = "[Camera1]\nEnable=1\nSetCount=" + std::to_string(count) + "\n";
  for (int j = 0; j < keys; ++j) s += "Set" + std::to_string(j) + "_Pin=" + std::to_string(j) + "\n";
  return s;
}

TEST_P(SettingsBadFileTest, LoadStaysInsideTheSlots) {
  const BadFileCase& c = GetParam();
  LoadedStore s(&c.content);
  CameraSetting& cam = s.camera(c.camera);
  EXPECT_EQ(cam.setCount, c.setCount);
  EXPECT_EQ(cam.enable, c.enable);
  EXPECT_EQ(cam.color, c.color);
  for (int j = 0; j < CameraSetting::kSetSlots; ++j) {
    RZ_Set expected = ClearedSet();
    if (j < c.filledSlots && Lower(c.content).find("set" + std::to_string(j) + "_pin=") != std::string::npos) {
      expected.pin = j;
    }
    EXPECT_TRUE(SameBytes(cam.setList[j], expected)) << "slot " << j;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, SettingsBadFileTest,
    ::testing::Values(
        BadFileCase{"empty", "", 1, 0, 0, false, 0xFFFF00},
        BadFileCase{"binaryJunk", std::string("\x00\xff\xfe[Camera1\x00]\nEnable=\x01\n", 22), 1, 0, 0, false, 0xFFFF00},
        BadFileCase{"negativeCount", ManySets(-5, 3), 1, -5, 0, true, 0xFFFF00},
        BadFileCase{"count33", ManySets(33, 33), 1, 33, 32, true, 0xFFFF00},
        BadFileCase{"countMax", ManySets(2147483647, 2), 1, 2147483647, 32, true, 0xFFFF00},
        BadFileCase{"countWithJunk", "[Camera1]\nSetCount=2x\nSet1_Pin=1\n", 1, 2, 2, false, 0xFFFF00},
        BadFileCase{"repeatedSectionFirstCounts", "[Camera1]\nColor=5\n[CAMERA1]\nColor=6\nEnable=1\n", 1, 0, 0, false, 5},
        BadFileCase{"repeatedKeysFirstCounts",
                    "[Camera1]\nColor=5\ncolor=6\nSetCount=1\nSETCOUNT=3\nEnable=1\nenable=0\nSet0_Pin=0\nset0_PIN=7\n", 1,
                    1, 1, true, 5},
        BadFileCase{"keysInOtherCase", "[camera1]\nENABLE=1\ncolor=7\nsetcount=1\nset0_pin=0\n", 1, 1, 1, true, 7},
        BadFileCase{"negativeColor", "[Camera1]\nColor=-1\n", 1, 0, 0, false, 0xFFFFFFFF}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

TEST(SettingsFileTest, HugeLinesAndLongMessagesAreCut) {
  std::string ini = "[Camera2]\nSetCount=2\nSet0_Msg=" + std::string(40, 'm') + "\nSet1_Rect=" +
                    std::string(10 * 1024 * 1024, '7') + "\nSet1_Msg=" + std::string(10 * 1024 * 1024, 'x') + "\n";
  LoadedStore s(&ini);
  EXPECT_EQ(std::string(s.camera(2).setList[0].msg), std::string(31, 'm'));
  EXPECT_EQ(std::string(s.camera(2).setList[1].msg), std::string(31, 'x'));
  // 63 characters of sevens saturate the left edge; nothing else is read.
  EXPECT_EQ(s.camera(2).setList[1].rect.left, 2147483647);
  EXPECT_EQ(s.camera(2).setList[1].rect.top, 0);
}

TEST(SettingsFileTest, LoadLeavesSlotsBehindTheCountAndTheIdentity) {
  std::string ini = "[Camera4]\nSetCount=1\nSet0_Pin=3\nSet1_Pin=9\n";
  rztest::TempFolder dir;
  dir.Write("RZSetting.ini", ini);
  SettingStore store;
  store.AttachSetLists(SettingStore::kCameras);
  store.camCount = 9;
  store.cameras[4].index = 4;
  std::strcpy(store.cameras[4].name, "Door");
  store.cameras[4].setList[1].pin = 12;
  ASSERT_TRUE(store.Load(dir.path()));
  EXPECT_EQ(store.cameras[4].setList[0].pin, 3);
  EXPECT_EQ(store.cameras[4].setList[1].pin, 12);
  EXPECT_EQ(store.cameras[4].index, 4);
  EXPECT_STREQ(store.cameras[4].name, "Door");
  EXPECT_EQ(store.camCount, 9);
}

TEST(SettingsFileTest, RecordsWithoutSetListsGetOnlyTheirCameraValues) {
  std::string ini = "[Camera70]\nEnable=1\nColor=9\nSetCount=1\nSet0_Pin=2\n";
  LoadedStore s(&ini, 64);
  EXPECT_TRUE(s.camera(70).enable);
  EXPECT_EQ(s.camera(70).color, 9u);
  EXPECT_EQ(s.camera(70).setCount, 1);
  EXPECT_EQ(s.camera(70).setList, nullptr);
}

// --- Saving --------------------------------------------------------------

namespace {

void Announce(SettingStore& store, int camera) { store.cameras[camera].index = camera; }

RZ_Set MakeSet(int left, int top, int right, int bottom, const char* msg, int module, int pin) {
  RZ_Set s;
  s.Clear();
  s.rect = RZ_SetRect{top, bottom, left, right};
  std::strncpy(s.msg, msg, sizeof s.msg - 1);
  s.module = module;
  s.pin = pin;
  return s;
}

}  // namespace

TEST(SettingsSaveTest, WritesAnnouncedCamerasKeyByKey) {
  rztest::TempFolder dir;
  SettingStore store;
  store.AttachSetLists(SettingStore::kCameras);
  Announce(store, 0);
  Announce(store, 3);
  store.cameras[3].setCount = 1;
  store.cameras[3].setList[0] = MakeSet(10, 20, 110, 80, "Gate", 0, 2);
  store.cameras[3].enable = false;
  store.cameras[0].enable = true;  // no sets: saved disabled
  store.cameras[7].setCount = 1;   // never announced: not saved
  store.cameras[7].setList[0] = MakeSet(1, 1, 2, 2, "x", 0, 0);

  ASSERT_TRUE(SettingsFile::Save(store, 3, true, dir.path()));
  EXPECT_EQ(dir.Read("RZSetting.ini"),
            "[Camera0]\r\nEnable=0\r\nColor=16776960\r\nSetCount=0\r\n"
            "[Camera3]\r\nEnable=1\r\nColor=16776960\r\nSetCount=1\r\n"
            "Set0_Rect=10,20,110,80\r\nSet0_Type=2\r\nSet0_Module=0\r\nSet0_Pin=2\r\nSet0_Msg=Gate\r\n");
  EXPECT_FALSE(store.cameras[0].enable);
  EXPECT_TRUE(store.cameras[3].enable);

  SettingStore back;
  back.AttachSetLists(SettingStore::kCameras);
  ASSERT_TRUE(back.Load(dir.path()));
  EXPECT_EQ(std::memcmp(&back.cameras[3].setList[0], &store.cameras[3].setList[0], sizeof(RZ_Set)), 0);
  EXPECT_EQ(back.cameras[7].setCount, 0);
}

TEST(SettingsSaveTest, FewerSetsKeepOldKeysAndOtherSections) {
  rztest::TempFolder dir;
  dir.Write("RZSetting.ini",
            "; written by hand\n[Camera9]\nSetCount=1\n[Camera1]\nEnable=1\nSetCount=5\n"
            "Set0_Pin=0\nSet1_Pin=1\nSet2_Pin=2\nSet3_Pin=3\nSet4_Pin=4\n");
  SettingStore store;
  store.AttachSetLists(SettingStore::kCameras);
  ASSERT_TRUE(store.Load(dir.path()));
  Announce(store, 1);
  store.cameras[1].setCount = 2;
  ASSERT_TRUE(SettingsFile::Save(store, -1, false, dir.path()));
  std::string text = dir.Read("RZSetting.ini");
  EXPECT_EQ(text.rfind("; written by hand\n[Camera9]\nSetCount=1\n[Camera1]\nEnable=1\nSetCount=2\n", 0), 0u) << text;
  EXPECT_NE(text.find("Set4_Pin=4\n"), std::string::npos);

  SettingStore back;
  back.AttachSetLists(SettingStore::kCameras);
  ASSERT_TRUE(back.Load(dir.path()));
  EXPECT_EQ(back.cameras[1].setCount, 2);
  EXPECT_EQ(back.cameras[9].setCount, 1);
}

TEST(SettingsSaveTest, OversizedCountWritesOnlyTheSlotsAndOddViewCameraSelectsNothing) {
  rztest::TempFolder dir;
  SettingStore store;
  store.AttachSetLists(SettingStore::kCameras);
  Announce(store, 2);
  store.cameras[2].setCount = 40;
  ASSERT_TRUE(SettingsFile::Save(store, 128, true, dir.path()));
  std::string text = dir.Read("RZSetting.ini");
  EXPECT_NE(text.find("SetCount=40\r\n"), std::string::npos);
  EXPECT_NE(text.find("Set31_Msg="), std::string::npos);
  EXPECT_EQ(text.find("Set32_"), std::string::npos);
}

TEST(SettingsSaveTest, UnwritableFolderFailsAndLeavesNothing) {
  rztest::TempFolder dir;
  SettingStore store;
  store.AttachSetLists(1);
  Announce(store, 0);
  EXPECT_FALSE(SettingsFile::Save(store, 0, true, dir.File("missing")));
  EXPECT_FALSE(dir.Exists("missing"));
}

TEST(SettingsFileTest, PtzControlTypes) {
  rztest::TempFolder dir;
  dir.Write("RZ_PtzSetting.ini", "[View0]\nCtrlType=3\n[view127]\nctrltype=1\n[View5]\nCtrlType=x\n");
  std::int32_t types[128];
  SettingsFile::LoadPtzCtrlTypes(types, dir.path());
  EXPECT_EQ(types[0], 3);
  EXPECT_EQ(types[127], 1);
  EXPECT_EQ(types[5], 0);  // present but not a number
  EXPECT_EQ(types[1], 2);
  SettingsFile::LoadPtzCtrlTypes(types, dir.File("none"));
  for (int t : types) EXPECT_EQ(t, 2);
}

// The loader reads a camera's section in one pass over its keys; it must
// take exactly the values that a lookup of each name would give.
TEST(SettingsFileTest, OnePassOverASectionReadsWhatLookupsWould) {
  static const char* const kNames[] = {
      "Enable", "ENABLE", "Color", "color", "SetCount", "setcount", "Set0_Rect", "SET0_rect", "Set1_Type",
      "Set01_Type", "Set+1_Type", "Set 1_Type", "Set31_Msg", "Set32_Msg", "Set1_Module", "Set1_Pin", "Set1_Msg",
      "Set1_", "Set_Pin", "Set1_Pinx", "Set0_Msg", "Set7_Rect", "Set10_Pin", "Set100_Pin",
  };
  static const char* const kSections[] = {"[Camera0]", "[Camera1]", "[Camera2]", "[camera1]", "[ CAMERA2 ]",
                                          "[Camera01]", "[Camera+1]", "[Camera]", "[Camera1x]", "[Cameras1]"};
  static const char* const kValues[] = {"1", "0", "-1", "31", "40", "12ab", "\"7\"", "", " 5 ", "1,2", "a,b",
                                        "10,20,110,80", "'quoted message'", "x"};
  std::mt19937 random(77);
  for (int run = 0; run < 300; ++run) {
    std::string ini;
    for (int lines = static_cast<int>(random() % 60); lines > 0; --lines) {
      if (random() % 12 == 0) ini += std::string(kSections[random() % (sizeof kSections / sizeof kSections[0])]) + "\n";
      if (random() % 40 == 0) ini += std::string("[Camera1\0x]\n", 12);
      ini += std::string(kNames[random() % (sizeof kNames / sizeof kNames[0])]) + "=" +
             kValues[random() % (sizeof kValues / sizeof kValues[0])] + "\n";
      if (random() % 20 == 0) ini += std::string("Set2_Pin\0x=9\n", 13);  // a name with a zero in it
    }
    platform::ProfileFile file;
    file.Parse(ini);
    std::unique_ptr<SettingsFile::Contents> read = SettingsFile::Read(file);
    ASSERT_TRUE(read);
    for (int c = 0; c < 3; ++c) {
      SCOPED_TRACE(ini);
      const std::string section = "Camera" + std::to_string(c);
      const SettingsFile::Contents::Camera& camera = read->cameras[c];
      auto lookup = [&](const std::string& key, int def) {
        return static_cast<std::int32_t>(file.GetInt(section.c_str(), key.c_str(), def));
      };
      EXPECT_EQ(camera.enable, lookup("Enable", 0) != 0);
      EXPECT_EQ(camera.color, static_cast<std::uint32_t>(lookup("Color", 16776960)));
      ASSERT_EQ(camera.setCount, lookup("SetCount", 0));
      for (size_t j = 0; j < camera.sets.size(); ++j) {
        const std::string set = "Set" + std::to_string(j) + "_";
        char rect[64];
        file.GetString(section.c_str(), (set + "Rect").c_str(), "0,0,0,0", rect, sizeof rect);
        RZ_SetRect expected{0, 0, 0, 0};
        EXPECT_EQ(camera.sets[j].rectFields, SettingsFile::ParseRect(rect, expected));
        EXPECT_EQ(std::memcmp(&camera.sets[j].rect, &expected, sizeof expected), 0);
        EXPECT_EQ(camera.sets[j].type, lookup(set + "Type", 2));
        EXPECT_EQ(camera.sets[j].module, lookup(set + "Module", -1));
        EXPECT_EQ(camera.sets[j].pin, lookup(set + "Pin", -1));
        char msg[32];
        const int n = static_cast<int>(file.GetString(section.c_str(), (set + "Msg").c_str(), "", msg, sizeof msg));
        EXPECT_EQ(camera.sets[j].msgLength, n);
        EXPECT_EQ(std::memcmp(camera.sets[j].msg, msg, static_cast<size_t>(n) + 1), 0);
      }
    }
  }
}
