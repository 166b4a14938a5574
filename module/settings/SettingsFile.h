#pragma once
// The two settings files of the data folder:
//   RZSetting.ini      sets, colour and control flag per camera ("Camera%d")
//   RZ_PtzSetting.ini  PTZ control type per camera ("View%d", "CtrlType")
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "interface/RZ_EXPORT_DLL.h"
#include "settings/SettingStore.h"

namespace platform {
class ProfileFile;
}

class SettingsFile {
 public:
  static constexpr const char* kSettingsName = "RZSetting.ini";
  static constexpr const char* kPtzName = "RZ_PtzSetting.ini";

  static std::string SettingsPath(const std::string& dataFolder);
  static std::string PtzPath(const std::string& dataFolder);

  // What the file says for every camera, read without touching any store,
  // so that the slow part of a load needs no lock: each value as the loader
  // would store it, and for each set rectangle how many of its four numbers
  // the text supplied.
  struct Contents {
    struct Set {
      RZ_SetRect rect;
      int rectFields;
      std::int32_t type;
      std::int32_t module;
      std::int32_t pin;
      char msg[sizeof(RZ_Set::msg)];  // zero-terminated; what follows the zero is not stored
      int msgLength;
    };
    struct Camera {
      bool enable;
      std::uint32_t color;
      std::int32_t setCount;
      std::vector<Set> sets;  // the first min(setCount, 32), read whatever the store will take
    };
    // The file is there but could not be read: every value is its default,
    // which is no picture of the file.
    bool readFailed = false;
    Camera cameras[SettingStore::kCameras];
  };

  // Reads the settings file of dataFolder, or an already parsed profile.
  // Missing files, sections and keys give the defaults. Null only without
  // memory for the result.
  static std::unique_ptr<Contents> Read(const std::string& dataFolder);
  static std::unique_ptr<Contents> Read(const platform::ProfileFile& file);
  // Stores contents in the records as a load does: slots from setCount on,
  // identities and names are not touched; a record without a set list takes
  // only its flags. Records store.readFailed.
  static void Apply(const Contents& contents, SettingStore& store);

  // Reads every camera section into store (Read, then Apply). False only for
  // a null store, or without memory for the reading.
  static bool Load(SettingStore* store, const std::string& dataFolder);
  // The same over the settings file's bytes as already read whole (a Unicode
  // file is told by its mark): readFailed when the file is there but could
  // not be read (content is then empty).
  static bool LoadContent(SettingStore* store, std::string content, bool readFailed);

  // Writes the store the way the setup dialog saves: the view's camera takes
  // the view's control flag, cameras without sets are saved disabled, and
  // only cameras the host announced are written (none announced: the file is
  // not touched, and the result is true). All keys of one save go to
  // the file at once; the old file stays whole if the write fails. False when
  // the file could not be written, and without writing when the file is there
  // but cannot be read now, or could not when the store was loaded: what the
  // file holds would be lost.
  static bool Save(SettingStore& store, int viewCamera, bool viewPtzIOEnable, const std::string& dataFolder);

  // The PTZ control types of cameras 0 to 127 (default kDefaultCtrlType).
  static void LoadPtzCtrlTypes(std::int32_t (&types)[SettingStore::kCameras], const std::string& dataFolder);

  // "%d,%d,%d,%d" of left, top, right, bottom, and its reading: a field the
  // text does not supply keeps its value. Returns how many fields were read.
  static std::string FormatRect(const RZ_SetRect& rect);
  static int ParseRect(const char* text, RZ_SetRect& rect);

 private:
  static std::unique_ptr<Contents> ReadOrThrow(const platform::ProfileFile& file);
};
