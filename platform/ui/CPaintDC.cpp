#include "platform/ui/CPaintDC.h"

#include "platform/ui/CClientDC.h"
#include "platform/ui/WinApi.h"

namespace platform {

CPaintDC::CPaintDC(CWnd* wnd) : wnd_(wnd) {
  if (wnd_ && wnd_->BeginPaint(&m_ps)) Attach(m_ps.hdc);
}

CPaintDC::~CPaintDC() {
  // The context goes back through EndPaint, not DeleteDC.
  Detach();
  if (wnd_) wnd_->EndPaint(&m_ps);
}

CClientDC::CClientDC(CWnd* wnd) : hwnd_(wnd ? wnd->m_hWnd : nullptr) {
  if (hwnd_) Attach(GetDC(hwnd_));
}

CClientDC::~CClientDC() {
  if (HDC hdc = Detach()) ReleaseDC(hwnd_, hdc);
}

}  // namespace platform
