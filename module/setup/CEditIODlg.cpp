// The IO edit dialog: module and pin lists, the note, and the set it adds
// or the choice it hands back.
#include "setup/CEditIODlg.h"

#include <algorithm>
#include <cstring>

#include "interface/CRZ_EXPORT_DLLApp.h"
#include "language/CLanguage.h"
#include "platform/api/WinUser.h"
#include "platform/text/CodePage.h"
#include "resources/ModuleResources.h"
#include "resources/ResourceIds.h"
#include "settings/CameraSetting.h"
#include "view/CRZDialog.h"

// The system's constants are macros in a Windows build, so they are named
// without their namespace here.
using namespace platform;

namespace {

void SetControlFont(CWnd* control, CFont* font) {
  if (control == nullptr || font == nullptr) return;
  control->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(*font)), TRUE);
}

void SetControlText(CWnd* control, const std::string& text) {
  if (control != nullptr) control->SetWindowText(text.c_str());
}

}  // namespace

CEditIODlg::CEditIODlg(CWnd* parent) : CDialog(IDD_RZ_IO_EDIT, parent) {
  // The template is the module's, whichever program holds the module.
  module_ = ModuleResources::Handle();
}

// ---- texts -------------------------------------------------------------------

std::string CEditIODlg::ModuleEntryText(const std::string& moduleWord, int module) {
  return moduleWord + std::to_string(module + 1);
}

std::string CEditIODlg::PinEntryText(const std::string& outputWord, const std::string& pinName, int pin) {
  if (!pinName.empty()) return pinName;
  return outputWord + std::to_string(pin + 1);
}

// A cut inside a character leaves a lead byte (or the first bytes of a
// UTF-8 sequence) at the end, which the code page reads as another
// character than the whole text has there: the longest prefix whose
// characters are those the whole text starts with is the cut.
std::string CEditIODlg::FitNote(const std::string& text) {
  if (text.size() <= static_cast<std::size_t>(kNoteBytes)) return text;
  const std::u16string whole = AnsiToWide(text);
  for (std::size_t n = kNoteBytes; n > 0; --n) {
    const std::u16string part = AnsiToWide(text.substr(0, n));
    if (part.size() <= whole.size() && whole.compare(0, part.size(), part) == 0) return text.substr(0, n);
  }
  return std::string();
}

void CEditIODlg::CopyNote(const std::string& text, char (&msg)[32]) {
  const std::string fitted = FitNote(text);
  std::memset(msg, 0, sizeof msg);
  std::memcpy(msg, fitted.data(), std::min(fitted.size(), sizeof msg - 1));
}

// ---- limits --------------------------------------------------------------------

// The host may report more modules or pins than the tables hold; the dialog
// offers what they cover.
int CEditIODlg::ModuleLimit() {
  const int count = theApp.moduleCount;
  return count < 0 ? 0 : std::min(count, kModules);
}

int CEditIODlg::PinLimit(int module) {
  IoModuleStatus* status = theApp.IoModule(module);
  return status != nullptr ? IoModuleStatus::PinLimit(status->outputCount) : 0;
}

// ---- creation and initialisation --------------------------------------------------

void CEditIODlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_RZ_IO_MODULE_LIST, moduleList);
  DDX_Control(dx, IDC_RZ_IO_PIN_LIST, pinList);
  DDX_Control(dx, IDC_RZ_IO_NOTE, noteEdit_);
  DDX_Text(dx, IDC_RZ_IO_NOTE, note);
}

int CEditIODlg::OnCreate() {
  const int result = CDialog::OnCreate();
  if (result != -1 && view != nullptr && view->rightToLeft) ModifyStyleEx(0, WS_EX_LAYOUTRTL | WS_EX_RTLREADING);
  return result;
}

void CEditIODlg::ApplyLanguage() {
  if (view == nullptr || view->language == nullptr) return;
  CLanguage& language = *view->language;
  CFont* font = language.GetFont();
  SetControlFont(GetDlgItem(IDC_RZ_IO_NOTE_LABEL), font);
  SetControlText(GetDlgItem(IDC_RZ_IO_NOTE_LABEL), language.GetText("IDS_ZEPHA_NOTE"));
  SetControlFont(GetDlgItem(IDOK), font);
  SetControlText(GetDlgItem(IDOK), language.GetText("IDS_ZEPHA_OK"));
  SetControlFont(GetDlgItem(IDCANCEL), font);
  SetControlText(GetDlgItem(IDCANCEL), language.GetText("IDS_ZEPHA_CANCEL"));
  SetControlFont(GetDlgItem(IDC_RZ_IO_MODULE_LIST), font);
  SetControlFont(GetDlgItem(IDC_RZ_IO_PIN_LIST), font);
  SetControlFont(GetDlgItem(IDC_RZ_IO_NOTE), font);
}

BOOL CEditIODlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (view == nullptr) return FALSE;
  // The box takes no more than msg holds; OK cuts a longer text the caller
  // put in as well.
  noteEdit_.SetLimitText(kNoteBytes);
  ApplyLanguage();

  const int count = ModuleLimit();
  for (auto& row : pinTaken)
    for (int& taken : row) taken = 1;
  for (int m = 0; m < count; ++m) {
    IoModuleStatus& status = theApp.ioModules[m];
    const int pins = PinLimit(m);
    for (int i = 0; i < pins; ++i) pinTaken[m][i] = status.outputFlags[i] == 1 ? 0 : 1;
  }

  // A pin bound to a set of the camera is not offered again. In edit mode
  // the edited set's own pin stays on offer (when the host still lets it be
  // bound), so the user can keep it.
  {
    CriticalSectionLock lock(theApp.settingsLock);
    CameraSetting* camera = view->cameraSetting;
    const int used = camera != nullptr ? camera->UsedSlots() : 0;
    for (int s = 0; s < used; ++s) {
      const RZ_Set& set = camera->setList[s];
      if (set.module >= 0 && set.module < kModules && set.pin >= 0 && set.pin < kPins)
        pinTaken[set.module][set.pin] = 1;
    }
  }
  if (!addMode && presetModule >= 0 && presetModule < count && presetPin >= 0 && presetPin < PinLimit(presetModule) &&
      theApp.ioModules[presetModule].outputFlags[presetPin] == 1)
    pinTaken[presetModule][presetPin] = 0;

  CFont* font = view->language != nullptr ? view->language->GetFont() : nullptr;
  SetControlFont(&moduleList, font);
  const std::string moduleWord = view->language != nullptr ? view->language->GetText("IDS_ZEPHA_MODULE") : "";
  for (int m = 0; m < count; ++m) moduleList.AddString(ModuleEntryText(moduleWord, m).c_str());
  SetControlFont(&pinList, font);

  if (addMode) {
    if (count > 0) {
      moduleList.SetCurSel(0);
      FillPinList(0);
    }
    return TRUE;
  }
  // Edit mode: the given module and its offer, with the given pin chosen.
  // A pin that is not on offer (the host no longer lets it be bound) leaves
  // the list without a choice, so OK never moves the set to a pin the user
  // did not pick.
  if (presetModule >= 0 && presetModule < count) {
    moduleList.SetCurSel(presetModule);
    FillPinList(presetModule, presetPin);
    if (presetPin < 0 || presetPin >= kPins || pinTaken[presetModule][presetPin] != 0) pinList.SetCurSel(-1);
  }
  return TRUE;
}

void CEditIODlg::FillPinList(int module, int preferredPin) {
  pinList.ResetContent();
  if (module < 0 || module >= ModuleLimit()) return;
  const std::string outputWord = view != nullptr && view->language != nullptr ? view->language->GetText("IDS_ZEPHA_OUTPUT") : "";
  const int pins = PinLimit(module);
  int preferredEntry = 0;
  for (int i = 0; i < pins; ++i) {
    if (pinTaken[module][i] != 0) continue;
    const int entry = pinList.AddString(PinEntryText(outputWord, theApp.outputPinNames.Get(module, i), i).c_str());
    if (entry < 0) continue;
    pinList.SetItemData(entry, static_cast<DWORD_PTR>(i));
    if (i == preferredPin) preferredEntry = entry;
  }
  if (pinList.GetCount() > 0) pinList.SetCurSel(preferredEntry);
}

// ---- commands ---------------------------------------------------------------------

BOOL CEditIODlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_RZ_IO_MODULE_LIST && HIWORD(wParam) == CBN_SELCHANGE) {
    OnModuleChange();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CEditIODlg::OnModuleChange() { FillPinList(moduleList.GetCurSel()); }

void CEditIODlg::OnOK() {
  const int module = moduleList.GetCurSel();
  const int pinEntry = pinList.GetCurSel();
  const int pin = pinEntry >= 0 ? static_cast<int>(pinList.GetItemData(pinEntry)) : -1;
  if (module < 0 || pin < 0) return;
  UpdateData(TRUE);
  note = FitNote(note);

  if (!addMode) {
    presetModule = module;
    presetPin = pin;
    EndDialog(IDOK);
    return;
  }
  if (view == nullptr) return;
  CriticalSectionLock lock(theApp.settingsLock);
  CameraSetting* camera = view->cameraSetting;
  // A camera takes at most 31 sets: the host's queries and the JSON export
  // hand out the sets of a camera only while it holds fewer than 32, so a
  // 32nd would hide all of them. OK then adds nothing, and the caller hears
  // Cancel.
  if (camera == nullptr || camera->setList == nullptr || camera->setCount < 0 ||
      camera->setCount >= CameraSetting::kSetSlots - 1) {
    EndDialog(IDCANCEL);
    return;
  }
  RZ_Set& set = camera->setList[camera->setCount];
  set.Clear();
  CopyNote(note, set.msg);
  set.module = module;
  set.pin = pin;
  if (view->selectedSet != nullptr) {
    set.rect = view->selectedSet->rect;
  } else {
    const POINT a = view->dragStart;
    const POINT b = view->dragEnd;
    set.rect.left = std::min(a.x, b.x);
    set.rect.right = std::max(a.x, b.x);
    set.rect.top = std::min(a.y, b.y);
    set.rect.bottom = std::max(a.y, b.y);
  }
  camera->setCount = camera->setCount + 1;
  EndDialog(IDOK);
}

void CEditIODlg::OnCancel() { EndDialog(IDCANCEL); }

// ---- dragging the dialog by its body ------------------------------------------------

void CEditIODlg::OnLButtonDown(UINT flags, POINT point) {
  bodyDrag.Press(*this, point);
  CDialog::OnLButtonDown(flags, point);
}

void CEditIODlg::OnMouseMove(UINT flags, POINT point) {
  bodyDrag.Move(*this, point);
  CDialog::OnMouseMove(flags, point);
}

void CEditIODlg::OnLButtonUp(UINT flags, POINT point) {
  bodyDrag.Release();
  CDialog::OnLButtonUp(flags, point);
}

void CEditIODlg::OnCaptureChanged(CWnd* wnd) {
  bodyDrag.CaptureLost();
  CDialog::OnCaptureChanged(wnd);
}
