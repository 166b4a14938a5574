/*
 * Turns each call into one message to the system's edit window by way of Send, which answers 0
 * when there is no window, so calls made before Create do nothing.
 */
#include "platform/ui/CEdit.h"

namespace platform {

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, "Edit", "", style, rect, parent, id);
}

LRESULT CEdit::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
  return m_hWnd ? platform::SendMessageA(m_hWnd, message, wParam, lParam) : 0;
}

void CEdit::GetSel(int& start, int& end) const {
  // Both ends start at zero, so without a window the selection reads as 0 to 0.
  DWORD s = 0, e = 0;
  Send(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  start = static_cast<int>(s);
  end = static_cast<int>(e);
}

void CEdit::SetSel(int start, int end) { Send(EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end)); }

// FALSE means the replacement cannot be undone; null text deletes the selection.
void CEdit::ReplaceSel(const char* text) { Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text ? text : "")); }

void CEdit::SetLimitText(UINT max) { Send(EM_SETLIMITTEXT, max); }

UINT CEdit::GetLimitText() const { return static_cast<UINT>(Send(EM_GETLIMITTEXT)); }

BOOL CEdit::GetModify() const { return Send(EM_GETMODIFY) ? TRUE : FALSE; }

void CEdit::SetModify(BOOL modified) { Send(EM_SETMODIFY, modified ? TRUE : FALSE); }

BOOL CEdit::SetReadOnly(BOOL readOnly) { return Send(EM_SETREADONLY, readOnly ? TRUE : FALSE) ? TRUE : FALSE; }

POINT CEdit::PosFromChar(UINT index) const {
  LRESULT r = Send(EM_POSFROMCHAR, index);
  // The coordinates are taken as signed 16-bit halves, so a character scrolled off to the left
  // gives a negative x.
  return POINT{GET_X_LPARAM(r), GET_Y_LPARAM(r)};
}

int CEdit::CharFromPos(POINT point) const {
  // The low word is the character index; the high word holds the line.
  return static_cast<int>(LOWORD(static_cast<std::uintptr_t>(Send(EM_CHARFROMPOS, 0, MAKELPARAM(point.x, point.y)))));
}

}  // namespace platform
