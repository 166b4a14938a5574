#pragma once
// Cursors: loaded from a module's cursor resources or from the standard set,
// made current with SetCursor. A loaded cursor is shared and lives as long
// as the process, as resource cursors on Windows are never destroyed by the
// program. Tests read back which cursor is current and what it looks like.
#include <cstdint>
#include <vector>

#include "platform/base/PlatformApi.h"
#include "platform/base/Types.h"
#include "platform/ui/WinUser.h"

namespace platform {

// What a cursor handle stands for.
struct CursorInfo {
  HMODULE module;  // null for a standard cursor
  UINT id;
  int width;
  int height;
  POINT hotSpot;
  // width x height pixels, top row first: 0xAARRGGBB with alpha 0 where
  // the screen shows through (inverted by the colour when it is not black).
  std::vector<std::uint32_t> pixels;
};

// A cursor resource of `module`, or with a null module one of the standard
// cursors (IDC_ARROW ...). Null when there is no such cursor. Loading the
// same cursor twice gives the same handle.
PLATFORM_API HCURSOR LoadCursor(HMODULE module, UINT id);
// Returns the previous cursor.
PLATFORM_API HCURSOR SetCursor(HCURSOR cursor);
PLATFORM_API HCURSOR GetCursor();
// Null for a null or unknown handle.
PLATFORM_API const CursorInfo* GetCursorInfo(HCURSOR cursor);

// The pointer position in screen coordinates.
PLATFORM_API BOOL GetCursorPos(POINT* point);
// Moves the pointer without a button change; the window under it gets the
// move as a person's move would give it.
PLATFORM_API BOOL SetCursorPos(int x, int y);
// Confines the pointer to a screen rectangle; null frees it.
PLATFORM_API BOOL ClipCursor(const RECT* rect);
PLATFORM_API BOOL GetClipCursor(RECT* rect);

}  // namespace platform
