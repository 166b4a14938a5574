#pragma once
// The colour chooser as the class library has it: set up with the colour
// shown first, run modally, then read the colour chosen. The sixteen custom
// colours are shared by every chooser of the process, as the user expects
// them to stay from one choice to the next.
#include "platform/api/CommDlg.h"
#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"

namespace platform {

class CWnd;

class PLATFORM_API CColorDialog {
 public:
  explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);

  // IDOK with the colour chosen, IDCANCEL otherwise.
  int DoModal();
  COLORREF GetColor() const { return m_cc.rgbResult; }

  CHOOSECOLORA m_cc;
};

}  // namespace platform
