#include "settings/SettingsFile.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/api/WinBase.h"
#include "platform/profile/ProfileFile.h"
#include "ptz/PtzCodes.h"
#include "settings/SettingStore.h"

namespace {

std::string CameraSection(int camera) { return "Camera" + std::to_string(camera); }

std::string SetKey(int slot, const char* field) { return "Set" + std::to_string(slot) + "_" + field; }

std::int32_t ReadInt(const platform::ProfileFile& file, const std::string& section, const std::string& key,
                     int defaultValue) {
  return static_cast<std::int32_t>(file.GetInt(section.c_str(), key.c_str(), defaultValue));
}

// One "%d" conversion: white space, an optional sign, decimal digits. Values
// beyond the 32-bit range saturate instead of wrapping.
bool ScanInt(const char*& p, std::int32_t& value) {
  const char* s = p;
  while (std::isspace(static_cast<unsigned char>(*s))) ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = (*s++ == '-');
  if (!std::isdigit(static_cast<unsigned char>(*s))) return false;
  long long v = 0;
  while (std::isdigit(static_cast<unsigned char>(*s))) {
    if (v <= INT_MAX) v = v * 10 + (*s - '0');
    ++s;
  }
  if (negative) v = -v;
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  value = static_cast<std::int32_t>(v);
  p = s;
  return true;
}

}  // namespace

std::string SettingsFile::SettingsPath(const std::string& dataFolder) {
  return dataFolder + platform::kPathSeparator + kSettingsName;
}

std::string SettingsFile::PtzPath(const std::string& dataFolder) {
  return dataFolder + platform::kPathSeparator + kPtzName;
}

std::string SettingsFile::FormatRect(const RZ_SetRect& rect) {
  char text[64];
  std::snprintf(text, sizeof text, "%d,%d,%d,%d", rect.left, rect.top, rect.right, rect.bottom);
  return text;
}

int SettingsFile::ParseRect(const char* text, RZ_SetRect& rect) {
  std::int32_t* fields[4] = {&rect.left, &rect.top, &rect.right, &rect.bottom};
  const char* p = text;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (*p != ',') return i;
      ++p;
    }
    std::int32_t value;
    if (!ScanInt(p, value)) return i;
    *fields[i] = value;
  }
  return 4;
}

bool SettingsFile::Load(SettingStore* store, const std::string& dataFolder) {
  if (store == nullptr) return false;
  platform::ProfileFile file;
  file.Load(SettingsPath(dataFolder));  // a missing file reads as all defaults

  for (int i = 0; i < SettingStore::kCameras; ++i) {
    CameraSetting& camera = store->cameras[i];
    const std::string section = CameraSection(i);
    camera.enable = ReadInt(file, section, "Enable", 0) != 0;
    camera.color = static_cast<std::uint32_t>(
        ReadInt(file, section, "Color", static_cast<std::int32_t>(CameraSetting::kDefaultColor)));
    camera.setCount = ReadInt(file, section, "SetCount", 0);
    if (!camera.setList) continue;

    // The count is kept as read; only the 32 slots of the list are filled.
    const int slots = camera.UsedSlots();
    for (int j = 0; j < slots; ++j) {
      RZ_Set& set = camera.setList[j];
      char rectText[64];
      file.GetString(section.c_str(), SetKey(j, "Rect").c_str(), "0,0,0,0", rectText, sizeof rectText);
      ParseRect(rectText, set.rect);
      set.type = ReadInt(file, section, SetKey(j, "Type"), 2);
      set.module = ReadInt(file, section, SetKey(j, "Module"), -1);
      set.pin = ReadInt(file, section, SetKey(j, "Pin"), -1);
      file.GetString(section.c_str(), SetKey(j, "Msg").c_str(), "", set.msg, sizeof set.msg);
    }
  }
  return true;
}

bool SettingsFile::Save(SettingStore& store, int viewCamera, bool viewPtzIOEnable, const std::string& dataFolder) {
  const std::string path = SettingsPath(dataFolder);
  if (CameraSetting* viewRecord = store.Camera(viewCamera)) viewRecord->enable = viewPtzIOEnable;
  for (CameraSetting& camera : store.cameras) {
    if (camera.setCount < 1) camera.enable = false;
  }

  // Apply every key to the parsed file, then replace the file in one step.
  platform::ProfileFile file;
  file.Load(path);
  for (int i = 0; i < SettingStore::kCameras; ++i) {
    const CameraSetting& camera = store.cameras[i];
    if (camera.index < 0) continue;  // not announced by the host
    const std::string section = CameraSection(i);
    auto write = [&](const std::string& key, const std::string& value) {
      file.WriteString(section.c_str(), key.c_str(), value.c_str());
    };
    write("Enable", std::to_string(camera.enable ? 1 : 0));
    write("Color", std::to_string(static_cast<std::int32_t>(camera.color)));
    write("SetCount", std::to_string(camera.setCount));
    const int slots = camera.UsedSlots();
    for (int j = 0; j < slots; ++j) {
      const RZ_Set& set = camera.setList[j];
      write(SetKey(j, "Rect"), FormatRect(set.rect));
      write(SetKey(j, "Type"), std::to_string(set.type));
      write(SetKey(j, "Module"), std::to_string(set.module));
      write(SetKey(j, "Pin"), std::to_string(set.pin));
      write(SetKey(j, "Msg"), std::string(set.msg, strnlen(set.msg, sizeof set.msg)));
    }
  }
  return file.Save(path);
}

void SettingsFile::LoadPtzCtrlTypes(std::int32_t (&types)[SettingStore::kCameras], const std::string& dataFolder) {
  platform::ProfileFile file;
  file.Load(PtzPath(dataFolder));
  for (int i = 0; i < SettingStore::kCameras; ++i) {
    types[i] = static_cast<std::int32_t>(
        file.GetInt(("View" + std::to_string(i)).c_str(), "CtrlType", kDefaultCtrlType));
  }
}
