// Set presses sent to the host, and the release that a press always gets.
#include "interface/CRZ_EXPORT_DLLApp.h"
#include "view/CRZDialog.h"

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
