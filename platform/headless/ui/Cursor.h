#pragma once
// Cursors: loaded from a module's cursor resources or from the standard set,
// made current with SetCursor. A loaded cursor is shared and lives as long
// as the process, as resource cursors on Windows are never destroyed by the
// program. Tests read back which cursor is current and what it looks like.
#include <cstdint>
#include <vector>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/api/WinUser.h"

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

// What a cursor handle stands for (LoadCursorA); null for a null or unknown
// handle. The test driver reads cursors back through it.
PLATFORM_API const CursorInfo* GetCursorInfo(HCURSOR cursor);

}  // namespace platform
