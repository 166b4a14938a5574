#include "platform/base/WindowsDirectory.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

UINT GetWindowsDirectoryA(char* buffer, UINT size) {
  std::string folder = kDefaultWindowsDirectory;
  if (const char* v = std::getenv("WINDIR"); v != nullptr && v[0] != '\0') folder = v;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const UINT needed = static_cast<UINT>(folder.size() + 1);
  if (buffer == nullptr || size < needed) return needed;
  std::memcpy(buffer, folder.c_str(), needed);
  return needed - 1;
}

}  // namespace platform
