#pragma once
// The objects behind GDI handles. They live in the handle table (see
// GdiHandles.h) and are shared with the calls that use them, so an object
// deleted on one thread stays whole until a call in flight on another has
// finished with it. Pens, brushes and fonts never change after creation, as
// on Windows; bitmaps change only in their pixels and regions only through
// the region calls.
#include "platform/api/WinDef.h"
#include "platform/api/WinGdi.h"
#include "platform/headless/gdi/Region.h"
#include "platform/image/Surface.h"

namespace platform {

class DeviceContext;

struct GdiObject {
  explicit GdiObject(UINT kind) : kind(kind) {}
  virtual ~GdiObject() = default;
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  const UINT kind;  // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP or OBJ_REGION
  // Stock objects and the default bitmaps of memory contexts: deleting them
  // does nothing.
  bool permanent = false;
  // Contexts that have this pen, brush or font selected: such an object
  // cannot be deleted. Guarded by the table lock.
  int selections = 0;
};

struct PenObject final : GdiObject {
  PenObject() : GdiObject(OBJ_PEN) {}
  int style = PS_SOLID;  // PS_SOLID or PS_NULL: other styles draw solid
  int width = 1;
  COLORREF color = 0;
};

struct BrushObject final : GdiObject {
  BrushObject() : GdiObject(OBJ_BRUSH) {}
  bool hollow = false;
  // The DC_BRUSH stock object: paints with the colour of the context.
  bool dcBrush = false;
  COLORREF color = 0;
};

struct FontObject final : GdiObject {
  FontObject() : GdiObject(OBJ_FONT) {}
  LOGFONTA record{};
};

// Always 32-bit XRGB, whatever the device, because every surface here is. A
// bitmap is selected into at most one memory context at a time.
struct BitmapObject final : GdiObject {
  BitmapObject() : GdiObject(OBJ_BITMAP) {}
  Surface surface;
  bool dibSection = false;  // its pixels were handed out by CreateDIBSection
  DeviceContext* selectedInto = nullptr;  // guarded by the table lock
};

struct RegionObject final : GdiObject {
  RegionObject() : GdiObject(OBJ_REGION) {}
  Region region;
};

}  // namespace platform
