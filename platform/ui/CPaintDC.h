#pragma once
// The context of one WM_PAINT: BeginPaint on construction (validating the
// window and erasing when asked) and EndPaint on destruction. Clipped to the
// update region within the window's visible region.
#include "platform/api/PlatformApi.h"
#include "platform/api/WinUser.h"
#include "platform/gdi/CDC.h"
#include "platform/ui/CWnd.h"

namespace platform {

class PLATFORM_API CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;

  PAINTSTRUCT m_ps{};

 private:
  HWND hwnd_;
};

}  // namespace platform
