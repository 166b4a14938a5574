// The host's view of the saved settings: RZ_DATA over files written byte for
// byte into a temporary data folder.
#include <gtest/gtest.h>
#include <json/json.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "interface/RZ_EXPORT_DLL.h"
#include "platform/testing/TestSwitches.h"
#include "tests/support/DataFolder.h"

namespace {

std::string Export() {
  RZ_DATA data;
  int length = -1;
  EXPECT_TRUE(data.GetSaveDataEx(length, nullptr));
  std::vector<char> buffer(static_cast<size_t>(length) + 1, '#');
  EXPECT_TRUE(data.GetSaveDataEx(length, buffer.data()));
  EXPECT_EQ(buffer.back(), '#') << "no byte after the text is written";
  return std::string(buffer.data(), static_cast<size_t>(length));
}

const char* kCamera3 =
    "[Camera3]\r\nEnable=1\r\nColor=16776960\r\nSetCount=1\r\n"
    "Set0_Rect=10,20,110,80\r\nSet0_Type=2\r\nSet0_Module=0\r\nSet0_Pin=2\r\nSet0_Msg=Front gate\r\n";

}  // namespace

TEST(QueriesTest, NoSettingsFile) {
  rztest::DataFolder folder;
  RZ_DATA data;
  bool flags[128];
  std::memset(flags, 1, sizeof flags);
  data.GetCamSetStatus(flags, 128);
  for (bool f : flags) EXPECT_FALSE(f);
  std::memset(flags, 1, sizeof flags);
  data.GetCamEnableStatus(flags, 128);
  for (bool f : flags) EXPECT_FALSE(f);

  unsigned long color = 0;
  int count = -1;
  RZ_Set sets[32];
  EXPECT_TRUE(data.GetCamData(5, color, count, sets));
  EXPECT_EQ(color, 0xFFFF00ul);
  EXPECT_EQ(count, 0);

  auto save = std::make_unique<RZ_SaveData>();
  std::memset(save.get(), 0, sizeof *save);
  save->enableMask = 0x10;
  EXPECT_TRUE(data.GetSaveData(*save));
  EXPECT_EQ(save->enableMask, 0x10u) << "mask is only added to";
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(save->colors[i], 0xFFFF00u);
    EXPECT_EQ(save->setCounts[i], 0);
  }

  EXPECT_EQ(Export(), "{\"camList\":[]}\n");
  int length = 0;
  EXPECT_TRUE(data.GetSaveDataEx(length, nullptr));
  EXPECT_EQ(length, 15);
}

TEST(QueriesTest, CamDataCopiesExactlyTheSets) {
  rztest::DataFolder folder;
  folder.WriteSettings(
      "[Camera7]\nColor=255\nSetCount=3\nSet0_Pin=1\nSet1_Pin=2\nSet2_Pin=3\nSet3_Pin=4\n"
      "[Camera8]\nSetCount=32\nSet0_Pin=1\n[Camera9]\nSetCount=-2\n");
  RZ_DATA data;
  RZ_Set sets[32];
  std::memset(sets, 0x77, sizeof sets);
  unsigned long color = 0;
  int count = 0;
  ASSERT_TRUE(data.GetCamData(7, color, count, sets));
  EXPECT_EQ(color, 255ul);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(sets[2].pin, 3);
  const auto* bytes = reinterpret_cast<const unsigned char*>(sets);
  for (size_t i = 180; i < sizeof sets; ++i) ASSERT_EQ(bytes[i], 0x77) << "byte " << i << " was written";

  // 32 or fewer than 1: the count is reported, no set is copied.
  for (int camera : {8, 9}) {
    std::memset(sets, 0x77, sizeof sets);
    ASSERT_TRUE(data.GetCamData(camera, color, count, sets));
    EXPECT_EQ(count, camera == 8 ? 32 : -2);
    for (size_t i = 0; i < sizeof sets; ++i) ASSERT_EQ(bytes[i], 0x77);
  }

  color = 1;
  count = 1;
  EXPECT_FALSE(data.GetCamData(128, color, count, sets));
  EXPECT_FALSE(data.GetCamData(-1, color, count, sets));
  EXPECT_FALSE(data.GetCamData(7, color, count, nullptr));
  EXPECT_EQ(color, 1ul);
  EXPECT_EQ(count, 1);
}

TEST(QueriesTest, StatusFlagsAndTheirBounds) {
  rztest::DataFolder folder;
  folder.WriteSettings("[Camera0]\nEnable=1\nSetCount=1\n[Camera2]\nSetCount=-1\n[Camera127]\nEnable=7\n");
  RZ_DATA data;
  // One guard byte beyond 128 entries: a count above 128 fills only 128.
  bool flags[129];
  std::memset(flags, 0, sizeof flags);
  reinterpret_cast<unsigned char*>(flags)[128] = 0x55;
  data.GetCamSetStatus(flags, 1000);
  EXPECT_TRUE(flags[0]);
  EXPECT_FALSE(flags[1]);
  EXPECT_TRUE(flags[2]) << "a negative count reports true";
  EXPECT_EQ(reinterpret_cast<unsigned char*>(flags)[128], 0x55);
  data.GetCamEnableStatus(flags, 1000);
  EXPECT_TRUE(flags[0]);
  EXPECT_FALSE(flags[2]);
  EXPECT_TRUE(flags[127]);
  EXPECT_EQ(reinterpret_cast<unsigned char*>(flags)[128], 0x55);
  // Counts of 0 and below touch nothing; a null array is refused.
  std::memset(flags, 0, sizeof flags);
  data.GetCamSetStatus(flags, -3);
  data.GetCamEnableStatus(flags, 0);
  EXPECT_FALSE(flags[0]);
  data.GetCamSetStatus(nullptr, 5);
}

TEST(QueriesTest, SaveDataRecord) {
  rztest::DataFolder folder;
  folder.WriteSettings(
      "[Camera0]\nEnable=1\n[Camera31]\nEnable=1\nColor=5\nSetCount=2\nSet1_Msg=hi\n"
      "[Camera40]\nEnable=1\nSetCount=1\n[Camera63]\nSetCount=40\n[Camera64]\nSetCount=1\nColor=9\n");
  auto save = std::make_unique<RZ_SaveData>();
  std::memset(save.get(), 0xEE, sizeof *save);
  save->enableMask = 0;
  ASSERT_TRUE(RZ_DATA().GetSaveData(*save));
  EXPECT_EQ(save->enableMask, 0x80000001u);
  EXPECT_EQ(save->unused, static_cast<std::int32_t>(0xEEEEEEEE));
  EXPECT_EQ(save->colors[31], 5u);
  EXPECT_EQ(save->setCounts[31], 2);
  EXPECT_STREQ(save->sets[31][1].msg, "hi");
  EXPECT_EQ(save->sets[31][2].pin, static_cast<std::int32_t>(0xEEEEEEEE)) << "slots past the count untouched";
  EXPECT_EQ(save->setCounts[40], 1);
  EXPECT_EQ(save->setCounts[63], 40);
  EXPECT_EQ(save->sets[63][0].pin, static_cast<std::int32_t>(0xEEEEEEEE)) << "a count of 40 copies nothing";
  EXPECT_EQ(save->sets[0][0].pin, static_cast<std::int32_t>(0xEEEEEEEE));
}

TEST(QueriesTest, ExportDocument) {
  rztest::DataFolder folder;
  folder.WriteSettings(std::string(kCamera3) + "[Camera5]\nSetCount=32\n[Camera6]\nSetCount=-1\n[Camera9]\nSetCount=0\n");
  EXPECT_EQ(Export(),
            "{\"camList\":[{\"color\":16776960,\"enable\":true,\"index\":3,\"setCount\":1,\"setList\":["
            "{\"module\":0,\"msg\":\"Front gate\",\"pin\":2,\"rect\":\"10,20,110,80\",\"type\":2}]}]}\n");
}

TEST(QueriesTest, ExportWritesMessageBytesUnchangedAndEscapesControls) {
  rztest::DataFolder folder;
  // 0xB7 0x73: not UTF-8 (a code page text); 0xC4 0xE3: a GBK pair.
  folder.WriteSettings(
      "[Camera0]\nSetCount=3\nColor=-1\nSet0_Msg=a\xB7s\xC4\xE3\nSet1_Msg=say \"hi\" \\ /\n"
      "Set2_Msg=\x01\x08\x09\x0C\x1F\x7F\n");
  std::string text = Export();
  EXPECT_NE(text.find("\"msg\":\"a\xB7s\xC4\xE3\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"msg\":\"say \\\"hi\\\" \\\\ /\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"msg\":\"\\u0001\\b\\t\\f\\u001f\x7F\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"color\":-1,"), std::string::npos);
  // Still a document jsoncpp reads back.
  Json::Value root;
  Json::CharReaderBuilder builder;
  std::string errors;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  ASSERT_TRUE(reader->parse(text.data(), text.data() + text.size(), &root, &errors)) << errors;
  EXPECT_EQ(root["camList"][0]["setList"][1]["msg"].asString(), "say \"hi\" \\ /");
}

TEST(QueriesTest, ExportMatchesTheCompactWriterOnPlainText) {
  rztest::DataFolder folder;
  std::string ini;
  for (int c = 0; c < 128; c += 9) {
    ini += "[Camera" + std::to_string(c) + "]\nEnable=" + std::to_string(c % 2) + "\nSetCount=" +
           std::to_string(c % 31 + 1) + "\n";
    for (int j = 0; j < c % 31 + 1; ++j) {
      ini += "Set" + std::to_string(j) + "_Rect=" + std::to_string(j) + ",2,3," + std::to_string(c) +
             "\nSet" + std::to_string(j) + "_Msg=m" + std::to_string(j) + "\n";
    }
  }
  folder.WriteSettings(ini);
  std::string text = Export();
  Json::Value root;
  Json::Reader().parse(text, root);
  EXPECT_EQ(text, Json::FastWriter().write(root));
  EXPECT_EQ(root["camList"].size(), 15u);
}

TEST(QueriesTest, SecondCallNeverOverrunsTheHostBuffer) {
  rztest::DataFolder folder;
  RZ_DATA data;
  int length = 0;
  ASSERT_TRUE(data.GetSaveDataEx(length, nullptr));
  ASSERT_EQ(length, 15);
  // A save between the two calls makes the text longer.
  folder.WriteSettings(kCamera3);
  std::vector<char> buffer(static_cast<size_t>(length), '#');
  int given = length;
  EXPECT_FALSE(data.GetSaveDataEx(given, buffer.data()));
  EXPECT_GT(given, length) << "the host learns the size it needs";
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), std::string(15, '#'));
  // With that size it fits.
  buffer.assign(static_cast<size_t>(given), '#');
  int size = given;
  EXPECT_TRUE(data.GetSaveDataEx(size, buffer.data()));
  EXPECT_EQ(size, given);
  EXPECT_EQ(buffer.back(), '\n');
  // A save that makes it shorter again: the text is copied, and the length
  // says where it ends; the rest of the buffer is left alone.
  folder.WriteSettings("");
  buffer.assign(static_cast<size_t>(given), '#');
  size = given;
  EXPECT_TRUE(data.GetSaveDataEx(size, buffer.data()));
  EXPECT_EQ(size, 15);
  EXPECT_EQ(std::string(buffer.data(), 15), "{\"camList\":[]}\n");
  EXPECT_EQ(buffer[15], '#');
}

// The text call may give the text its length call made, but only for the file
// as it still is: every change between the two calls must show, also those
// that keep the length, the size or even the file's time stamps.
TEST(QueriesTest, TextCallSeesEveryChangeSinceTheLengthCall) {
  const std::string before = kCamera3;
  std::string after = before;
  after.replace(after.find("Set0_Pin=2"), 10, "Set0_Pin=3");  // same size, same text length
  rztest::DataFolder other;
  other.WriteSettings(after);
  struct Case {
    const char* name;
    std::function<void(const rztest::DataFolder&)> change;
    std::string expected;  // the file's text after the change
  };
  const std::string empty = "{\"camList\":[]}\n";
  const Case cases[] = {
      {"rewritten in place, time stamps put back",
       [&](const rztest::DataFolder& folder) {
         const std::string path = folder.folder().File("RZSetting.ini");
         struct stat st;
         ASSERT_EQ(stat(path.c_str(), &st), 0);
         FILE* f = std::fopen(path.c_str(), "r+b");
         ASSERT_NE(f, nullptr);
         std::fwrite(after.data(), 1, after.size(), f);
         std::fclose(f);
         const struct timespec times[2] = {st.st_atim, st.st_mtim};
         ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
       },
       ""},
      {"replaced by a file of the same size", [&](const rztest::DataFolder& folder) { folder.WriteSettings(after); },
       ""},
      {"data folder moved to another file", [&](const rztest::DataFolder&) { theApp.dataFolder = other.folder().path(); },
       ""},
      {"removed", [](const rztest::DataFolder& folder) { std::remove(folder.folder().File("RZSetting.ini").c_str()); },
       empty},
      {"made unreadable",
       [](const rztest::DataFolder& folder) {
         platform::SetFileUnreadable(folder.folder().File("RZSetting.ini"), true);
       },
       empty},
  };
  std::string expectedAfter;
  {
    rztest::DataFolder probe;
    probe.WriteSettings(after);
    expectedAfter = Export();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rztest::DataFolder folder;
    folder.WriteSettings(before);
    RZ_DATA data;
    int length = 0;
    ASSERT_TRUE(data.GetSaveDataEx(length, nullptr));
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '#');
    const std::string textBefore = Export();
    ASSERT_EQ(textBefore.size(), static_cast<size_t>(length));
    ASSERT_TRUE(data.GetSaveDataEx(length, nullptr));  // the length call again, as a host would
    c.change(folder);
    int size = length;
    EXPECT_TRUE(data.GetSaveDataEx(size, buffer.data()));
    const std::string expected = c.expected.empty() ? expectedAfter : c.expected;
    EXPECT_EQ(size, static_cast<int>(expected.size()));
    EXPECT_EQ(std::string(buffer.data(), expected.size()), expected);
    EXPECT_NE(expected, textBefore);
    platform::SetFileUnreadable(folder.folder().File("RZSetting.ini"), false);
  }
}

// A settings file saved as Unicode (UTF-16 with its byte-order mark) is read
// as the profile functions read it, by the export as by the binary queries.
TEST(QueriesTest, AUnicodeSettingsFileReadsAlikeInEveryQuery) {
  rztest::DataFolder folder;
  std::string utf16 = "\xFF\xFE";
  for (const char* c = kCamera3; *c != '\0'; ++c) utf16 += std::string{*c, '\0'};
  folder.WriteSettings(utf16);
  RZ_DATA data;
  unsigned long color = 0;
  int count = 0;
  RZ_Set sets[32];
  ASSERT_TRUE(data.GetCamData(3, color, count, sets));
  EXPECT_EQ(count, 1);
  EXPECT_STREQ(sets[0].msg, "Front gate");
  const std::string expected =
      "{\"camList\":[{\"color\":16776960,\"enable\":true,\"index\":3,\"setCount\":1,\"setList\":["
      "{\"module\":0,\"msg\":\"Front gate\",\"pin\":2,\"rect\":\"10,20,110,80\",\"type\":2}]}]}\n";
  EXPECT_EQ(Export(), expected);
}
