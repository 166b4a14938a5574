// Queries running while the settings are saved, and module tables written by
// host threads while others read them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "interface/CRZ_EXPORT_DLLApp.h"
#include "interface/RZ_EXPORT_DLL.h"
#include "settings/JsonExport.h"
#include "settings/SettingsFile.h"
#include "tests/support/DataFolder.h"

namespace {

// Two versions of a camera's sets that differ in every key.
void Fill(SettingStore& store, int version) {
  CameraSetting& c = store.cameras[1];
  c.index = 1;
  c.setCount = version == 0 ? 3 : 7;
  c.color = version == 0 ? 0x0000FF : 0x00FF00;
  for (int j = 0; j < c.setCount; ++j) {
    c.setList[j].Clear();
    c.setList[j].rect = RZ_SetRect{j, j + 10 * (version + 1), j, j + 20};
    std::snprintf(c.setList[j].msg, sizeof c.setList[j].msg, "v%d set %d", version, j);
  }
}

}  // namespace

TEST(QueriesConcurrencyTest, AQueryDuringASaveSeesTheOldOrTheNewFile) {
  rztest::DataFolder folder;
  std::string expected[2];
  for (int v = 0; v < 2; ++v) {
    SettingStore store;
    store.AttachSetLists(SettingStore::kCameras);
    Fill(store, v);
    store.cameras[1].enable = true;
    SettingsFile::Save(store, 1, true, folder.folder().path());
    SettingStore back;
    back.AttachSetLists(SettingStore::kCameras);
    back.Load(folder.folder().path());
    expected[v] = JsonExport::Document(back);
  }
  ASSERT_NE(expected[0], expected[1]);

  std::atomic<bool> stop{false};
  std::thread writer([&] {
    for (int i = 0; i < 200; ++i) {
      SettingStore store;
      store.AttachSetLists(SettingStore::kCameras);
      Fill(store, i % 2);
      ASSERT_TRUE(SettingsFile::Save(store, 1, true, folder.folder().path()));
    }
    stop = true;
  });
  std::atomic<int> seen[2] = {{0}, {0}};
  std::vector<std::thread> readers;
  std::atomic<int> mixtures{0};
  for (int r = 0; r < 3; ++r) {
    readers.emplace_back([&] {
      RZ_DATA data;
      while (!stop) {
        int length = 0;
        data.GetSaveDataEx(length, nullptr);
        std::string text(static_cast<size_t>(length) + 512, '\0');
        int size = static_cast<int>(text.size());
        if (!data.GetSaveDataEx(size, &text[0])) continue;
        text.resize(static_cast<size_t>(size));
        if (text == expected[0]) ++seen[0];
        else if (text == expected[1]) ++seen[1];
        else ++mixtures;
      }
    });
  }
  writer.join();
  for (auto& t : readers) t.join();
  EXPECT_EQ(mixtures.load(), 0);
  EXPECT_GT(seen[0] + seen[1], 0);
}

TEST(QueriesConcurrencyTest, PinNamesAndModuleTablesReplacedWhileRead) {
  CRZ_EXPORT_DLLApp app;
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    int bad = 0;
    while (!stop) {
      std::string name = app.outputPinNames.Get(2, 5);
      if (!name.empty() && name != std::string(40, 'a') && name != "b") ++bad;
      (void)app.ioModules[2].outputStates[5].load(std::memory_order_relaxed);
      (void)app.moduleCount.load(std::memory_order_relaxed);
    }
    EXPECT_EQ(bad, 0);
  });
  std::int32_t states[16] = {};
  std::uint8_t flags[16] = {};
  RZ_Module modules[3] = {};
  for (auto& m : modules) m = RZ_Module{16, 16, states, states, flags, flags};
  RZ_Init init = {};
  init.moduleCount = 3;
  init.modules = modules;
  for (int i = 0; i < 2000; ++i) {
    app.outputPinNames.Set(2, 5, i % 2 ? "b" : std::string(40, 'a').c_str());
    states[5] = i % 2;
    app.ApplyHostInfo(&init);
  }
  stop = true;
  reader.join();
}
