// LoadLibraryInFolderA on Windows: the system loader with the caller's
// folder searched before the application folder for a bare name.
#include "platform/base/Library.h"

#include <windows.h>

#include <string>

namespace platform {

HMODULE LoadLibraryInFolderA(const char* folder, const char* fileName) {
  if (fileName == nullptr || fileName[0] == '\0') return nullptr;
  const std::string name = fileName;
  const bool hasFolder = name.find_first_of("\\/") != std::string::npos;
  if (hasFolder || folder == nullptr || folder[0] == '\0') return ::LoadLibraryA(fileName);
  // A library already in the process is shared, wherever it came from.
  if (::GetModuleHandleA(fileName) != nullptr) return ::LoadLibraryA(fileName);
  std::string file = name;
  if (file.find('.') == std::string::npos) {
    file += ".dll";
  } else if (file.back() == '.') {
    file.pop_back();
  }
  const std::string candidate = std::string(folder) + "\\" + file;
  // A file found in the folder is the one taken: when it does not load, the
  // search ends there rather than picking up another copy.
  if (::GetFileAttributesA(candidate.c_str()) != INVALID_FILE_ATTRIBUTES) {
    return ::LoadLibraryExA(candidate.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  }
  return ::LoadLibraryA(fileName);
}

}  // namespace platform
