#include "platform/ui/CPaintDC.h"

#include "platform/ui/CClientDC.h"

namespace platform {
namespace {

// Transitional: the object draws where the window system's context draws.
void Mirror(CDC* self, HDC from) {
  if (CDC* source = TemporaryDC(from)) {
    self->AttachSurface(source->GetSurface(), source->LogicalToSurfaceOffset(), source->SurfaceClip());
    self->SetSurfaceLock(source->SurfaceLock());
  }
}

}  // namespace

CPaintDC::CPaintDC(CWnd* wnd) : hwnd_(wnd ? wnd->m_hWnd : nullptr) {
  if (hwnd_) Mirror(this, BeginPaint(hwnd_, &m_ps));
}

CPaintDC::~CPaintDC() {
  DetachSurface();
  if (m_ps.hdc) EndPaint(hwnd_, &m_ps);
}

CClientDC::CClientDC(CWnd* wnd) : hwnd_(wnd ? wnd->m_hWnd : nullptr), handle_(platform::GetDC(hwnd_)) {
  Mirror(this, handle_);
}

CClientDC::~CClientDC() {
  DetachSurface();
  if (handle_) platform::ReleaseDC(hwnd_, handle_);
}

}  // namespace platform
