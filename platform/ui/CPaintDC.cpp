#include "platform/ui/CPaintDC.h"

#include "platform/ui/CClientDC.h"
#include "platform/headless/ui/WindowSystem.h"

namespace platform {

CPaintDC::CPaintDC(CWnd* wnd) : wnd_(wnd) {
  if (wnd_) wnd_->BeginPaintOn(this, &m_ps);
}

CPaintDC::~CPaintDC() {
  if (wnd_) wnd_->EndPaint(&m_ps);
}

CClientDC::CClientDC(CWnd* wnd) { WindowSystem::Instance().OpenDC(wnd, this, nullptr, false); }

CClientDC::~CClientDC() { WindowSystem::Instance().CloseDC(this); }

}  // namespace platform
