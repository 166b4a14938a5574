// Set presses sent to the host, the release that a press always gets, and
// the commands of the view's menus.
#include "interface/CRZ_EXPORT_DLLApp.h"
#include "platform/ui/CColorDialog.h"
#include "platform/api/WinUser.h"
#include "resources/ResourceIds.h"
#include "settings/CameraSetting.h"
#include "setup/CEditIODlg.h"
#include "setup/CIOListDlg.h"
#include "view/CRZDialog.h"

// The system's constants are macros in a Windows build, so they are named
// without their namespace here.
using namespace platform;

RZ_CurData CRZDialog::SetCommandData(const RZ_Set& set) const {
  platform::CriticalSectionLock lock(theApp.settingsLock);
  return RZ_CurData{set.type, set.pin, set.module, cameraIndex};
}

void CRZDialog::SendSetCommand(int code, const RZ_CurData& data) {
  if (RZ_CommandCallback send = theApp.onCommand) send(hostContext, data, code, 0);
}

// A press drives an output (a gate, a relay) until its release: a view that
// is hidden, closed or destroyed with a press pending sends that release
// before it goes. The release names what the press named, whatever the host
// has since done to the sets, the camera or the view's control. A cursor
// confined by a press goes free with it: the confinement is the whole
// screen's, and would outlive the view.
void CRZDialog::ReleasePendingPress() {
  // The press is over before the host hears of it: whatever the host does
  // from inside the release (hiding or closing the view) finds none left.
  const bool pending = pressSent;
  pressSent = false;
  selectedSet = nullptr;
  ReleaseCursorClip();
  if (pending) SendSetCommand(1, pressedData);
}

void CRZDialog::ReleaseCursorClip() {
  if (!cursorClipped) return;
  platform::ClipCursor(nullptr);
  cursorClipped = false;
}

// The overlay is read afresh by every timer repaint, so the change shows
// within one period without an invalidation here.
void CRZDialog::ToggleShowSets() {
  if (showSets) {
    clickStyleNormal = true;
    showSets = false;
    return;
  }
  showSets = true;
}

void CRZDialog::NotifyDoubleClick(int kind) {
  if (RZEXPOTDLL_Callback* host = callbackObject) host->CommandEx(13, kind, 0, nullptr, 0);
}

// The chooser starts from black, whatever the camera's colour, and belongs
// to no window.
void CRZDialog::OnSetColor() {
  platform::CColorDialog chooser(0, 0, nullptr);
  const bool chosen = chooser.DoModal() == IDOK;
  const platform::COLORREF color = chooser.GetColor();
  if (!chosen) return;
  platform::CriticalSectionLock lock(theApp.settingsLock);
  if (CameraSetting* record = cameraSetting) record->color = color;
}

// A set needs an output to drive: without an IO module, or with a first
// module that has no outputs, there is nothing to offer.
void CRZDialog::OnAddSet() {
  if (theApp.moduleCount <= 0 || theApp.ioModules[0].outputCount <= 0) return;
  {
    CEditIODlg dialog(this);
    dialog.view = this;
    dialog.addMode = true;
    dialog.DoModal();
  }
  RefreshHover();
}

void CRZDialog::OnEditSets() {
  {
    CIOListDlg dialog(this);
    dialog.view = this;
    dialog.editMode = true;
    dialog.DoModal();
  }
  RefreshHover();
}

void CRZDialog::OnDeleteSets() {
  {
    CIOListDlg dialog(this);
    dialog.view = this;
    dialog.editMode = false;
    dialog.DoModal();
  }
  RefreshHover();
}

platform::BOOL CRZDialog::OnCommand(platform::WPARAM wParam, platform::LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case ID_SHOW_ALL:
      ToggleShowSets();
      return TRUE;
    case ID_PTZ_MODE_NORMAL:
      SetCtrlTypeCommand(PTZ_MODE_NORMAL);
      return CDialog::OnCommand(wParam, lParam);
    case ID_PTZ_RANDOM_MOVE:
      SetCtrlTypeCommand(PTZ_MODE_RANDOM_MOVE);
      return CDialog::OnCommand(wParam, lParam);
    case ID_PTZ_CENTER_MODE:
      SetCtrlTypeCommand(PTZ_MODE_CENTER);
      return CDialog::OnCommand(wParam, lParam);
    case ID_SET_COLOR:
      OnSetColor();
      return TRUE;
    case ID_ADD_SET:
      OnAddSet();
      return TRUE;
    case ID_EDIT_SETS:
      OnEditSets();
      return TRUE;
    case ID_DELETE_SETS:
      OnDeleteSets();
      return TRUE;
    case ID_TOGGLE_STYLE:
      clickStyleNormal = !clickStyleNormal;
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}
