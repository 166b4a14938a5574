#include "platform/profile/PrivateProfile.h"

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/profile/ProfileFile.h"

namespace platform {
namespace {

// Writers of this process take turns, so two threads writing different keys
// of one file do not lose each other's change.
std::mutex writeTurn;

// A zero-separated list ended by a second zero, cut as the system cuts it:
// the last name that does not fit is shortened and followed by two zeros.
DWORD CopyList(const std::vector<std::string>& names, char* out, DWORD size) {
  if (out == nullptr || size == 0) return 0;
  if (size == 1) {
    out[0] = '\0';
    return 0;
  }
  size_t pos = 0;
  for (const std::string& name : names) {
    if (pos + name.size() + 2 > size) {
      // The names before may already fill all but the last byte: then none
      // of this one fits.
      const size_t room = pos + 2 < size ? size - 2 - pos : 0;
      std::memcpy(out + pos, name.data(), room);
      out[size - 2] = '\0';
      out[size - 1] = '\0';
      return size - 2;
    }
    std::memcpy(out + pos, name.c_str(), name.size() + 1);
    pos += name.size() + 1;
  }
  out[pos] = '\0';
  return static_cast<DWORD>(pos);
}

}  // namespace

UINT GetPrivateProfileIntA(const char* section, const char* key, int defaultValue, const char* fileName) {
  ProfileFile file;
  if (fileName != nullptr) file.Load(fileName);
  return file.GetInt(section, key, defaultValue);
}

DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue, char* out,
                               DWORD size, const char* fileName) {
  ProfileFile file;
  if (fileName != nullptr) file.Load(fileName);
  if (section == nullptr) return CopyList(file.SectionNames(), out, size);
  if (key == nullptr) return CopyList(file.KeyNames(section), out, size);
  return file.GetString(section, key, defaultValue, out, size);
}

BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* fileName) {
  if (section == nullptr || fileName == nullptr) return FALSE;
  std::lock_guard<std::mutex> turn(writeTurn);
  ProfileFile file;
  // A file that is there but cannot be read would be replaced by this one
  // key: the write fails instead.
  if (file.Read(fileName) == FileRead::kFailed) return FALSE;
  if (!file.WriteString(section, key, value)) return FALSE;
  return file.Save(fileName) ? TRUE : FALSE;
}

}  // namespace platform
