/*
 * Prepares set lists and loads into them; a camera without a list gets no sets from Load.
 */
#include "settings/SettingStore.h"

#include "settings/SettingsFile.h"

bool SettingStore::AttachSetLists(int count) {
  if (count > kCameras) count = kCameras;
  bool all = true;
  // AttachSetList stands before && so that one failure does not skip the cameras after it.
  for (int i = 0; i < count; ++i) all = cameras[i].AttachSetList() && all;
  return all;
}

bool SettingStore::Load(const std::string& dataFolder) { return SettingsFile::Load(this, dataFolder); }
