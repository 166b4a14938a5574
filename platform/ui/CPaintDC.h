#pragma once
// The context of one WM_PAINT: begins painting on construction (validating
// the window and erasing when asked) and ends it on destruction. Clipped to
// the update region within the window's visible region.
#include "platform/api/PlatformApi.h"
#include "platform/gdi/CDC.h"
#include "platform/ui/CWnd.h"

namespace platform {

class PLATFORM_API CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;

  PAINTSTRUCT m_ps{};

 private:
  CWnd* wnd_;
};

}  // namespace platform
