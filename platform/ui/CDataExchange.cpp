/*
 * Moves values between a dialog's controls and program variables. The exchange object carries the
 * dialog and the direction: with m_bSaveAndValidate set the controls are read into the variables,
 * otherwise the variables are written to the controls. A null exchange or an id with no control
 * leaves the variable unchanged. DDX_Control stands apart: it attaches a window object and ignores
 * the direction.
 */
#include "platform/ui/CDataExchange.h"

#include <vector>

#include "platform/api/WinUser.h"
#include "platform/ui/CWnd.h"

namespace platform {

HWND CDataExchange::Control(int id) const {
  return m_pDlgWnd && m_pDlgWnd->m_hWnd ? platform::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
}

void DDX_Text(CDataExchange* dx, int id, std::string& value) {
  HWND c = dx ? dx->Control(id) : nullptr;
  if (!c) return;
  if (!dx->m_bSaveAndValidate) {
    SetWindowTextA(c, value.c_str());
    return;
  }
  const int n = GetWindowTextLengthA(c);
  // Room for the text and its terminator, so an empty control still gets one byte.
  std::vector<char> buffer(static_cast<std::size_t>(n) + 1, '\0');
  GetWindowTextA(c, buffer.data(), n + 1);
  value.assign(buffer.data());
}

void DDX_Text(CDataExchange* dx, int id, char* buffer, int size) {
  HWND c = dx ? dx->Control(id) : nullptr;
  if (!c || !buffer || size <= 0) return;
  if (!dx->m_bSaveAndValidate) {
    // Leaves a byte for the terminator: a size of 20 allows 19 characters. The floor of 1 is there
    // because a limit of 0 tells an edit control to use its maximum.
    SendMessageA(c, EM_SETLIMITTEXT, static_cast<WPARAM>(size - 1 > 0 ? size - 1 : 1), 0);
    SetWindowTextA(c, buffer);
    return;
  }
  // Passing the full size is right here, as the call counts the terminator in it and cuts longer
  // text.
  GetWindowTextA(c, buffer, size);
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND c = dx ? dx->Control(id) : nullptr;
  if (!c) return;
  if (dx->m_bSaveAndValidate) {
    value = static_cast<int>(SendMessageA(c, BM_GETCHECK, 0, 0));
  } else {
    SendMessageA(c, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}

void DDX_Radio(CDataExchange* dx, int firstId, int& value) {
  HWND first = dx ? dx->Control(firstId) : nullptr;
  if (!first) return;
  // -1 stands for "no button checked" and remains if the walk below finds none.
  if (dx->m_bSaveAndValidate) value = -1;
  int index = 0;
  for (HWND c = first; c; c = GetWindow(c, GW_HWNDNEXT)) {
    // The first button usually carries WS_GROUP itself, so it is exempt; the next control with
    // that style starts another group.
    if (c != first && (static_cast<DWORD>(GetWindowLongPtrA(c, GWL_STYLE)) & WS_GROUP)) break;
    // Other controls are passed over without counting: for radio, label, radio the second radio
    // has index 1.
    if (!(SendMessageA(c, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
    if (dx->m_bSaveAndValidate) {
      if (SendMessageA(c, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
    } else {
      // Each button is set or cleared, so a value of -1 matches no index and clears the group.
      SendMessageA(c, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++index;
  }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& value) {
  HWND c = dx ? dx->Control(id) : nullptr;
  if (!c) return;
  if (dx->m_bSaveAndValidate) {
    // With nothing selected this stores CB_ERR, -1, and writing -1 back clears the selection
    // again.
    value = static_cast<int>(SendMessageA(c, CB_GETCURSEL, 0, 0));
  } else {
    SendMessageA(c, CB_SETCURSEL, static_cast<WPARAM>(value), 0);
  }
}

void DDX_LBIndex(CDataExchange* dx, int id, int& value) {
  HWND c = dx ? dx->Control(id) : nullptr;
  if (!c) return;
  if (dx->m_bSaveAndValidate) {
    value = static_cast<int>(SendMessageA(c, LB_GETCURSEL, 0, 0));
  } else {
    SendMessageA(c, LB_SETCURSEL, static_cast<WPARAM>(value), 0);
  }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // An object that already has a window is left alone, so repeated exchanges don't subclass the
  // control twice.
  if (!dx || control.m_hWnd) return;
  HWND c = dx->Control(id);
  if (c) control.SubclassWindow(c);
}

}  // namespace platform
