#pragma once
// The resources of a module. On Windows they live inside the module file and
// the loader finds them by module handle; here a module carries the same
// compiled resource file (the bytes a resource compiler writes) as data and
// registers it at start-up, after which the Windows-named calls of
// platform/api/WinResource.h find its resources by that handle.
//
// Dialog templates and bitmaps are read from there into the records below
// on first use and kept until the module's resources are unregistered.
#include <cstddef>
#include <cstdint>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/api/WinResource.h"

namespace platform {

// One control of a dialog template; position and size in dialog units.
struct DialogItemTemplate {
  UINT id;
  const char* className;  // "Button", "Static", "ComboBox", "ListBox", "Edit"
  const char* text;
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;
};

struct DialogTemplate {
  UINT id;
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;  // dialog units; cx, cy give the client area
  const char* caption;
  const char* fontName;
  WORD fontPointSize;
  const DialogItemTemplate* items;
  std::size_t itemCount;
};

// A bitmap as 32-bit 0x00RRGGBB pixels, top row first.
struct BitmapTemplate {
  UINT id;
  int width, height;
  const std::uint32_t* pixels;
};

// RegisterResourceFile and UnregisterResourceFiles: platform/api/WinResource.h.

// The bytes from `data` to the end of the registered resource file it lies
// in, or 0 when it lies in none.
PLATFORM_API std::size_t ResourceBytesFrom(const void* data);

// The RT_DIALOG or RT_BITMAP resource `id` of the module, read. Null when
// the module or the id is unknown or the resource is malformed.
PLATFORM_API const DialogTemplate* FindDialogTemplate(HMODULE module, UINT id);
PLATFORM_API const BitmapTemplate* FindBitmapTemplate(HMODULE module, UINT id);

// Dialog base units of a dialog font, in pixels: horizontal units are a
// quarter, vertical units an eighth of these.
PLATFORM_API SIZE DialogBaseUnits(const char* fontName, int pointSize);
// Dialog units to pixels of a dialog with that font.
PLATFORM_API RECT MapDialogRect(const char* fontName, int pointSize, int x, int y, int cx, int cy);

}  // namespace platform
