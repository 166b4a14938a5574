#pragma once
// A static control: a thin wrapper over the system's static window, a text
// (SS_LEFT, SS_CENTER, SS_RIGHT ...) in the dialog's font.
#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/api/WinUser.h"
#include "platform/ui/CWnd.h"

namespace platform {

class PLATFORM_API CStatic : public CWnd {
 public:
  CStatic() = default;

  // Statics usually share the id 0xFFFF (IDC_STATIC), as they send nothing.
  BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
};

}  // namespace platform
