#include "platform/ui/CToolTipCtrl.h"

#include <cstddef>

namespace platform {

CToolTipCtrl::~CToolTipCtrl() {
  if (m_hWnd) DestroyWindow();
}

BOOL CToolTipCtrl::Create(CWnd* owner, DWORD style) {
  if (!owner || !owner->m_hWnd) return FALSE;
#if defined(_WIN32)
  // The tooltip class belongs to the common controls library, which
  // registers it only when asked.
  static const BOOL registered = [] {
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    return ::InitCommonControlsEx(&controls);
  }();
  if (!registered) return FALSE;
#endif
  RECT r{0, 0, 0, 0};
  // A popup above everything that the pointer passes through, like the
  // system's tips; owned by, not contained in, its window.
  return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, TOOLTIPS_CLASSA, "",
                  WS_POPUP | WS_BORDER | (style & 0xFFFFu), r, nullptr, 0);
}

LRESULT CToolTipCtrl::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
  return m_hWnd ? platform::SendMessageA(m_hWnd, message, wParam, lParam) : 0;
}

TOOLINFOA CToolTipCtrl::Info(CWnd* wnd, UINT_PTR toolId, const char* text, const RECT* rect) const {
  TOOLINFOA info{};
  // Without lpReserved: the common controls of a host that asks for no
  // version 6 take no larger record, and refuse the tool without a word.
  info.cbSize = static_cast<UINT>(offsetof(TOOLINFOA, lpReserved));
  info.hwnd = wnd->m_hWnd;
  // Tool 0 of a window is the window itself, its whole client area.
  if (toolId == 0) {
    info.uFlags = TTF_IDISHWND;
    info.uId = reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
  } else {
    info.uId = toolId;
    if (rect) {
      info.rect = *rect;
    } else {
      wnd->GetClientRect(&info.rect);
    }
  }
  info.lpszText = const_cast<char*>(text);
  return info;
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, const char* text, const RECT* rect, UINT_PTR toolId) {
  if (!m_hWnd || !wnd || !wnd->m_hWnd) return FALSE;
  TOOLINFOA info = Info(wnd, toolId, text ? text : "", rect);
  if (toolId == 0 && rect) {
    // An area of the window rather than all of it: the window's own id.
    info.uFlags = 0;
    info.rect = *rect;
  }
  return static_cast<BOOL>(Send(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR toolId) {
  if (!wnd) return;
  TOOLINFOA info = Info(wnd, toolId, nullptr, nullptr);
  Send(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(const char* text, CWnd* wnd, UINT_PTR toolId) {
  if (!wnd) return;
  TOOLINFOA info = Info(wnd, toolId, text ? text : "", nullptr);
  Send(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
}

std::string CToolTipCtrl::GetText(CWnd* wnd, UINT_PTR toolId) const {
  if (!wnd) return std::string();
  char buffer[1024] = {};
  TOOLINFOA info = Info(wnd, toolId, buffer, nullptr);
  Send(TTM_GETTEXTA, sizeof buffer, reinterpret_cast<LPARAM>(&info));
  return buffer;
}

int CToolTipCtrl::GetToolCount() const { return static_cast<int>(Send(TTM_GETTOOLCOUNT, 0, 0)); }

void CToolTipCtrl::Activate(BOOL activate) { Send(TTM_ACTIVATE, activate ? TRUE : FALSE, 0); }

int CToolTipCtrl::SetMaxTipWidth(int width) { return static_cast<int>(Send(TTM_SETMAXTIPWIDTH, 0, width)); }

int CToolTipCtrl::GetMaxTipWidth() const { return static_cast<int>(Send(TTM_GETMAXTIPWIDTH, 0, 0)); }

void CToolTipCtrl::SetDelayTime(DWORD kind, int ms) { Send(TTM_SETDELAYTIME, kind, MAKELPARAM(ms, 0)); }

int CToolTipCtrl::GetDelayTime(DWORD kind) const { return static_cast<int>(Send(TTM_GETDELAYTIME, kind, 0)); }

void CToolTipCtrl::RelayEvent(const MSG* msg) {
  if (msg) Send(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
}

void CToolTipCtrl::Pop() { Send(TTM_POP, 0, 0); }

}  // namespace platform
