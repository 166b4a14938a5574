#pragma once
// The resources of a module: dialog templates, cursors and bitmaps, as data
// the module defines and hands to the platform at start-up, since on Windows
// resources live inside the module file and are found by module handle and id.
// All pointers point at data that lives as long as the module (static tables).
#include <cstddef>
#include <cstdint>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"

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

// A cursor image as text, one string per row, top row first:
// '.' transparent, '#' black, 'o' white.
struct CursorTemplate {
  UINT id;
  int width, height;
  int hotX, hotY;
  const char* const* rows;
};

// A bitmap as 32-bit 0x00RRGGBB pixels, top row first.
struct BitmapTemplate {
  UINT id;
  int width, height;
  const std::uint32_t* pixels;
};

struct ResourceTable {
  const DialogTemplate* dialogs;
  std::size_t dialogCount;
  const CursorTemplate* cursors;
  std::size_t cursorCount;
  const BitmapTemplate* bitmaps;
  std::size_t bitmapCount;
};

// Registers the table of the module whose code or data holds `table` and
// returns that module's handle (the handle the module's resources are
// loaded by). The first module registered becomes the default resource
// module. A module may register several tables; lookups search the latest
// first. Registering a table again changes nothing.
PLATFORM_API HMODULE RegisterResourceTable(const ResourceTable* table);
// Forgets every table of the module.
PLATFORM_API void UnregisterResourceTable(HMODULE module);
// The module dialogs load their templates from when none is named.
PLATFORM_API HMODULE GetResourceModule();
PLATFORM_API void SetResourceModule(HMODULE module);

// Null when the module or the id is unknown.
PLATFORM_API const DialogTemplate* FindDialogTemplate(HMODULE module, UINT id);
PLATFORM_API const CursorTemplate* FindCursorTemplate(HMODULE module, UINT id);
PLATFORM_API const BitmapTemplate* FindBitmapTemplate(HMODULE module, UINT id);

// Dialog base units of a dialog font, in pixels: horizontal units are a
// quarter, vertical units an eighth of these.
PLATFORM_API SIZE DialogBaseUnits(const char* fontName, int pointSize);
// Dialog units to pixels of a dialog with that font.
PLATFORM_API RECT MapDialogRect(const char* fontName, int pointSize, int x, int y, int cx, int cy);

}  // namespace platform
