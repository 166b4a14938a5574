// The IO list dialog: the sets on one rectangle, their relabelling through
// the IO edit dialog and their deletion.
#include "setup/CIOListDlg.h"

#include <cstdio>
#include <cstring>
#include <cstdint>

#include "interface/CRZ_EXPORT_DLLApp.h"
#include "language/CLanguage.h"
#include "platform/api/WinUser.h"
#include "resources/ModuleResources.h"
#include "resources/ResourceIds.h"
#include "settings/CameraSetting.h"
#include "setup/CEditIODlg.h"
#include "view/CRZDialog.h"

// The system's constants are macros in a Windows build, so they are named
// without their namespace here.
using namespace platform;

namespace {

void SetControlFont(CWnd* control, CFont* font) {
  if (control == nullptr || font == nullptr) return;
  control->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(*font)), TRUE);
}

bool SameRect(const RZ_SetRect& a, const RZ_SetRect& b) {
  return a.top == b.top && a.bottom == b.bottom && a.left == b.left && a.right == b.right;
}

// One of the first setCount sets of the camera, by identity.
bool IsCameraSet(const CameraSetting* camera, const RZ_Set* set) {
  if (camera == nullptr || camera->setList == nullptr || set == nullptr) return false;
  const int used = camera->UsedSlots();
  for (int s = 0; s < used; ++s)
    if (&camera->setList[s] == set) return true;
  return false;
}

}  // namespace

CIOListDlg::CIOListDlg(CWnd* parent) : CDialog(IDD_RZ_IO_LIST, parent) {
  // The template is the module's, whichever program holds the module.
  module_ = ModuleResources::Handle();
}

std::string CIOListDlg::EntryText(const std::string& moduleWord, const RZ_Set& set) {
  // Widened: a settings file may hold any module number.
  char number[24];
  std::snprintf(number, sizeof number, "%02lld", static_cast<long long>(set.module) + 1);
  return moduleWord + " " + number + "," + theApp.outputPinNames.Get(set.module, set.pin);
}

void CIOListDlg::CompactSets(CameraSetting& camera) {
  if (camera.setList == nullptr) {
    camera.setCount = 0;
    return;
  }
  RZ_Set* slots = camera.setList.get();
  const int n = CameraSetting::kSetSlots;
  for (int q = 0; q < n - 1; ++q) {
    if (slots[q].module >= 0) continue;
    for (int j = q + 1; j < n; ++j) {
      if (slots[j].module < 0) continue;
      slots[q] = slots[j];
      slots[j].Clear();
      break;
    }
  }
  int used = 0;
  for (int q = 0; q < n; ++q)
    if (slots[q].module >= 0) ++used;
  camera.setCount = used;
}

// ---- creation and initialisation --------------------------------------------------

int CIOListDlg::OnCreate() {
  const int result = CDialog::OnCreate();
  if (result != -1 && view != nullptr && view->rightToLeft) ModifyStyleEx(0, WS_EX_LAYOUTRTL | WS_EX_RTLREADING);
  return result;
}

void CIOListDlg::ApplyLanguage() {
  if (view == nullptr || view->language == nullptr) return;
  CLanguage& language = *view->language;
  CFont* font = language.GetFont();
  CWnd* ok = GetDlgItem(IDOK);
  CWnd* cancel = GetDlgItem(IDCANCEL);
  CWnd* edit = GetDlgItem(IDC_RZ_IO_LIST_EDIT);
  SetControlFont(ok, font);
  if (ok != nullptr) ok->SetWindowText(language.GetText("IDS_ZEPHA_OK").c_str());
  SetControlFont(cancel, font);
  if (cancel != nullptr) cancel->SetWindowText(language.GetText("IDS_ZEPHA_CANCEL").c_str());
  if (edit != nullptr) {
    SetControlFont(edit, font);
    if (editMode)
      edit->SetWindowText(language.GetText("IDS_ZEPHA_EDIT").c_str());
    else
      edit->ShowWindow(SW_HIDE);
  }
  SetControlFont(GetDlgItem(IDC_RZ_IO_SET_LIST), font);
}

void CIOListDlg::RecreateListBox() {
  HWND old = setListBox.m_hWnd;
  if (old == nullptr) return;
  const DWORD style = setListBox.GetStyle();
  const DWORD exStyle = setListBox.GetExStyle();
  RECT client;
  setListBox.GetClientRect(&client);
  const LRESULT font = setListBox.SendMessage(WM_GETFONT);
  // The new box takes the old one's place in the z-order, which is also its
  // place in the tab order.
  HWND before = GetWindow(old, GW_HWNDPREV);

  HWND fresh = CreateWindowExA(exStyle, "ListBox", "", style, client.left, client.top, client.right - client.left,
                               client.bottom - client.top, m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<std::intptr_t>(IDC_RZ_IO_SET_LIST)), nullptr,
                               nullptr);
  if (fresh == nullptr) return;
  setListBox.DestroyWindow();
  setListBox.SubclassWindow(fresh);
  setListBox.SendMessage(WM_SETFONT, static_cast<WPARAM>(font), FALSE);
  setListBox.SetWindowPos(before != nullptr ? before : HwndTop(), 0, 0, 0, 0,
                          SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  RECT window;
  setListBox.GetWindowRect(&window);
  setListBox.MoveWindow(10, 10, window.right - window.left, window.bottom - window.top, TRUE);
}

BOOL CIOListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (view == nullptr) return FALSE;
  if (setListBox.m_hWnd == nullptr) setListBox.SubclassDlgItem(IDC_RZ_IO_SET_LIST, this);
  ApplyLanguage();
  if (!editMode) {
    setListBox.ModifyStyle(0, WS_BORDER | LBS_MULTIPLESEL);
    RecreateListBox();
    // The control the dialog manager chose for the focus before this
    // message is the destroyed box: the keyboard goes to its successor.
    setListBox.SetFocus();
  }

  const std::string moduleWord = view->moduleText;
  {
    CriticalSectionLock lock(theApp.settingsLock);
    CameraSetting* camera = view->cameraSetting;
    RZ_Set* picked = view->selectedSet;
    const int used = camera != nullptr ? camera->UsedSlots() : 0;
    for (int s = 0; picked != nullptr && s < used; ++s) {
      RZ_Set& set = camera->setList[s];
      if (!SameRect(set.rect, picked->rect)) continue;
      const int entry = setListBox.AddString(EntryText(moduleWord, set).c_str());
      if (entry >= 0) setListBox.SetItemData(entry, reinterpret_cast<DWORD_PTR>(&set));
    }
  }
  if (setListBox.GetCount() > 0) {
    if (editMode)
      setListBox.SetCurSel(0);
    else
      setListBox.SetSel(0, TRUE);
  }
  return TRUE;
}

// ---- commands ---------------------------------------------------------------------

BOOL CIOListDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_RZ_IO_LIST_EDIT && HIWORD(wParam) == BN_CLICKED) {
    OnEdit();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CIOListDlg::OnEdit() {
  if (!editMode || view == nullptr) return;
  const int selected = setListBox.GetCurSel();
  if (selected < 0) return;
  RZ_Set* set = reinterpret_cast<RZ_Set*>(setListBox.GetItemData(selected));
  if (set == nullptr) return;

  CEditIODlg edit(this);
  edit.view = view;
  edit.addMode = false;
  {
    CriticalSectionLock lock(theApp.settingsLock);
    edit.presetModule = set->module;
    edit.presetPin = set->pin;
    edit.note.assign(set->msg, strnlen(set->msg, sizeof set->msg));
  }
  edit.DoModal();

  std::string label;
  {
    CriticalSectionLock lock(theApp.settingsLock);
    // The host may have replaced the camera's sets meanwhile: a slot that no
    // longer holds a set is not brought back to life by the edit.
    if (!IsCameraSet(view->cameraSetting, set)) return;
    set->module = edit.presetModule;
    set->pin = edit.presetPin;
    CEditIODlg::CopyNote(edit.note, set->msg);
    label = EntryText(view->moduleText, *set);
  }
  const int entry = setListBox.InsertString(selected + 1, label.c_str());
  if (entry < 0) return;
  setListBox.SetItemData(entry, reinterpret_cast<DWORD_PTR>(set));
  setListBox.DeleteString(static_cast<UINT>(selected));
  setListBox.SetCurSel(selected);
}

void CIOListDlg::OnOK() {
  if (view == nullptr) {
    EndDialog(IDOK);
    return;
  }
  // A single-selection box reports no selected items, so edit mode deletes
  // nothing; the compaction below leaves a well-formed array as it is.
  const std::vector<int> chosen = setListBox.GetSelItems();
  {
    CriticalSectionLock lock(theApp.settingsLock);
    CameraSetting* camera = view->cameraSetting;
    if (camera != nullptr && camera->setList != nullptr) {
      for (int entry : chosen) {
        RZ_Set* target = reinterpret_cast<RZ_Set*>(setListBox.GetItemData(entry));
        if (IsCameraSet(camera, target)) target->Clear();
      }
      CompactSets(*camera);
    }
  }
  EndDialog(IDOK);
}

// ---- dragging the dialog by its body ------------------------------------------------

void CIOListDlg::OnLButtonDown(UINT flags, POINT point) {
  bodyDrag.Press(*this, point);
  CDialog::OnLButtonDown(flags, point);
}

void CIOListDlg::OnMouseMove(UINT flags, POINT point) {
  bodyDrag.Move(*this, point);
  CDialog::OnMouseMove(flags, point);
}

void CIOListDlg::OnLButtonUp(UINT flags, POINT point) {
  bodyDrag.Release();
  CDialog::OnLButtonUp(flags, point);
}

void CIOListDlg::OnCaptureChanged(CWnd* wnd) {
  bodyDrag.CaptureLost();
  CDialog::OnCaptureChanged(wnd);
}
