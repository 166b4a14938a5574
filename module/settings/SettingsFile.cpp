#include "settings/SettingsFile.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "platform/api/WinBase.h"
#include "platform/profile/ProfileFile.h"
#include "ptz/PtzCodes.h"
#include "settings/SettingStore.h"

namespace {

std::string CameraSection(int camera) { return "Camera" + std::to_string(camera); }

std::string SetKey(int slot, const char* field) { return "Set" + std::to_string(slot) + "_" + field; }


// One "%d" conversion as the "C" locale reads it: white space, an optional
// sign, decimal digits. Values beyond the 32-bit range saturate instead of
// wrapping.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool ScanInt(const char*& p, std::int32_t& value) {
  const char* s = p;
  while (IsSpace(*s)) ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = (*s++ == '-');
  if (!IsDigit(*s)) return false;
  long long v = 0;
  while (IsDigit(*s)) {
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

// The values of one camera section's keys that the loader reads, by name
// as a lookup would match it: case aside, "Enable", "Color", "SetCount" and
// "Set" + the slot in plain decimal + "_Rect", "_Type", "_Module", "_Pin" or
// "_Msg".
enum SetField { kRect, kType, kModule, kPin, kMsg, kSetFields };

// Names compare as the profile compares them: ASCII letters without regard
// to case, every other byte as it is.
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < b.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

// A section's key lines come in file order, repeats included; the first of
// each name is the one a lookup finds, so a value once taken is kept.
struct CameraKeys {
  struct Value {
    bool present = false;
    std::string_view text;
  };
  Value enable, color, setCount;
  // Set keys by slot and field; a field's bit in `found` says its text is
  // there (the texts are not cleared for each of 128 sections).
  std::uint32_t found[kSetFields] = {};
  std::string_view sets[CameraSetting::kSetSlots][kSetFields];

  Value Set(int slot, int field) const {
    if ((found[field] >> slot & 1u) == 0) return Value{};
    return Value{true, sets[slot][field]};
  }

  static void TakeFirst(Value& v, std::string_view value) {
    if (!v.present) v = Value{true, value};
  }

  void Take(std::string_view name, std::string_view value) {
    if (name.size() < 5) return;
    switch (FoldAscii(name[0])) {
      case 'e':
        if (SameText(name, "Enable")) TakeFirst(enable, value);
        break;
      case 'c':
        if (SameText(name, "Color")) TakeFirst(color, value);
        break;
      case 's':
        if (!SameText(name.substr(0, 3), "Set")) break;
        if (SameText(name, "SetCount")) {
          TakeFirst(setCount, value);
        } else {
          TakeSetKey(name.substr(3), value);
        }
        break;
      default:
        break;
    }
  }

  void TakeSetKey(std::string_view rest, std::string_view value) {
    // The slot as "%d" writes it: no sign, no leading zero.
    size_t digits = 0;
    while (digits < rest.size() && digits < 3 && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    if (digits == 0 || (digits > 1 && rest[0] == '0') || digits == rest.size() || rest[digits] != '_') return;
    int slot = 0;
    for (size_t d = 0; d < digits; ++d) slot = slot * 10 + (rest[d] - '0');
    if (slot >= CameraSetting::kSetSlots) return;
    const std::string_view field = rest.substr(digits + 1);
    int f;
    switch (field.size()) {
      case 3:
        f = SameText(field, "Pin") ? kPin : SameText(field, "Msg") ? kMsg : -1;
        break;
      case 4:
        f = SameText(field, "Rect") ? kRect : SameText(field, "Type") ? kType : -1;
        break;
      case 6:
        f = SameText(field, "Module") ? kModule : -1;
        break;
      default:
        f = -1;
    }
    if (f < 0 || (found[f] >> slot & 1u) != 0) return;
    found[f] |= 1u << slot;
    sets[slot][f] = value;
  }
};

// The camera of a section name that a lookup of "Camera%d" finds (0 to
// 127, case aside), or -1.
int CameraNumber(std::string_view name) {
  if (name.size() < 7 || name.size() > 9 || !SameText(name.substr(0, 6), "Camera")) return -1;
  const std::string_view digits = name.substr(6);
  if (digits.size() > 1 && digits[0] == '0') return -1;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n < SettingStore::kCameras ? n : -1;
}

std::int32_t IntOf(const CameraKeys::Value& v, int defaultValue) {
  if (!v.present) return defaultValue;
  return static_cast<std::int32_t>(platform::ProfileFile::IntValue(v.text, defaultValue));
}

// As GetString into a buffer of `size`: the value or the default, cut to
// size - 1 and zero-terminated. Returns the length.
int TextOf(const CameraKeys::Value& v, const char* defaultValue, char* out, size_t size) {
  const std::string_view text = v.present ? v.text : std::string_view(defaultValue);
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<int>(n);
}

void ReadCamera(const CameraKeys& keys, SettingsFile::Contents::Camera& camera) {
  camera.enable = IntOf(keys.enable, 0) != 0;
  camera.color = static_cast<std::uint32_t>(IntOf(keys.color, static_cast<std::int32_t>(CameraSetting::kDefaultColor)));
  camera.setCount = IntOf(keys.setCount, 0);
  // The count is kept as read; only the 32 slots of a list are filled. A
  // slot none of whose keys is there is all defaults (the rectangle text
  // "0,0,0,0").
  const int slots = camera.setCount <= 0 ? 0 : std::min<int>(camera.setCount, CameraSetting::kSetSlots);
  static const SettingsFile::Contents::Set kDefaults = {RZ_SetRect{0, 0, 0, 0}, 4, 2, -1, -1, {}, 0};
  camera.sets.assign(static_cast<size_t>(slots), kDefaults);
  std::uint32_t withKeys = 0;
  for (std::uint32_t f : keys.found) withKeys |= f;
  for (int j = 0; j < slots; ++j) {
    if ((withKeys >> j & 1u) == 0) continue;
    SettingsFile::Contents::Set& set = camera.sets[j];
    const CameraKeys::Value rect = keys.Set(j, kRect);
    if (rect.present) {
      char rectText[64];
      TextOf(rect, "", rectText, sizeof rectText);
      set.rectFields = SettingsFile::ParseRect(rectText, set.rect);
    }
    set.type = IntOf(keys.Set(j, kType), 2);
    set.module = IntOf(keys.Set(j, kModule), -1);
    set.pin = IntOf(keys.Set(j, kPin), -1);
    set.msgLength = TextOf(keys.Set(j, kMsg), "", set.msg, sizeof set.msg);
  }
}

// A value is one line of the file: a line break in a message (a host can
// push any bytes into one) would end its key there and make the rest a key
// or section of its own. Each break is written as a space.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

}  // namespace

// Without a data folder there is no file: the empty path opens nothing, so
// it reads as a missing file, and a save refuses it, instead of the name
// landing in the root of the current drive.
std::string SettingsFile::SettingsPath(const std::string& dataFolder) {
  if (dataFolder.empty()) return std::string();
  return dataFolder + platform::kPathSeparator + kSettingsName;
}

std::string SettingsFile::PtzPath(const std::string& dataFolder) {
  if (dataFolder.empty()) return std::string();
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
  try {
    return ReadOrThrow(file);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::unique_ptr<SettingsFile::Contents> SettingsFile::ReadOrThrow(const platform::ProfileFile& file) {
  auto contents = std::make_unique<Contents>();
  // Only the camera sections the file has are read, each in one pass over
  // its keys, rather than a lookup for each of the 163 names each of 128
  // cameras may have: a file may hold few of them, or claim 31 sets per
  // camera and hold none of their keys.
  bool present[SettingStore::kCameras] = {};
  file.ForEachSection([&](std::string_view name) {
    const int camera = CameraNumber(name);
    if (camera < 0) return;
    present[camera] = true;
    const std::string section(name);
    CameraKeys keys;
    file.ForEachKeyLine(section.c_str(), [&keys](std::string_view key, std::string_view value) { keys.Take(key, value); });
    ReadCamera(keys, contents->cameras[camera]);
  });
  const CameraKeys none;
  for (int i = 0; i < SettingStore::kCameras; ++i) {
    if (!present[i]) ReadCamera(none, contents->cameras[i]);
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

bool SettingsFile::LoadContent(SettingStore* store, std::string content, bool readFailed) {
  if (store == nullptr) return false;
  platform::ProfileFile file;
  // The bytes as a file holds them: a Unicode file is read as Unicode.
  if (!file.ParseFileBytes(std::move(content))) readFailed = true;
  std::unique_ptr<Contents> contents = Read(file);
  if (!contents) return false;
  contents->readFailed = readFailed;
  Apply(*contents, *store);
  return true;
}

bool SettingsFile::Save(SettingStore& store, int viewCamera, bool viewPtzIOEnable, const std::string& dataFolder) {
  // Records loaded from a file that could not be read, or a file that cannot
  // be read now: either save would replace what the file holds.
  if (store.readFailed) return false;
  const std::string path = SettingsPath(dataFolder);
  if (path.empty()) return false;
  platform::ProfileFile file;
  if (file.Read(path) == platform::FileRead::kFailed) return false;

  if (CameraSetting* viewRecord = store.Camera(viewCamera)) viewRecord->enable = viewPtzIOEnable;
  for (CameraSetting& camera : store.cameras) {
    if (camera.setCount < 1) camera.enable = false;
  }
  // Without an announced camera there is nothing to write, and the file is
  // left as it is (or absent).
  bool announced = false;
  for (const CameraSetting& camera : store.cameras) announced = announced || camera.index >= 0;
  if (!announced) return true;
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
      write(SetKey(j, "Msg"), OneLine(std::string(set.msg, strnlen(set.msg, sizeof set.msg))));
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
