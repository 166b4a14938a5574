// The camera setup dialog.
//
// Contents
//   1. Construction and window lifecycle
//   2. Initialisation
//   3. Texts and enabling
//   4. Control handlers
//   5. Saving
#include "setup/CRZSetupDlg.h"

#include <cstring>
#include <string>

#include "interface/CRZ_EXPORT_DLLApp.h"
#include "language/CLanguage.h"
#include "platform/api/WinBase.h"
#include "platform/api/WinGdi.h"
#include "platform/api/WinUser.h"
#include "platform/gdi/CFont.h"
#include "platform/ui/CClientDC.h"
#include "platform/ui/CColorDialog.h"
#include "resources/ModuleResources.h"
#include "resources/ResourceIds.h"
#include "settings/SettingsFile.h"
#include "view/CRZDialog.h"

// The system's constants are macros in a Windows build, so they are named
// without their namespace here.
using namespace platform;

namespace {

// Controls in the order they take the catalogue's font and text; the
// dialog's own caption comes first, the camera list takes the font only.
struct ControlText {
  int id;
  const char* key;
};
constexpr ControlText kControlTexts[] = {
    {IDOK, "IDS_ZEPHA_OK"},
    {IDCANCEL, "IDS_ZEPHA_CANCEL"},
    {IDC_RZ_SETUP_SAVE, "IDS_ZEPHA_SAVESET"},
    {IDC_RZ_SETUP_ENABLE, "IDS_ZEPHA_ENABLE"},
    {IDC_RZ_SETUP_COLOR, "IDS_ZEPHA_SETCOLOR"},
    {IDC_RZ_SETUP_DELETE_ALL, "IDS_ZEPHA_DELETEALL"},
    {IDC_RZ_SETUP_STYLE_GROUP, "IDS_ZEPHA_CLICKSTYLE"},
    {IDC_RZ_SETUP_NORMAL, "IDS_ZEPHA_NORMAL"},
    {IDC_RZ_SETUP_SPECIAL, "IDS_ZEPHA_FLOAT"},
};

// The controls that act on the shown camera's sets.
constexpr int kCameraControls[] = {
    IDC_RZ_SETUP_PREVIEW, IDC_RZ_SETUP_COLOR,  IDC_RZ_SETUP_DELETE_ALL,
    IDC_RZ_SETUP_NORMAL,  IDC_RZ_SETUP_SPECIAL, IDC_RZ_SETUP_STYLE_GROUP,
};

void SetFont(CWnd* wnd, CFont* font) {
  if (wnd == nullptr || font == nullptr) return;
  wnd->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
}

}  // namespace

// ---------------------------------------------------------------------------
// 1. Construction and window lifecycle
// ---------------------------------------------------------------------------

CRZSetupDlg::CRZSetupDlg() : CDialog(IDD_RZ_SETUP, nullptr) {
  module_ = ModuleResources::Handle();
  workStore.AttachSetLists(SettingStore::kCameras);
}

CRZSetupDlg::~CRZSetupDlg() {
  // The window goes first, with the preview in it, while the view can still
  // be told that its records go with this dialog.
  if (m_hWnd) DestroyWindow();
  UnbindView();
}

void CRZSetupDlg::UnbindView() {
  if (view == nullptr) return;
  // The view outlives the dialog; a record of workStore would be a dangling
  // pointer for the host calls that write the view's camera.
  CriticalSectionLock settings(theApp.settingsLock);
  CameraSetting* bound = view->cameraSetting;
  if (bound >= workStore.cameras && bound < workStore.cameras + SettingStore::kCameras) {
    view->cameraSetting = nullptr;
  }
}

int CRZSetupDlg::OnCreate() {
  const int result = CDialog::OnCreate();
  if (result == -1) return result;
  if (view != nullptr && view->rightToLeft) ModifyStyleEx(0, WS_EX_LAYOUTRTL | WS_EX_RTLREADING);
  return result;
}

void CRZSetupDlg::OnDestroy() {
  CDialog::OnDestroy();
  // The preview's window goes with ours, and its catalogue with it.
  language = nullptr;
}

void CRZSetupDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_RZ_SETUP_PREVIEW, preview);
  DDX_Control(dx, IDC_RZ_SETUP_CAMERAS, cameraList);
  DDX_Control(dx, IDC_RZ_SETUP_ENABLE, enableCheck);
  DDX_Control(dx, IDC_RZ_SETUP_NORMAL, normalRadio);
}

// ---------------------------------------------------------------------------
// 2. Initialisation
// ---------------------------------------------------------------------------

BOOL CRZSetupDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (view == nullptr) return FALSE;

  workStore.Load(theApp.dataFolder);

  preview.MoveWindow(kPreviewX, kPreviewY, kPreviewWidth, kPreviewHeight, TRUE);
  if (CWnd* frame = GetDlgItem(IDC_RZ_SETUP_FRAME)) frame->MoveWindow(kFrameX, kFrameY, kFrameWidth, kFrameHeight, TRUE);

  const int firstCamera = ListCameras();
  WidenCameraList();
  cameraList.SetCurSel(0);

  view->cameraIndex = firstCamera;
  view->viewRect.right = kPreviewWidth;
  view->viewRect.bottom = kPreviewHeight;
  view->showSets = true;
  {
    CriticalSectionLock settings(theApp.settingsLock);
    view->BindCameraSetting(&workStore.cameras[firstCamera]);
    view->ptzIOEnable = workStore.cameras[firstCamera].enable;
  }
  // The catalogue is taken once the view's window is made: a view whose
  // window was destroyed before (an earlier setup run) dropped its
  // catalogue then, and gets a fresh one with its new window.
  EmbedView();
  language = view->language.get();
  ApplyLanguage();

  EnableCameraControls(view->ptzIOEnable);
  if (view->ptzIOEnable) enableCheck.SetCheck(BST_CHECKED);
  if (view->clickStyleNormal) normalRadio.SetCheck(BST_CHECKED);
  return TRUE;
}

// The announced cameras in camera order, named as the host named them.
// Returns the number of the first one, 0 when there is none.
int CRZSetupDlg::ListCameras() {
  int first = -1;
  CriticalSectionLock settings(theApp.settingsLock);
  workStore.camCount = theApp.settings.camCount;
  for (int i = 0; i < SettingStore::kCameras; ++i) {
    const CameraSetting& announced = theApp.settings.cameras[i];
    workStore.cameras[i].index = announced.index;
    if (announced.index == -1) continue;
    // The host's 64 bytes need not end in a zero.
    const std::string name(announced.name, strnlen(announced.name, sizeof announced.name));
    const int item = cameraList.AddString(name.c_str());
    if (item >= 0) cameraList.SetItemData(item, static_cast<DWORD_PTR>(i));
    if (first < 0) first = i;
  }
  return first < 0 ? 0 : first;
}

// The dropped list is as wide as its widest name, measured in the list's
// own font, plus an average character for the margins.
void CRZSetupDlg::WidenCameraList() {
  CClientDC dc(&cameraList);
  const HFONT font = reinterpret_cast<HFONT>(cameraList.SendMessage(WM_GETFONT));
  const HGDIOBJ old = font ? SelectObject(dc.GetSafeHdc(), font) : nullptr;
  TEXTMETRICA metrics{};
  dc.GetTextMetrics(&metrics);
  int widest = 0;
  const int count = cameraList.GetCount();
  for (int i = 0; i < count; ++i) {
    std::string text;
    cameraList.GetLBText(i, text);
    const int width = dc.GetTextExtent(text).cx + metrics.tmAveCharWidth;
    if (width > widest) {
      widest = width;
      cameraList.SetDroppedWidth(static_cast<UINT>(width));
    }
  }
  if (old) SelectObject(dc.GetSafeHdc(), old);
}

// The view's window, from its own template, inside the preview control.
void CRZSetupDlg::EmbedView() {
  if (!view->CreateView(&preview)) return;
  view->ShowWindow(SW_SHOW);
  view->MoveWindow(0, 0, kPreviewWidth, kPreviewHeight, TRUE);
}

// ---------------------------------------------------------------------------
// 3. Texts and enabling
// ---------------------------------------------------------------------------

void CRZSetupDlg::ApplyLanguage() {
  if (language == nullptr) return;
  CFont* font = language->GetFont();
  SetFont(this, font);
  SetWindowText(language->GetText("IDS_ZEPHA_TITLE").c_str());
  for (const ControlText& control : kControlTexts) {
    CWnd* item = GetDlgItem(control.id);
    if (item == nullptr) continue;
    SetFont(item, font);
    item->SetWindowText(language->GetText(control.key).c_str());
  }
  SetFont(&cameraList, font);
}

void CRZSetupDlg::EnableCameraControls(bool enable) {
  for (int id : kCameraControls) {
    if (CWnd* item = GetDlgItem(id)) item->EnableWindow(enable ? TRUE : FALSE);
  }
}

// ---------------------------------------------------------------------------
// 4. Control handlers
// ---------------------------------------------------------------------------

BOOL CRZSetupDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const WORD id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (view != nullptr) {
    switch (id) {
      case IDC_RZ_SETUP_ENABLE:
        if (code != BN_CLICKED) break;
        OnCameraEnable();
        return TRUE;
      case IDC_RZ_SETUP_CAMERAS:
        if (code != CBN_SELCHANGE) break;
        OnCameraChange();
        return TRUE;
      case IDC_RZ_SETUP_COLOR:
        if (code != BN_CLICKED) break;
        OnSetColor();
        return TRUE;
      case IDC_RZ_SETUP_DELETE_ALL:
        if (code != BN_CLICKED) break;
        OnDeleteAll();
        return TRUE;
      case IDC_RZ_SETUP_NORMAL:
      case IDC_RZ_SETUP_SPECIAL:
        if (code != BN_CLICKED) break;
        OnClickStyle();
        return TRUE;
      case IDC_RZ_SETUP_SAVE:
        if (code != BN_CLICKED) break;
        OnSave();
        return TRUE;
      default:
        break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CRZSetupDlg::OnCameraEnable() {
  const int check = enableCheck.GetCheck();
  if (check == BST_UNCHECKED) view->ptzIOEnable = false;
  if (check == BST_CHECKED) view->ptzIOEnable = true;
  EnableCameraControls(view->ptzIOEnable);
}

void CRZSetupDlg::OnCameraChange() {
  {
    CriticalSectionLock settings(theApp.settingsLock);
    if (CameraSetting* shown = workStore.Camera(view->cameraIndex)) shown->enable = view->ptzIOEnable;
  }
  const int item = cameraList.GetCurSel();
  const DWORD_PTR number = item < 0 ? static_cast<DWORD_PTR>(-1) : cameraList.GetItemData(item);
  if (number >= static_cast<DWORD_PTR>(SettingStore::kCameras)) return;
  const int camera = static_cast<int>(number);
  CameraSetting& record = workStore.cameras[camera];
  bool enable;
  {
    CriticalSectionLock settings(theApp.settingsLock);
    enable = record.enable;
    view->BindCameraSetting(&record);
  }
  enableCheck.SetCheck(enable ? BST_CHECKED : BST_UNCHECKED);
  EnableCameraControls(enable);
  view->SelectCamera(camera);
  // The set under a resting pointer is now the chosen camera's, or none: a
  // menu or a click there must not act on the other camera's set.
  view->RefreshHover();
}

void CRZSetupDlg::OnSetColor() {
  // Black first, as the chooser always opens here; the camera's colour is
  // not preselected.
  CColorDialog chooser(0, 0, this);
  if (chooser.DoModal() != IDOK) return;
  const COLORREF chosen = chooser.GetColor();
  CriticalSectionLock settings(theApp.settingsLock);
  if (CameraSetting* shown = workStore.Camera(view->cameraIndex)) shown->color = chosen;
}

void CRZSetupDlg::OnDeleteAll() {
  {
    CriticalSectionLock settings(theApp.settingsLock);
    CameraSetting* shown = workStore.Camera(view->cameraIndex);
    if (shown == nullptr) return;
    const int used = shown->UsedSlots();
    for (int i = 0; i < used; ++i) shown->setList[i].Clear();
    shown->setCount = 0;
  }
  // The view's hold on a set that is gone ends with it.
  view->ReleasePendingPress();
  view->hoverOnSet = false;
}

void CRZSetupDlg::OnClickStyle() { view->clickStyleNormal = normalRadio.GetCheck() == BST_CHECKED; }

void CRZSetupDlg::OnSave() { SaveSettings(); }

void CRZSetupDlg::OnOK() {
  if (view != nullptr) SaveSettings();
  CDialog::OnOK();
}

// ---------------------------------------------------------------------------
// 5. Saving
// ---------------------------------------------------------------------------

void CRZSetupDlg::SaveSettings() {
  if (view == nullptr) return;
  const int shown = view->cameraIndex;
  const bool enable = view->ptzIOEnable;
  bool saved;
  {
    // The records the view and host threads share are read whole.
    CriticalSectionLock settings(theApp.settingsLock);
    if (CameraSetting* record = workStore.Camera(shown)) record->enable = enable;
    for (CameraSetting& camera : workStore.cameras) {
      if (camera.setCount < 1) camera.enable = false;
    }
    saved = SettingsFile::Save(workStore, shown, enable, theApp.dataFolder);
  }
  // The user is not told, as no write of the settings file is; whoever
  // watches the debugger output learns that the file kept its old state.
  if (!saved) {
    const std::string line = "Failed to save(" + SettingsFile::SettingsPath(theApp.dataFolder) + ")\n";
    OutputDebugStringA(line.c_str());
  }
}
