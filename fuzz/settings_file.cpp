// Arbitrary bytes as the settings file, parsed in memory (the file is just
// its bytes) and read into the records of a store with set lists and of one
// without, as the queries build theirs: the records keep to their 32 slots,
// every message ends within its 32 bytes, and both stores agree. The JSON
// export of such stores is fuzzed by settings_export.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/profile/ProfileFile.h"
#include "settings/SettingStore.h"
#include "settings/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ProfileFile file;
  file.Parse(std::string(reinterpret_cast<const char*>(data), size));
  std::unique_ptr<SettingsFile::Contents> contents = SettingsFile::Read(file);
  if (!contents) return 0;

  // One store for every input; the slots an input filled are cleared after
  // it, so each starts as a new store does.
  static SettingStore store;
  static const bool lists = store.AttachSetLists(SettingStore::kCameras);
  if (!lists) std::abort();
  struct Clearer {
    ~Clearer() {
      static const RZ_Set cleared = [] {
        RZ_Set set;
        set.Clear();
        return set;
      }();
      for (CameraSetting& camera : store.cameras) std::fill_n(camera.setList.get(), camera.UsedSlots(), cleared);
    }
  } clearer;
  SettingsFile::Apply(*contents, store);
  SettingStore bare;  // as the flag queries build theirs
  SettingsFile::Apply(*contents, bare);
  for (int i = 0; i < SettingStore::kCameras; ++i) {
    if (bare.cameras[i].setList || bare.cameras[i].setCount != store.cameras[i].setCount) std::abort();
    for (int j = 0; j < store.cameras[i].UsedSlots(); ++j) {
      const RZ_Set& set = store.cameras[i].setList[j];
      if (strnlen(set.msg, sizeof set.msg) == sizeof set.msg) std::abort();  // a message always ends
    }
  }
  return 0;
}
