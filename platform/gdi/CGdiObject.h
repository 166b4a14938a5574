#pragma once
// Base of the drawing-object wrappers (CPen, CBrush, CBitmap, CFont, CRgn):
// a GDI handle and nothing else. A wrapper that holds a handle - through a
// Create call or Attach - is the handle's permanent wrapper: the one a
// device context's SelectObject gives back when that handle comes out, and
// the owner that deletes the handle when it is destroyed.
#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/api/WinGdi.h"

namespace platform {

class PLATFORM_API CGdiObject {
 public:
  HGDIOBJ m_hObject = nullptr;

  CGdiObject() = default;
  // Deletes the handle it holds.
  virtual ~CGdiObject();
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  operator HGDIOBJ() const { return m_hObject; }
  HGDIOBJ GetSafeHandle() const { return m_hObject; }

  // FALSE for a null handle or when this wrapper holds one already.
  BOOL Attach(HGDIOBJ object);
  // Lets go of the handle without deleting it.
  HGDIOBJ Detach();
  // Deletes the handle (see the DeleteObject call) and lets go of it either
  // way; FALSE when there was none or the call failed.
  BOOL DeleteObject();
  // Holds a stock object; deleting it later does no harm.
  BOOL CreateStockObject(int index);
  int GetObject(int count, void* buffer) const;
  UINT GetObjectType() const;

  // The permanent wrapper of a handle, or null.
  static CGdiObject* LookupPermanent(HGDIOBJ object);
};

}  // namespace platform
