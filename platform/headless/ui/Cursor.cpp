/*
 * Hands out cursor handles and keeps the pointer state that goes with them. LoadCursorA looks in a
 * process-wide store first and only on a miss builds a CursorInfo, from drawn rows for a null
 * module or from the module's resources otherwise. The handle is the address of that CursorInfo,
 * which GetCursorInfo matches against the store. The current cursor, pointer position and clip
 * rectangle live in WindowSystem instead, guarded by its treeLock rather than the store's mutex.
 */
#include "platform/headless/ui/Cursor.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/api/WinResource.h"
#include "platform/headless/ui/WindowSystem.h"
#include "platform/headless/resource/CursorResource.h"

namespace platform {
namespace {

// The standard arrow, hot spot at its tip.
const char* const kArrowRows[] = {
    "#...........", "##..........", "#o#.........", "#oo#........", "#ooo#.......", "#oooo#......",
    "#ooooo#.....", "#oooooo#....", "#ooooooo#...", "#oooooooo#..", "#ooooo#####.", "#oo#oo#.....",
    "#o#.#oo#....", "##..#oo#....", "#....#oo#...", ".....#oo#...", "......#oo#..", "......#oo#..",
    ".......##...",
};

struct CursorStore {
  std::mutex mutex;
  // Owning through unique_ptr keeps each CursorInfo at a fixed address while the map grows, which
  // the handles rely on.
  std::map<std::pair<HMODULE, UINT>, std::unique_ptr<CursorInfo>> cursors;
};

CursorStore& Store() {
  static CursorStore* store = new CursorStore();  // handles stay valid until the process ends
  return *store;
}

// Copies only where grid and drawing overlap, so the 12 by 19 arrow in a 32 by 32 cursor leaves
// columns 12 to 31 and rows 19 to 31 at 0, fully transparent.
std::unique_ptr<CursorInfo> FromRows(HMODULE module, UINT id, int width, int height, POINT hot,
                                     const char* const* rows, int rowCount) {
  auto info = std::make_unique<CursorInfo>();
  info->module = module;
  info->id = id;
  info->width = width;
  info->height = height;
  info->hotSpot = hot;
  info->pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
  for (int y = 0; y < height && y < rowCount; ++y) {
    const char* row = rows[y];
    for (int x = 0; x < width && row && row[x]; ++x) {
      // Row-major index: x = 1, y = 2 at width 32 gives 2 * 32 + 1 = 65. Characters other than '#'
      // and 'o' leave the pixel transparent.
      std::uint32_t& px = info->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                       static_cast<std::size_t>(x)];
      if (row[x] == '#') px = 0xFF000000u;
      if (row[x] == 'o') px = 0xFFFFFFFFu;
    }
  }
  return info;
}

// The bytes of one resource, or none.
bool ResourceBytes(HMODULE module, LPCSTR name, LPCSTR type, const void** data, std::size_t* size) {
  HRSRC found = FindResourceA(module, name, type);
  if (!found) return false;
  *data = LockResource(LoadResource(module, found));
  *size = SizeofResource(module, found);
  return *data != nullptr;
}

// A cursor resource: its group, then the image the group names for the
// standard cursor size.
std::unique_ptr<CursorInfo> FromResources(HMODULE module, UINT id) {
  // The id is narrowed to a WORD below; without this test 0x10001 would load cursor 1.
  if (id == 0 || id > 0xFFFF) return nullptr;
  constexpr int kCursorSize = 32;
  const void* data = nullptr;
  std::size_t size = 0;
  std::vector<CursorDirEntry> images;
  if (!ResourceBytes(module, MAKEINTRESOURCEA(static_cast<WORD>(id)), RT_GROUP_CURSOR, &data, &size) ||
      !CursorResource::ReadGroup(data, size, &images)) {
    return nullptr;
  }
  const CursorDirEntry* chosen = CursorResource::ChooseImage(images, kCursorSize);
  CursorResource image;
  if (!chosen || !ResourceBytes(module, MAKEINTRESOURCEA(chosen->cursorId), RT_CURSOR, &data, &size) ||
      !image.Read(data, size)) {
    return nullptr;
  }
  auto info = std::make_unique<CursorInfo>();
  info->module = module;
  info->id = id;
  info->width = image.width;
  info->height = image.height;
  info->hotSpot = image.hotSpot;
  info->pixels = std::move(image.pixels);
  return info;
}

}  // namespace

HCURSOR LoadCursorA(HINSTANCE module, LPCSTR name) {
  // Only numbered cursors exist here, as MAKEINTRESOURCEA makes them.
  std::uintptr_t number = reinterpret_cast<std::uintptr_t>(name);
  // A value above 0xFFFF is a pointer to a name, not a number.
  if (!IS_INTRESOURCE(number)) return nullptr;
  UINT id = static_cast<UINT>(number);
  CursorStore& store = Store();
  // Held from lookup to insertion, so two threads asking for the same cursor get the same handle.
  std::lock_guard<std::mutex> lock(store.mutex);
  auto key = std::make_pair(module, id);
  auto it = store.cursors.find(key);
  if (it != store.cursors.end()) return reinterpret_cast<HCURSOR>(it->second.get());
  std::unique_ptr<CursorInfo> info;
  if (!module) {
    // Every standard shape is drawn as the arrow; only its identity differs.
    if (id != IDC_ARROW && id != IDC_IBEAM && id != IDC_WAIT && id != IDC_CROSS && id != IDC_HAND) return nullptr;
    info = FromRows(nullptr, id, 32, 32, POINT{0, 0}, kArrowRows, static_cast<int>(std::size(kArrowRows)));
  } else {
    info = FromResources(module, id);
    // A failure is not stored, so a later call tries the resources again.
    if (!info) return nullptr;
  }
  // Taken before the move below, which leaves info null.
  HCURSOR handle = reinterpret_cast<HCURSOR>(info.get());
  store.cursors.emplace(key, std::move(info));
  return handle;
}

const CursorInfo* GetCursorInfo(HCURSOR cursor) {
  if (!cursor) return nullptr;
  CursorStore& store = Store();
  std::lock_guard<std::mutex> lock(store.mutex);
  // Compares addresses without dereferencing the handle, so an unknown value just yields null.
  for (auto& entry : store.cursors) {
    if (reinterpret_cast<HCURSOR>(entry.second.get()) == cursor) return entry.second.get();
  }
  return nullptr;
}

// The handle is stored unchecked, null included; the previous one is returned so a caller can
// restore it.
HCURSOR SetCursor(HCURSOR cursor) {
  WindowSystem& ws = WindowSystem::Instance();
  std::lock_guard<std::recursive_mutex> lock(ws.treeLock);
  HCURSOR previous = ws.cursor;
  ws.cursor = cursor;
  return previous;
}

HCURSOR GetCursor() {
  WindowSystem& ws = WindowSystem::Instance();
  std::lock_guard<std::recursive_mutex> lock(ws.treeLock);
  return ws.cursor;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  WindowSystem& ws = WindowSystem::Instance();
  std::lock_guard<std::recursive_mutex> lock(ws.treeLock);
  *point = ws.pointer;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  WindowSystem& ws = WindowSystem::Instance();
  std::lock_guard<std::recursive_mutex> lock(ws.treeLock);
  POINT p{x, y};
  if (ws.clipActive) {
    // Right and bottom are exclusive: with a clip from 10 to 20, x = 25 becomes 19 and x = 3
    // becomes 10.
    p.x = std::max(ws.clipRect.left, std::min(p.x, ws.clipRect.right - 1));
    p.y = std::max(ws.clipRect.top, std::min(p.y, ws.clipRect.bottom - 1));
  }
  ws.pointer = p;
  // Sent after the position is stored, so the move is delivered with the clamped point in place.
  ws.DeliverPointer(WM_MOUSEMOVE, 0);
  return TRUE;
}

BOOL ClipCursor(const RECT* rect) {
  WindowSystem& ws = WindowSystem::Instance();
  std::lock_guard<std::recursive_mutex> lock(ws.treeLock);
  if (!rect) {
    ws.clipActive = false;
    return TRUE;
  }
  // An empty or inverted rectangle is refused before anything changes, so an earlier clip stays in
  // force.
  if (rect->right <= rect->left || rect->bottom <= rect->top) return FALSE;
  ws.clipActive = true;
  ws.clipRect = *rect;
  // Pulls the pointer inside the new clip at once, but unlike SetCursorPos delivers no mouse move.
  ws.pointer.x = std::max(rect->left, std::min(ws.pointer.x, rect->right - 1));
  ws.pointer.y = std::max(rect->top, std::min(ws.pointer.y, rect->bottom - 1));
  return TRUE;
}

// With no clip active, the answer is the whole screen.
BOOL GetClipCursor(RECT* rect) {
  if (!rect) return FALSE;
  WindowSystem& ws = WindowSystem::Instance();
  std::lock_guard<std::recursive_mutex> lock(ws.treeLock);
  *rect = ws.clipActive ? ws.clipRect : ws.screen.bounds();
  return TRUE;
}

}  // namespace platform
