#pragma once
// A button control: a thin wrapper over the system's button window. Every
// member is a BM_ message to the control; clicks reach the parent as
// WM_COMMAND with BN_CLICKED.
#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/api/WinUser.h"
#include "platform/ui/CWnd.h"

namespace platform {

class PLATFORM_API CButton : public CWnd {
 public:
  CButton() = default;

  // `style` holds the BS_ style with the window styles (WS_CHILD | ...).
  BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
  int GetCheck() const;
  void SetCheck(int check);
  // The check with BST_PUSHED and BST_FOCUS.
  UINT GetState() const;
  void SetState(BOOL pushed);
  UINT GetButtonStyle() const;
  void SetButtonStyle(UINT style, BOOL redraw = TRUE);
  // As if clicked: an auto button changes its check and the parent hears
  // BN_CLICKED.
  void Click();

 private:
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
};

}  // namespace platform
