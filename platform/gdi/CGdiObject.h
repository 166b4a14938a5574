#pragma once
// Base of the drawing objects a device context selects (pens, brushes,
// bitmaps, fonts). The object kind lets DeviceContext::SelectObject(CGdiObject*) route
// a generic pointer to the matching slot, as the Windows call does.
#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"

namespace platform {

enum class GdiObjectKind { None, Pen, Brush, Bitmap, Font };

// Stock objects, for CGdiObject::CreateStockObject and DeviceContext::SelectStockObject.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;

class PLATFORM_API CGdiObject {
 public:
  virtual ~CGdiObject();
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  GdiObjectKind kind() const { return kind_; }
  // TRUE while the object holds a created pen, brush, bitmap or font.
  bool created() const { return created_; }
  // Returns the object to the not-created state; FALSE when there was
  // nothing to delete.
  virtual BOOL DeleteObject();

 protected:
  explicit CGdiObject(GdiObjectKind kind) : kind_(kind) {}

  GdiObjectKind kind_;
  bool created_ = false;
};

}  // namespace platform
