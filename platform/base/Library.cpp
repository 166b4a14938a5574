#include "platform/base/Library.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "platform/api/WinBase.h"
#include "platform/testing/TestSwitches.h"

namespace platform {
namespace {

// Loads made through this file, by module handle (load address). The system
// loader counts too; this count only tells FreeLibrary which calls it owes.
struct LoadedLibrary {
  void* handle = nullptr;
  int count = 0;
};

struct LoaderState {
  std::mutex lock;
  std::map<std::uintptr_t, LoadedLibrary> loaded;
  std::set<std::string> blocked;  // lower-case shared-object names
  bool blockAll = false;
};

LoaderState& State() {
  static LoaderState state;
  return state;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The Windows name rules: no extension means ".dll", a final dot means none.
// Then "NAME.dll" is the shared object "NAME.so".
std::string SharedObjectFile(std::string file) {
  if (file.find('.') == std::string::npos) {
    file += ".dll";
  } else if (file.back() == '.') {
    file.pop_back();
  }
  if (file.size() > 4 && Lower(file.substr(file.size() - 4)) == ".dll") file = file.substr(0, file.size() - 4) + ".so";
  return file;
}

bool IsFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FolderOf(const std::string& path) {
  auto cut = path.find_last_of('/');
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

HMODULE Record(void* handle) {
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_addr == 0) {
    dlclose(handle);
    return nullptr;
  }
  LoaderState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  LoadedLibrary& entry = state.loaded[map->l_addr];
  entry.handle = handle;
  ++entry.count;
  return reinterpret_cast<HMODULE>(map->l_addr);
}

HMODULE Open(const std::string& pathOrName) {
  void* handle = dlopen(pathOrName.c_str(), RTLD_NOW | RTLD_LOCAL);
  return handle ? Record(handle) : nullptr;
}

bool Blocked(const std::string& file) {
  LoaderState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  return state.blockAll || state.blocked.count(Lower(file)) > 0;
}

HMODULE Load(const char* folder, const char* fileName) {
  if (fileName == nullptr || fileName[0] == '\0') return nullptr;
  std::string name = fileName;
  std::replace(name.begin(), name.end(), '\\', '/');
  const auto cut = name.find_last_of('/');
  const bool hasFolder = cut != std::string::npos;
  const std::string file = SharedObjectFile(hasFolder ? name.substr(cut + 1) : name);
  if (file.empty() || Blocked(file)) return nullptr;
  if (hasFolder) return Open(name.substr(0, cut + 1) + file);

  // A library already in the process is shared, wherever it came from.
  if (HMODULE loaded = GetModuleHandleA(file.c_str())) {
    char path[4096];
    if (GetModuleFileNameA(loaded, path, sizeof path) > 0) return Open(path);
  }

  // A file found in a folder is the one Windows takes: when it does not
  // load, the search ends there rather than picking up another copy.
  std::string callerFolder = folder ? folder : "";
  std::replace(callerFolder.begin(), callerFolder.end(), '\\', '/');
  if (!callerFolder.empty()) {
    const std::string candidate = callerFolder + '/' + file;
    if (IsFile(candidate)) return Open(candidate);
  }
  char exe[4096];
  if (GetModuleFileNameA(nullptr, exe, sizeof exe) > 0) {
    const std::string candidate = FolderOf(exe) + '/' + file;
    if (IsFile(candidate)) return Open(candidate);
  }
  return Open(file);
}

}  // namespace

HMODULE LoadLibraryA(const char* fileName) { return Load(nullptr, fileName); }

HMODULE LoadLibraryInFolderA(const char* folder, const char* fileName) { return Load(folder, fileName); }

FARPROC GetProcAddress(HMODULE module, const char* procName) {
  if (module == nullptr || reinterpret_cast<std::uintptr_t>(procName) < 0x10000) return nullptr;
  void* handle = nullptr;
  {
    LoaderState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto it = state.loaded.find(reinterpret_cast<std::uintptr_t>(module));
    if (it != state.loaded.end()) handle = it->second.handle;
  }
  bool borrowed = false;
  if (handle == nullptr) {
    // A module the process loaded by other means (linked at start-up):
    // borrow a handle without loading anything new.
    char path[4096];
    if (GetModuleFileNameA(module, path, sizeof path) == 0) return nullptr;
    handle = dlopen(path, RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) return nullptr;
    borrowed = true;
  }
  void* symbol = dlsym(handle, procName);
  if (borrowed) dlclose(handle);
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
  void* handle = nullptr;
  {
    LoaderState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto it = state.loaded.find(reinterpret_cast<std::uintptr_t>(module));
    if (it == state.loaded.end()) return FALSE;
    handle = it->second.handle;
    if (--it->second.count == 0) state.loaded.erase(it);
  }
  dlclose(handle);
  return TRUE;
}

void SetLibraryLoadBlocked(const char* fileName, bool blocked) {
  LoaderState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  if (fileName == nullptr) {
    state.blockAll = blocked;
    if (!blocked) state.blocked.clear();
    return;
  }
  std::string file = fileName;
  std::replace(file.begin(), file.end(), '\\', '/');
  const auto cut = file.find_last_of('/');
  if (cut != std::string::npos) file = file.substr(cut + 1);
  file = Lower(SharedObjectFile(file));
  if (blocked) {
    state.blocked.insert(file);
  } else {
    state.blocked.erase(file);
  }
}

}  // namespace platform
