#include "platform/ui/ResourceTable.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {
namespace {

struct Registration {
  HMODULE module;
  const ResourceTable* table;
};

std::mutex registryMutex;
std::vector<Registration> registry;
HMODULE defaultModule = nullptr;

// Several tables may belong to one module (a program that links a library
// statically carries both); the latest registered is searched first.
template <typename T, typename Get>
const T* FindInModule(HMODULE module, UINT id, Get get) {
  for (auto it = registry.rbegin(); it != registry.rend(); ++it) {
    if (it->module != module) continue;
    std::pair<const T*, std::size_t> items = get(*it->table);
    if (!items.first) continue;
    for (std::size_t i = 0; i < items.second; ++i) {
      if (items.first[i].id == id) return &items.first[i];
    }
  }
  return nullptr;
}

int MulDiv(int a, int b, int c) {
  long long p = static_cast<long long>(a) * b;
  // Rounds half away from zero, as the Windows helper does.
  long long q = p >= 0 ? (p + c / 2) / c : (p - c / 2) / c;
  return static_cast<int>(q);
}

}  // namespace

HMODULE RegisterResourceTable(const ResourceTable* table) {
  if (!table) return nullptr;
  Dl_info info{};
  if (dladdr(table, &info) == 0 || !info.dli_fbase) return nullptr;
  HMODULE module = reinterpret_cast<HMODULE>(info.dli_fbase);
  std::lock_guard<std::mutex> lock(registryMutex);
  auto it = std::find_if(registry.begin(), registry.end(), [&](const Registration& r) { return r.table == table; });
  if (it == registry.end()) registry.push_back(Registration{module, table});
  if (!defaultModule) defaultModule = module;
  return module;
}

void UnregisterResourceTable(HMODULE module) {
  std::lock_guard<std::mutex> lock(registryMutex);
  registry.erase(std::remove_if(registry.begin(), registry.end(),
                                [&](const Registration& r) { return r.module == module; }),
                 registry.end());
  if (defaultModule == module) defaultModule = registry.empty() ? nullptr : registry.front().module;
}

HMODULE GetResourceModule() {
  std::lock_guard<std::mutex> lock(registryMutex);
  return defaultModule;
}

void SetResourceModule(HMODULE module) {
  std::lock_guard<std::mutex> lock(registryMutex);
  defaultModule = module;
}

const DialogTemplate* FindDialogTemplate(HMODULE module, UINT id) {
  std::lock_guard<std::mutex> lock(registryMutex);
  return FindInModule<DialogTemplate>(module, id, [](const ResourceTable& t) { return std::make_pair(t.dialogs, t.dialogCount); });
}

const CursorTemplate* FindCursorTemplate(HMODULE module, UINT id) {
  std::lock_guard<std::mutex> lock(registryMutex);
  return FindInModule<CursorTemplate>(module, id, [](const ResourceTable& t) { return std::make_pair(t.cursors, t.cursorCount); });
}

const BitmapTemplate* FindBitmapTemplate(HMODULE module, UINT id) {
  std::lock_guard<std::mutex> lock(registryMutex);
  return FindInModule<BitmapTemplate>(module, id, [](const ResourceTable& t) { return std::make_pair(t.bitmaps, t.bitmapCount); });
}

SIZE DialogBaseUnits(const char* fontName, int pointSize) {
  // The shell dialog font at 8 points on a 96-dpi screen averages 6 pixels a
  // character and is 13 pixels high; other sizes scale from it. There is no
  // font engine behind this, so every face measures like the shell font.
  (void)fontName;
  if (pointSize <= 0) pointSize = 8;
  return SIZE{MulDiv(6, pointSize, 8), MulDiv(13, pointSize, 8)};
}

RECT MapDialogRect(const char* fontName, int pointSize, int x, int y, int cx, int cy) {
  SIZE base = DialogBaseUnits(fontName, pointSize);
  int left = MulDiv(x, base.cx, 4);
  int top = MulDiv(y, base.cy, 8);
  return RECT{left, top, left + MulDiv(cx, base.cx, 4), top + MulDiv(cy, base.cy, 8)};
}

}  // namespace platform
