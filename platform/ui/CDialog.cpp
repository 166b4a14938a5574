#include "platform/ui/CDialog.h"

#include "platform/headless/ui/MessageQueue.h"
#include "platform/ui/WinApi.h"
#include "platform/headless/ui/WindowSystem.h"

namespace platform {

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : parentForModal_(parent), templateId_(templateId) {}

CDialog::~CDialog() {
  // The window goes while this object is still a dialog, so the handlers
  // that run during destruction are the dialog's.
  if (m_hWnd) DestroyWindow();
}

BOOL CDialog::Create(UINT templateId, CWnd* parent, HMODULE module) {
  templateId_ = templateId;
  module_ = module ? module : GetResourceModule();
  return CreateIndirect(FindDialogTemplate(module_, templateId), parent);
}

BOOL CDialog::CreateIndirect(const DialogTemplate* t, CWnd* parent) {
  if (!t || m_hWnd) return FALSE;
  modal_ = false;
  ended_ = false;
  return CreateFromTemplate(t, parent, false);
}

BOOL CDialog::CreateFromTemplate(const DialogTemplate* t, CWnd* parent, bool popupCentered) {
  templateId_ = t->id;
  baseUnits_ = DialogBaseUnits(t->fontName, t->fontPointSize);
  DWORD style = t->style & ~WS_VISIBLE;
  RECT client = platform::MapDialogRect(t->fontName, t->fontPointSize, t->x, t->y, t->cx, t->cy);
  RECT in = WindowSystem::NonClientInsets(style, t->exStyle | ((t->style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0));
  RECT r{client.left, client.top, client.right + in.left + in.right, client.bottom + in.top + in.bottom};
  if (style & WS_CHILD) {
    if (!parent || !parent->m_hWnd) return FALSE;
  } else {
    // Popups are placed in screen coordinates: relative to the owner's
    // client area, or centred over it for a modal dialog.
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (parent && parent->m_hWnd) parent->GetWindowRect(&area);
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    if (popupCentered || (t->style & DS_CENTER)) {
      r.left = area.left + ((area.right - area.left) - w) / 2;
      r.top = area.top + ((area.bottom - area.top) - h) / 2;
    } else {
      r.left += area.left;
      r.top += area.top;
    }
    r.right = r.left + w;
    r.bottom = r.top + h;
  }
  DWORD exStyle = t->exStyle | ((t->style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
  if (!CreateEx(exStyle, "#32770", t->caption, style, r, (style & WS_CHILD) ? parent : nullptr, 0)) return FALSE;

  controls_.clear();
  for (std::size_t i = 0; i < t->itemCount && t->items; ++i) {
    const DialogItemTemplate& item = t->items[i];
    std::unique_ptr<CWnd> control = MakeControl(item);
    if (!control) continue;
    RECT cr = platform::MapDialogRect(t->fontName, t->fontPointSize, item.x, item.y, item.cx, item.cy);
    if (!control->CreateEx(item.exStyle, item.className, item.text, item.style | WS_CHILD, cr, this, item.id)) {
      continue;
    }
    // Controls keep template order from the top of the z-order down.
    control->SetWindowPos(HwndBottom(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);
    controls_.push_back(std::move(control));
  }
  SendMessage(WM_INITDIALOG, 0, 0);
  if (m_hWnd && (t->style & WS_VISIBLE)) ShowWindow(SW_SHOWNORMAL);
  return m_hWnd != nullptr;
}

std::intptr_t CDialog::DoModal() {
  if (m_hWnd) return -1;
  if (!module_) module_ = GetResourceModule();
  const DialogTemplate* t = FindDialogTemplate(module_, templateId_);
  if (!t) return -1;
  CWnd* owner = parentForModal_ && parentForModal_->m_hWnd ? parentForModal_->GetTopLevelParent() : nullptr;
  bool ownerWasEnabled = owner && owner->IsWindowEnabled();
  if (ownerWasEnabled) owner->EnableWindow(FALSE);
  modal_ = true;
  ended_ = false;
  result_ = IDCANCEL;
  DialogTemplate popup = *t;
  popup.style = (t->style & ~WS_CHILD) | WS_POPUP | WS_VISIBLE;
  if (CreateFromTemplate(&popup, owner, true)) RunModalLoop(owner);
  // The owner comes back before the dialog goes, so it can take the focus.
  if (ownerWasEnabled) owner->EnableWindow(TRUE);
  bool made = m_hWnd != nullptr || ended_;
  if (m_hWnd) DestroyWindow();
  modal_ = false;
  return made ? result_ : -1;
}

void CDialog::RunModalLoop(CWnd* owner) {
  WindowSystem& ws = WindowSystem::Instance();
  std::shared_ptr<MessageQueue> queue = MessageQueue::ForCurrentThread();
  while (!ended_ && m_hWnd) {
    MSG msg;
    if (queue->Peek(&msg, nullptr, true)) {
      if (msg.message == WM_QUIT) {
        // The quit belongs to the outer loop; it sees it again.
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      DispatchMessage(&msg);
      continue;
    }
    if (owner && owner->m_hWnd) owner->SendMessage(WM_ENTERIDLE, 0, reinterpret_cast<LPARAM>(m_hWnd));
    if (ended_ || !m_hWnd) break;
    std::function<bool(CDialog&)> responder;
    {
      std::lock_guard<std::recursive_mutex> lock(ws.treeLock);
      responder = ws.modalIdleResponder;
    }
    if (!responder) {
      queue->WaitForWork();
      continue;
    }
    // A driven screen has nobody else to answer: when the script has nothing
    // more to do, the dialog is cancelled rather than left waiting forever.
    if (!responder(*this) && !ended_ && queue->Idle()) EndDialog(IDCANCEL);
  }
}

std::unique_ptr<CWnd> CDialog::MakeControl(const DialogItemTemplate&) { return std::make_unique<CWnd>(); }

void CDialog::EndDialog(int result) {
  result_ = result;
  ended_ = true;
  if (!modal_ && m_hWnd) ShowWindow(SW_HIDE);
}

BOOL CDialog::OnInitDialog() { return TRUE; }

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::MapDialogRect(RECT* rect) const {
  if (!rect) return FALSE;
  auto map = [](int v, int base, int div) { return static_cast<int>((static_cast<long long>(v) * base + div / 2) / div); };
  rect->left = map(rect->left, baseUnits_.cx, 4);
  rect->right = map(rect->right, baseUnits_.cx, 4);
  rect->top = map(rect->top, baseUnits_.cy, 8);
  rect->bottom = map(rect->bottom, baseUnits_.cy, 8);
  return TRUE;
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInitDialog();
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDOK:
      OnOK();
      return TRUE;
    case IDCANCEL:
      OnCancel();
      return TRUE;
    default:
      return CWnd::OnCommand(wParam, lParam);
  }
}

}  // namespace platform
