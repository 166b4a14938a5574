#include "platform/api/WinBase.h"

#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

std::string BaseName(const std::string& path) {
  auto cut = path.find_last_of('/');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// "NAME.dll" (any case of the extension) names the shared object "NAME.so".
std::string SharedObjectName(const char* moduleName) {
  std::string name = moduleName;
  if (name.size() > 4) {
    std::string ext = name.substr(name.size() - 4);
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".dll") name = name.substr(0, name.size() - 4) + ".so";
  }
  return name;
}

struct ModuleSearch {
  std::string wantedName;  // by base name, or
  std::uintptr_t wantedBase = 0;  // by load address
  std::uintptr_t foundBase = 0;
  std::string foundPath;
  bool found = false;
};

int VisitModule(dl_phdr_info* info, size_t, void* data) {
  auto* search = static_cast<ModuleSearch*>(data);
  if (info->dlpi_name == nullptr || info->dlpi_name[0] == '\0') return 0;  // the executable
  std::string path = info->dlpi_name;
  bool match = search->wantedName.empty() ? info->dlpi_addr == search->wantedBase
                                          : BaseName(path) == search->wantedName;
  if (!match) return 0;
  search->found = true;
  search->foundBase = info->dlpi_addr;
  search->foundPath = path;
  return 1;
}

DWORD CopyOut(const std::string& text, char* out, DWORD size) {
  if (out == nullptr || size == 0) return 0;
  if (text.size() + 1 > size) {
    std::memcpy(out, text.data(), size - 1);
    out[size - 1] = '\0';
    return size;
  }
  std::memcpy(out, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

std::string ExecutablePath() {
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  buffer[n] = '\0';
  return buffer;
}

}  // namespace

HRESULT SHGetFolderPathA(HWND, int csidl, HANDLE, DWORD, char* path) {
  if (path == nullptr || csidl != CSIDL_COMMON_APPDATA) return E_FAIL;
  std::string folder;
  if (const char* v = std::getenv("PROGRAMDATA"); v != nullptr && v[0] != '\0') {
    folder = v;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    folder = std::string(home) + "/.local/share";
  } else {
    folder = "/tmp";
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.size() >= MAX_PATH) return E_FAIL;
  std::memcpy(path, folder.c_str(), folder.size() + 1);
  return S_OK;
}

HMODULE GetModuleHandleA(const char* moduleName) {
  if (moduleName == nullptr) return nullptr;
  ModuleSearch search;
  search.wantedName = SharedObjectName(moduleName);
  dl_iterate_phdr(VisitModule, &search);
  if (!search.found) return nullptr;
  // A module at load address 0 cannot be told from "none"; shared objects are
  // never loaded there.
  return reinterpret_cast<HMODULE>(search.foundBase);
}

DWORD GetModuleFileNameA(HMODULE module, char* fileName, DWORD size) {
  if (module == nullptr) {
    std::string exe = ExecutablePath();
    return exe.empty() ? 0 : CopyOut(exe, fileName, size);
  }
  ModuleSearch search;
  search.wantedBase = reinterpret_cast<std::uintptr_t>(module);
  dl_iterate_phdr(VisitModule, &search);
  if (!search.found) return 0;
  char resolved[PATH_MAX];
  std::string path = realpath(search.foundPath.c_str(), resolved) ? std::string(resolved) : search.foundPath;
  return CopyOut(path, fileName, size);
}

DWORD GetFileAttributesA(const char* path) {
  if (path == nullptr) return INVALID_FILE_ATTRIBUTES;
  struct stat st;
  if (stat(path, &st) != 0) return INVALID_FILE_ATTRIBUTES;
  if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  DWORD attributes = (access(path, W_OK) == 0) ? 0 : FILE_ATTRIBUTE_READONLY;
  return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

BOOL CreateDirectoryA(const char* path, void*) {
  if (path == nullptr || path[0] == '\0') return FALSE;
  return mkdir(path, 0775) == 0 ? TRUE : FALSE;
}

}  // namespace platform
