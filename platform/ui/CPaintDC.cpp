/*
 * Holds a window's device context for the object's lifetime: painting pairs BeginPaint with
 * EndPaint, client drawing pairs GetDC with ReleaseDC.
 */
#include "platform/ui/CPaintDC.h"

#include "platform/ui/CClientDC.h"

namespace platform {

CPaintDC::CPaintDC(CWnd* wnd) : hwnd_(wnd ? wnd->m_hWnd : nullptr) {
  if (hwnd_) Attach(BeginPaint(hwnd_, &m_ps));
}

CPaintDC::~CPaintDC() {
  // CDC lets go first, as EndPaint releases the handle.
  Detach();
  if (m_ps.hdc) EndPaint(hwnd_, &m_ps);
}

CClientDC::CClientDC(CWnd* wnd) : hwnd_(wnd ? wnd->m_hWnd : nullptr) {
  if (HDC handle = platform::GetDC(hwnd_)) Attach(handle);
}

CClientDC::~CClientDC() {
  if (HDC handle = Detach()) platform::ReleaseDC(hwnd_, handle);
}

}  // namespace platform
