#include "platform/ui/ResourceTable.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <mutex>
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

const ResourceTable* TableOf(HMODULE module) {
  for (const Registration& r : registry) {
    if (r.module == module) return r.table;
  }
  return nullptr;
}

template <typename T>
const T* FindById(const T* items, std::size_t count, UINT id) {
  if (!items) return nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    if (items[i].id == id) return &items[i];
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
  auto it = std::find_if(registry.begin(), registry.end(), [&](const Registration& r) { return r.module == module; });
  if (it != registry.end()) {
    it->table = table;
  } else {
    registry.push_back(Registration{module, table});
  }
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

HMODULE AfxGetResourceHandle() {
  std::lock_guard<std::mutex> lock(registryMutex);
  return defaultModule;
}

void AfxSetResourceHandle(HMODULE module) {
  std::lock_guard<std::mutex> lock(registryMutex);
  defaultModule = module;
}

const DialogTemplate* FindDialogTemplate(HMODULE module, UINT id) {
  std::lock_guard<std::mutex> lock(registryMutex);
  const ResourceTable* t = TableOf(module);
  return t ? FindById(t->dialogs, t->dialogCount, id) : nullptr;
}

const CursorTemplate* FindCursorTemplate(HMODULE module, UINT id) {
  std::lock_guard<std::mutex> lock(registryMutex);
  const ResourceTable* t = TableOf(module);
  return t ? FindById(t->cursors, t->cursorCount, id) : nullptr;
}

const BitmapTemplate* FindBitmapTemplate(HMODULE module, UINT id) {
  std::lock_guard<std::mutex> lock(registryMutex);
  const ResourceTable* t = TableOf(module);
  return t ? FindById(t->bitmaps, t->bitmapCount, id) : nullptr;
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
