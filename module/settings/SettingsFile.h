#pragma once
// The two settings files of the data folder:
//   RZSetting.ini      sets, colour and control flag per camera ("Camera%d")
//   RZ_PtzSetting.ini  PTZ control type per camera ("View%d", "CtrlType")
#include <cstdint>
#include <string>

#include "interface/RZ_EXPORT_DLL.h"
#include "settings/SettingStore.h"

class SettingsFile {
 public:
  static constexpr const char* kSettingsName = "RZSetting.ini";
  static constexpr const char* kPtzName = "RZ_PtzSetting.ini";

  static std::string SettingsPath(const std::string& dataFolder);
  static std::string PtzPath(const std::string& dataFolder);

  // Reads every camera section into store. Missing files, sections and keys
  // give the defaults. False only for a null store.
  static bool Load(SettingStore* store, const std::string& dataFolder);

  // Writes the store the way the setup dialog saves: the view's camera takes
  // the view's control flag, cameras without sets are saved disabled, and
  // only cameras the host announced are written. All keys of one save go to
  // the file at once; the old file stays whole if the write fails. False when
  // the file could not be written.
  static bool Save(SettingStore& store, int viewCamera, bool viewPtzIOEnable, const std::string& dataFolder);

  // The PTZ control types of cameras 0 to 127 (default kDefaultCtrlType).
  static void LoadPtzCtrlTypes(std::int32_t (&types)[SettingStore::kCameras], const std::string& dataFolder);

  // "%d,%d,%d,%d" of left, top, right, bottom, and its reading: a field the
  // text does not supply keeps its value. Returns how many fields were read.
  static std::string FormatRect(const RZ_SetRect& rect);
  static int ParseRect(const char* text, RZ_SetRect& rect);
};
