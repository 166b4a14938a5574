/*
 * Runs dialogs built from templates, modal or modeless. Both ways end in a CreationScope around
 * the system call, which ties the new window to this object while it is being made. Messages then
 * reach WindowProc, which answers WM_INITDIALOG itself and leaves the rest to CWnd; the OK and
 * Cancel commands lead to EndDialog.
 */
#include "platform/ui/CDialog.h"

#include "platform/api/WinResource.h"
#include "platform/ui/CWinApp.h"

namespace platform {
namespace {

// The object handles every message through its own window procedure; the
// dialog manager asks this one only on its way to the default processing.
INT_PTR CALLBACK_WND NoDialogProcedure(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

}  // namespace

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : parentForModal_(parent), templateId_(templateId) {}

CDialog::~CDialog() {
  // The window goes while this object is still a dialog, so the handlers
  // that run during destruction are the dialog's.
  if (m_hWnd) DestroyWindow();
}

// Fills module_ from the default resource module only while it is null, so a later DoModal keeps
// the module of the first lookup. The template stays in the module's memory and is not freed.
const DLGTEMPLATE* CDialog::FindTemplate(UINT templateId) {
  templateId_ = templateId;
  if (!module_) module_ = AfxGetResourceHandle();
  HRSRC found = FindResourceA(module_, MAKEINTRESOURCEA(static_cast<WORD>(templateId)), RT_DIALOG);
  if (!found) return nullptr;
  HGLOBAL loaded = LoadResource(module_, found);
  return loaded ? static_cast<const DLGTEMPLATE*>(LockResource(loaded)) : nullptr;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent, HMODULE module) {
  if (m_hWnd) return FALSE;
  module_ = module ? module : AfxGetResourceHandle();
  const DLGTEMPLATE* t = FindTemplate(templateId);
  return t ? CreateIndirect(t, parent, module_) : FALSE;
}

BOOL CDialog::CreateIndirect(const DLGTEMPLATE* t, CWnd* parent, HINSTANCE instance) {
  if (!t || m_hWnd) return FALSE;
  modal_ = false;
  HWND hwnd;
  {
    CreationScope scope(this);
    hwnd = CreateDialogIndirectParamA(instance, t, parent ? parent->m_hWnd : nullptr, &NoDialogProcedure, 0);
  }
  // A handle alone is not enough: the window must also have been attached to this object.
  return hwnd && m_hWnd == hwnd ? TRUE : FALSE;
}

std::intptr_t CDialog::DoModal() {
  if (m_hWnd) return -1;
  const DLGTEMPLATE* t = FindTemplate(templateId_);
  if (!t) return -1;
  HWND owner = parentForModal_ ? parentForModal_->m_hWnd : nullptr;
  modal_ = true;
  INT_PTR result;
  {
    CreationScope scope(this);
    // Blocks until EndDialog; modal_ is already set, so handlers running inside the loop see
    // IsModal() true.
    result = DialogBoxIndirectParamA(module_, t, owner, &NoDialogProcedure, 0);
  }
  modal_ = false;
  return result;
}

void CDialog::EndDialog(int result) {
  if (m_hWnd) platform::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // The members are read while the controls still exist. UpdateData fails only without a window,
  // so DoDataExchange cannot keep the dialog open.
  if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  if (!m_hWnd) return FALSE;
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return TRUE;
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

SIZE CDialog::GetBaseUnits() const {
  // A dialog unit is a quarter of the base width and an eighth of the base height, so 4 by 8 units
  // map to the base units themselves: a 6 by 13 font gives right 6, bottom 13.
  RECT r{0, 0, 4, 8};
  if (!platform::MapDialogRect(m_hWnd, &r)) return SIZE{0, 0};
  return SIZE{r.right, r.bottom};
}

BOOL CDialog::MapDialogRect(RECT* rect) const { return platform::MapDialogRect(m_hWnd, rect); }

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInitDialog();
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The low word is the control id; Enter and Escape also arrive as IDOK and IDCANCEL.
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
