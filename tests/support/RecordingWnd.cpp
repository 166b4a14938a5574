#include "tests/support/RecordingWnd.h"

#include <cstdio>

#include "platform/ui/CPaintDC.h"
#include "platform/api/WinUser.h"

using namespace platform;

namespace rztest {

std::string MessageName(UINT m) {
  switch (m) {
#define NAME(x) \
  case x:       \
    return #x;
    NAME(WM_NCCREATE) NAME(WM_CREATE) NAME(WM_DESTROY) NAME(WM_NCDESTROY) NAME(WM_MOVE) NAME(WM_SIZE)
    NAME(WM_SHOWWINDOW) NAME(WM_PAINT) NAME(WM_NCPAINT) NAME(WM_ERASEBKGND) NAME(WM_TIMER) NAME(WM_MOUSEMOVE)
    NAME(WM_LBUTTONDOWN) NAME(WM_LBUTTONUP) NAME(WM_LBUTTONDBLCLK) NAME(WM_RBUTTONDOWN) NAME(WM_RBUTTONUP)
    NAME(WM_RBUTTONDBLCLK) NAME(WM_MBUTTONDOWN) NAME(WM_MBUTTONUP) NAME(WM_MOUSEWHEEL) NAME(WM_MOUSELEAVE)
    NAME(WM_SETCURSOR) NAME(WM_CAPTURECHANGED) NAME(WM_SETFOCUS) NAME(WM_KILLFOCUS) NAME(WM_ENABLE)
    NAME(WM_INITDIALOG) NAME(WM_COMMAND) NAME(WM_ENTERIDLE) NAME(WM_CLOSE) NAME(WM_USER) NAME(WM_KEYDOWN)
    NAME(WM_KEYUP) NAME(WM_CHAR) NAME(WM_ENTERMENULOOP) NAME(WM_EXITMENULOOP) NAME(WM_INITMENUPOPUP)
#undef NAME
    default: {
      char buf[16];
      std::snprintf(buf, sizeof buf, "0x%04X", m);
      return buf;
    }
  }
}

std::vector<std::string> MessageLog::Names(const std::vector<UINT>& only) const {
  std::vector<std::string> out;
  for (const LoggedMessage& e : entries) {
    bool wanted = only.empty();
    for (UINT m : only) wanted = wanted || m == e.message;
    if (wanted) out.push_back(e.window + ":" + MessageName(e.message));
  }
  return out;
}

int MessageLog::Count(const std::string& window, UINT message) const {
  int n = 0;
  for (const LoggedMessage& e : entries) n += e.window == window && e.message == message;
  return n;
}

bool RecordingWnd::Make(DWORD style, const RECT& rect, CWnd* parent, DWORD exStyle, const char* className) {
  return CreateEx(exStyle, className, name_.c_str(), style, rect, parent, 0) != FALSE;
}

LRESULT RecordingWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (log_) log_->Add(LoggedMessage{name_, message, wParam, lParam});
  if (onMessage) onMessage(message, wParam, lParam);
  return CWnd::WindowProc(message, wParam, lParam);
}

void RecordingWnd::OnPaint() {
  if (!paints) {
    CWnd::OnPaint();
    return;
  }
  CPaintDC dc(this);
  RECT client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, color);
}

}  // namespace rztest
