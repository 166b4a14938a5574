#include "settings/SettingsFile.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/api/WinBase.h"
#include "platform/profile/ProfileFile.h"
#include "ptz/PtzCodes.h"
#include "settings/SettingStore.h"

namespace {

std::string CameraSection(int camera) { return "Camera" + std::to_string(camera); }

std::string SetKey(int slot, const char* field) { return "Set" + std::to_string(slot) + "_" + field; }

// The same into a buffer of the caller's, for loads that make no strings.
const char* SetKey(char (&out)[24], int slot, const char* field) {
  std::snprintf(out, sizeof out, "Set%d_%s", slot, field);
  return out;
}

std::int32_t ReadInt(const platform::ProfileFile& file, const char* section, const char* key, int defaultValue) {
  return static_cast<std::int32_t>(file.GetInt(section, key, defaultValue));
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

std::unique_ptr<SettingsFile::Contents> SettingsFile::Read(const std::string& dataFolder) {
  platform::ProfileFile file;
  // A missing file reads as all defaults; an unreadable one too, but says so.
  const bool failed = file.Read(SettingsPath(dataFolder)) == platform::FileRead::kFailed;
  std::unique_ptr<Contents> contents = Read(file);
  if (contents) contents->readFailed = failed;
  return contents;
}

std::unique_ptr<SettingsFile::Contents> SettingsFile::Read(const platform::ProfileFile& file) {
  std::unique_ptr<Contents> contents(new (std::nothrow) Contents);
  if (!contents) return nullptr;
  contents->readFailed = false;
  for (int i = 0; i < SettingStore::kCameras; ++i) {
    Contents::Camera& camera = contents->cameras[i];
    char section[16];
    std::snprintf(section, sizeof section, "Camera%d", i);
    camera.enable = ReadInt(file, section, "Enable", 0) != 0;
    camera.color = static_cast<std::uint32_t>(
        ReadInt(file, section, "Color", static_cast<std::int32_t>(CameraSetting::kDefaultColor)));
    camera.setCount = ReadInt(file, section, "SetCount", 0);

    // The count is kept as read; only the 32 slots of a list are filled.
    const int slots = camera.setCount <= 0 ? 0 : std::min<int>(camera.setCount, CameraSetting::kSetSlots);
    for (int j = 0; j < slots; ++j) {
      Contents::Set& set = camera.sets[j];
      char key[24];
      char rectText[64];
      file.GetString(section, SetKey(key, j, "Rect"), "0,0,0,0", rectText, sizeof rectText);
      set.rect = RZ_SetRect{0, 0, 0, 0};
      set.rectFields = ParseRect(rectText, set.rect);
      set.type = ReadInt(file, section, SetKey(key, j, "Type"), 2);
      set.module = ReadInt(file, section, SetKey(key, j, "Module"), -1);
      set.pin = ReadInt(file, section, SetKey(key, j, "Pin"), -1);
      set.msgLength = static_cast<int>(file.GetString(section, SetKey(key, j, "Msg"), "", set.msg, sizeof set.msg));
    }
  }
  return contents;
}

void SettingsFile::Apply(const Contents& contents, SettingStore& store) {
  store.readFailed = contents.readFailed;
  for (int i = 0; i < SettingStore::kCameras; ++i) {
    const Contents::Camera& from = contents.cameras[i];
    CameraSetting& camera = store.cameras[i];
    camera.enable = from.enable;
    camera.color = from.color;
    camera.setCount = from.setCount;
    const int slots = camera.UsedSlots();
    for (int j = 0; j < slots; ++j) {
      const Contents::Set& set = from.sets[j];
      RZ_Set& to = camera.setList[j];
      // A rectangle text that stops early keeps the fields it does not supply.
      std::int32_t RZ_SetRect::*const fields[4] = {&RZ_SetRect::left, &RZ_SetRect::top, &RZ_SetRect::right,
                                                   &RZ_SetRect::bottom};
      for (int f = 0; f < set.rectFields; ++f) to.rect.*fields[f] = set.rect.*fields[f];
      to.type = set.type;
      to.module = set.module;
      to.pin = set.pin;
      std::memcpy(to.msg, set.msg, static_cast<size_t>(set.msgLength) + 1);
    }
  }
}

bool SettingsFile::Load(SettingStore* store, const std::string& dataFolder) {
  if (store == nullptr) return false;
  std::unique_ptr<Contents> contents = Read(dataFolder);
  if (!contents) return false;
  Apply(*contents, *store);
  return true;
}

bool SettingsFile::Save(SettingStore& store, int viewCamera, bool viewPtzIOEnable, const std::string& dataFolder) {
  // Records loaded from a file that could not be read, or a file that cannot
  // be read now: either save would replace what the file holds.
  if (store.readFailed) return false;
  const std::string path = SettingsPath(dataFolder);
  platform::ProfileFile file;
  if (file.Read(path) == platform::FileRead::kFailed) return false;

  if (CameraSetting* viewRecord = store.Camera(viewCamera)) viewRecord->enable = viewPtzIOEnable;
  for (CameraSetting& camera : store.cameras) {
    if (camera.setCount < 1) camera.enable = false;
  }
  // Apply every key to the parsed file, then replace the file in one step.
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
    char section[16];
    std::snprintf(section, sizeof section, "View%d", i);
    types[i] = static_cast<std::int32_t>(file.GetInt(section, "CtrlType", kDefaultCtrlType));
  }
}
