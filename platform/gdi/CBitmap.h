#pragma once
// A bitmap. It is selected into at most one memory device context at a
// time; deleting or destroying a selected bitmap first takes it out of that
// context, so the context never draws into freed pixels.
#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/api/WinGdi.h"
#include "platform/gdi/CGdiObject.h"

namespace platform {

class CDC;

class PLATFORM_API CBitmap : public CGdiObject {
 public:
  CBitmap() = default;

  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }

  // Black pixels in the context's format; `dc` may be null. FALSE for a
  // non-positive size or when this wrapper holds a bitmap already.
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
  // The bitmap resource `id` of `module` (LoadBitmapA). FALSE when there is
  // none or this wrapper holds a bitmap already.
  BOOL LoadBitmap(HINSTANCE module, UINT id);
  // The BITMAP record's size on success, 0 without a bitmap.
  int GetBitmap(BITMAP* out) const;
  // The size in pixels ({0, 0} without a bitmap). The class library's
  // version reports the dimension recorded by SetBitmapDimension instead;
  // callers here size their back buffers by this one.
  SIZE GetBitmapDimension() const;
};

}  // namespace platform
