// LoadLibraryInFolderA on Windows: the system loader with the caller's
// folder searched before the application folder for a bare name, and only
// the application and system folders after it.
#include "platform/base/Library.h"

#include <windows.h>

#include <string>

namespace platform {

HMODULE LoadLibraryInFolderA(const char* folder, const char* fileName) {
  if (fileName == nullptr || fileName[0] == '\0') return nullptr;
  const std::string name = fileName;
  const bool hasFolder = name.find_first_of("\\/") != std::string::npos;
  if (hasFolder) return ::LoadLibraryA(fileName);
  // A library already in the process is shared, wherever it came from.
  if (::GetModuleHandleA(fileName) != nullptr) return ::LoadLibraryA(fileName);
  std::string file = name;
  if (file.find('.') == std::string::npos) {
    file += ".dll";
  } else if (file.back() == '.') {
    file.pop_back();
  }
  if (folder != nullptr && folder[0] != '\0') {
    const std::string candidate = std::string(folder) + "\\" + file;
    // A file found in the folder is the one taken: when it does not load,
    // the search ends there rather than picking up another copy.
    if (::GetFileAttributesA(candidate.c_str()) != INVALID_FILE_ATTRIBUTES) {
      return ::LoadLibraryExA(candidate.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
  }
  // Then the application folder and the system's, never the working folder
  // or PATH: whoever starts the host chooses those, and a library found
  // there would run inside it.
  return ::LoadLibraryExA(file.c_str(), nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace platform
