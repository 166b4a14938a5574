#include "settings/SettingStore.h"

#include "settings/SettingsFile.h"

void SettingStore::AttachSetLists(int count) {
  if (count > kCameras) count = kCameras;
  for (int i = 0; i < count; ++i) cameras[i].AttachSetList();
}

bool SettingStore::Load(const std::string& dataFolder) { return SettingsFile::Load(this, dataFolder); }
