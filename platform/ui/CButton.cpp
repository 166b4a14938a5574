/*
 * Drives a system button window by sending it BM_ messages through one helper, which tolerates an
 * object that has no window yet.
 */
#include "platform/ui/CButton.h"

namespace platform {

BOOL CButton::Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, "Button", text, style, rect, parent, id);
}

LRESULT CButton::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
  // With no window the result is 0, so GetCheck reports BST_UNCHECKED and the setters have no
  // effect.
  return m_hWnd ? platform::SendMessageA(m_hWnd, message, wParam, lParam) : 0;
}

int CButton::GetCheck() const { return static_cast<int>(Send(BM_GETCHECK)); }

void CButton::SetCheck(int check) { Send(BM_SETCHECK, static_cast<WPARAM>(check)); }

UINT CButton::GetState() const { return static_cast<UINT>(Send(BM_GETSTATE)); }

void CButton::SetState(BOOL pushed) { Send(BM_SETSTATE, pushed ? TRUE : FALSE); }

// The low 16 bits hold the button's own BS_ style; the WS_ bits above them are masked off.
UINT CButton::GetButtonStyle() const { return static_cast<UINT>(GetStyle() & 0xFFFFu); }

void CButton::SetButtonStyle(UINT style, BOOL redraw) { Send(BM_SETSTYLE, style, MAKELPARAM(redraw ? 1 : 0, 0)); }

void CButton::Click() { Send(BM_CLICK); }

}  // namespace platform
