#pragma once
// A context for a window's client area outside of painting, released on
// destruction; GetDC and ReleaseDC in one object.
#include "platform/api/PlatformApi.h"
#include "platform/gdi/CDC.h"
#include "platform/ui/CWnd.h"

namespace platform {

class PLATFORM_API CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;

 private:
  HWND hwnd_;
};

}  // namespace platform
