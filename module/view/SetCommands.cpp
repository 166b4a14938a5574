// Set presses sent to the host, the release that a press always gets, and
// the commands of the view's menus.
#include "interface/CRZ_EXPORT_DLLApp.h"
#include "resources/ResourceIds.h"
#include "view/CRZDialog.h"

// The system's constants are macros in a Windows build, so they are named
// without their namespace here.
using namespace platform;

void CRZDialog::SendSetCommand(int code, RZ_Set* set) {
  RZ_CommandCallback send = theApp.onCommand;
  if (send == nullptr || set == nullptr) return;
  RZ_CurData data;
  {
    platform::CriticalSectionLock lock(theApp.settingsLock);
    data = RZ_CurData{set->type, set->pin, set->module, cameraIndex};
  }
  send(hostContext, data, code, 0);
}

// A press drives an output (a gate, a relay) until its release: a view that
// is hidden, closed or destroyed with a press pending sends that release
// before it goes.
void CRZDialog::ReleasePendingPress() {
  if (pressSent && selectedSet != nullptr) SendSetCommand(1, selectedSet);
  pressSent = false;
  selectedSet = nullptr;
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
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}
