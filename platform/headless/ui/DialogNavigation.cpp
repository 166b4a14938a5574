// The dialog manager's keyboard interface and its control helpers: Tab
// order, groups, the default button, and the dialog-item functions.
//
// Tab order is the z-order of the dialog's children (template order). The
// default button is the dialog's default id (DM_SETDEFID; at creation the
// first BS_DEFPUSHBUTTON), except while another push button has the focus:
// that one then looks default and Enter clicks it, as on Windows.
//
// Index: tab order and groups - focus and the default button - keys -
// dialog items - key state.
#include <algorithm>
#include <vector>

#include "platform/headless/ui/Controls.h"

namespace platform {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

std::vector<HWND> Children(HWND dialog) {
  std::vector<HWND> out;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
  return out;
}

// The control's own styles decide, so the focus can be placed before the
// dialog shows.
bool Reachable(HWND c) { return (StyleOf(c) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

UINT CodeOf(HWND c, WPARAM key = 0, MSG* msg = nullptr) {
  return c ? static_cast<UINT>(SendMessageA(c, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(msg))) : 0;
}

bool IsPushButton(HWND c) { return (CodeOf(c) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

bool IsDialogWindow(HWND hwnd) {
  WindowSystem& ws = WindowSystem::Instance();
  Lock lock(ws.treeLock);
  Window* w = ws.Lookup(hwnd);
  return w && w->isDialog;
}

UINT DefaultId(HWND dialog) {
  WindowSystem& ws = WindowSystem::Instance();
  Lock lock(ws.treeLock);
  Window* w = ws.Lookup(dialog);
  return w && w->isDialog ? w->defId : 0;
}

// The dialog's control that has the focus (or holds the window that has it).
HWND FocusIn(HWND dialog) {
  HWND focus = GetFocus();
  if (!focus || !IsChild(dialog, focus)) return nullptr;
  while (GetParent(focus) != dialog) focus = GetParent(focus);
  return focus;
}

void FocusControl(HWND c) {
  SetFocus(c);
  // Tabbing into an edit box selects its text, for typing over.
  if (CodeOf(c) & DLGC_HASSETSEL) SendMessageA(c, EM_SETSEL, 0, -1);
}

void PressDefault(HWND dialog, HWND focus) {
  int id;
  HWND control;
  if (focus && (CodeOf(focus) & DLGC_DEFPUSHBUTTON)) {
    id = GetDlgCtrlID(focus);
    control = focus;
  } else {
    LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    id = HIWORD(static_cast<std::uintptr_t>(def)) == DC_HASDEFID ? LOWORD(static_cast<std::uintptr_t>(def)) : IDOK;
    control = GetDlgItem(dialog, id);
  }
  if (control && !IsWindowEnabled(control)) return;  // a disabled default does nothing
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }

}  // namespace

// ---- tab order and groups -------------------------------------------------------

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> list = Children(dialog);
  if (previous) std::reverse(list.begin(), list.end());
  auto at = std::find(list.begin(), list.end(), control);
  const std::size_t n = list.size();
  const std::size_t start = at == list.end() ? n - 1 : static_cast<std::size_t>(at - list.begin());
  for (std::size_t i = 1; i <= n; ++i) {
    HWND c = list[(start + i) % n];
    if ((StyleOf(c) & WS_TABSTOP) && Reachable(c)) return c;
  }
  return nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> list = Children(dialog);
  auto at = std::find(list.begin(), list.end(), control);
  if (at == list.end()) return GetNextDlgTabItem(dialog, nullptr, previous);
  auto first = at;
  while (first != list.begin() && !(StyleOf(*first) & WS_GROUP)) --first;
  auto last = at + 1;
  while (last != list.end() && !(StyleOf(*last) & WS_GROUP)) ++last;
  std::vector<HWND> group(first, last);
  if (previous) std::reverse(group.begin(), group.end());
  const std::size_t n = group.size();
  const std::size_t start = static_cast<std::size_t>(std::find(group.begin(), group.end(), control) - group.begin());
  for (std::size_t i = 1; i <= n; ++i) {
    HWND c = group[(start + i) % n];
    if (Reachable(c)) return c;
  }
  return control;
}

// ---- focus and the default button ----------------------------------------------

void DialogFocusMoved(HWND dialog, HWND focus) {
  if (!IsDialogWindow(dialog)) return;
  const bool focusIsPush = IsPushButton(focus);
  const UINT defId = DefaultId(dialog);
  for (HWND c : Children(dialog)) {
    if (!IsPushButton(c)) continue;
    const bool looksDefault = focusIsPush ? c == focus : (defId != 0 && static_cast<UINT>(GetDlgCtrlID(c)) == defId);
    SendMessageA(c, BM_SETSTYLE, looksDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }
}

// DM_GETDEFID, DM_SETDEFID and WM_NEXTDLGCTL of the default dialog procedure.
bool DefaultDialogNavigation(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  WindowSystem& ws = WindowSystem::Instance();
  switch (message) {
    case DM_GETDEFID: {
      UINT id = DefaultId(dialog);
      *result = id ? static_cast<LRESULT>(MAKELPARAM(id, DC_HASDEFID)) : 0;
      return true;
    }
    case DM_SETDEFID: {
      {
        Lock lock(ws.treeLock);
        if (Window* w = ws.Lookup(dialog)) w->defId = static_cast<UINT>(wParam);
      }
      DialogFocusMoved(dialog, FocusIn(dialog));
      *result = TRUE;
      return true;
    }
    case WM_NEXTDLGCTL: {
      HWND next = LOWORD(static_cast<std::uintptr_t>(lParam))
                      ? reinterpret_cast<HWND>(wParam)
                      : GetNextDlgTabItem(dialog, FocusIn(dialog), wParam != 0);
      if (next) FocusControl(next);
      *result = 0;
      return true;
    }
    default:
      return false;
  }
}

// ---- keys ------------------------------------------------------------------------------

BOOL IsDialogMessageA(HWND dialog, MSG* msg) {
  if (!msg || !dialog || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  if (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) {
    const UINT code = CodeOf(msg->hwnd, msg->wParam, msg);
    const WPARAM key = msg->wParam;
    if (!(code & DLGC_WANTMESSAGE)) {
      HWND focus = FocusIn(dialog);
      if (msg->message == WM_CHAR) {
        // The characters of the navigation keys go nowhere.
        if ((key == '\t' && !(code & DLGC_WANTTAB)) || key == '\r' || key == 0x1B) return TRUE;
      } else if (key == VK_TAB && !(code & DLGC_WANTTAB)) {
        if (HWND next = GetNextDlgTabItem(dialog, focus, ShiftDown() ? TRUE : FALSE)) FocusControl(next);
        return TRUE;
      } else if ((key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN) &&
                 !(code & DLGC_WANTARROWS)) {
        HWND next = focus ? GetNextDlgGroupItem(dialog, focus, key == VK_LEFT || key == VK_UP) : nullptr;
        if (next && next != focus) {
          FocusControl(next);
          // Moving onto a radio button chooses it.
          if (CodeOf(next) & DLGC_RADIOBUTTON) SendMessageA(next, BM_CLICK, 0, 0);
        }
        return TRUE;
      } else if (key == VK_RETURN) {
        PressDefault(dialog, focus);
        return TRUE;
      } else if (key == VK_ESCAPE) {
        // A disabled Cancel button cannot be pressed by its key either.
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel)) {
          SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        }
        return TRUE;
      }
    }
  }
  TranslateMessage(msg);
  DispatchMessageA(msg);
  return TRUE;
}

// ---- dialog items ------------------------------------------------------------------------

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  if (!IsWindow(dialog)) return FALSE;
  for (HWND c : Children(dialog)) {
    int id = GetDlgCtrlID(c);
    if (id >= first && id <= last) SendMessageA(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND c = GetDlgItem(dialog, id);
  if (!c) return FALSE;
  SendMessageA(c, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND c = GetDlgItem(dialog, id);
  return c ? static_cast<UINT>(SendMessageA(c, BM_GETCHECK, 0, 0)) : 0;
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  HWND c = GetDlgItem(dialog, id);
  return c ? SetWindowTextA(c, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR out, int size) {
  HWND c = GetDlgItem(dialog, id);
  if (!c) {
    if (out && size > 0) out[0] = '\0';
    return 0;
  }
  return static_cast<UINT>(GetWindowTextA(c, out, size));
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND c = GetDlgItem(dialog, id);
  return c ? SendMessageA(c, message, wParam, lParam) : 0;
}

// ---- key state ----------------------------------------------------------------------------

short GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  WindowSystem& ws = WindowSystem::Instance();
  Lock lock(ws.treeLock);
  const unsigned char s = ws.keyState[virtualKey];
  return static_cast<short>(((s & 0x80) ? 0x8000 : 0) | (s & 0x01));
}

}  // namespace platform
