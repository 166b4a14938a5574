// PTZ requests of the live view: command codes through onCommand, speed
// vectors and aim requests through onCommandEx and the callback object, the
// PTZ state set by the host, the digital zoom window, the wheel stop and the
// drag feedback. The rules themselves are in ptz/; this is the view's state
// and its calls to the host.
#include "interface/CRZ_EXPORT_DLLApp.h"
#include "platform/api/WinBase.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/api/WinUser.h"
#include "platform/ui/CMenu.h"
#include "language/CLanguage.h"
#include "ptz/CPTZPanelDlg.h"
#include "resources/ResourceIds.h"
#include "ptz/DigitalZoom.h"
#include "ptz/PtzCodes.h"
#include "ptz/PtzRules.h"
#include "settings/SettingStore.h"
#include "view/CRZDialog.h"

// The system's constants are macros in a Windows build, so they are named
// without their namespace here.
using namespace platform;

using platform::RECT;

// ---------------------------------------------------------------------------
// Dispatch
// ---------------------------------------------------------------------------

void CRZDialog::PtzCommand(int code, int value) {
  RZ_CommandCallback send = theApp.onCommand;
  if (!PtzGateOpen() || (!inSwitchStop_ && !ptzCamera) || send == nullptr) return;
  pendingCommand = code;
  if (PtzDigital()) {
    DigitalPtzStep(code);
    return;
  }
  const std::optional<std::int32_t> sent = PtzRules::CommandValue(code, value);
  if (!sent) return;  // remembered, never sent
  send(hostContext, RZ_CurData{0, -1, -1, PtzCameraNumber()}, code, *sent);
}

void CRZDialog::PtzStop() {
  // Whatever the wheel started ends here too: its rest, due later, would
  // stop what was started since (a panel button still held).
  wheelStopPending = false;
  lastWheelTick = 0;
  // A vector move ends first; a start sent during it (the wheel's zoom)
  // is stopped as well.
  const bool moved = moveActive;
  if (moved) PtzMove(0, 0);
  // An area being dragged is dropped, and a start still pending is
  // stopped as well: the wheel's rest may fall inside a centre-mode drag,
  // and no later stop would come for its zoom.
  if (centerRectValid) {
    centerRect = RECT{0, 0, 0, 0};
    centerRectValid = false;
  }
  if (PtzRules::IsStartCode(pendingCommand)) {
    const int start = pendingCommand;
    pendingCommand = 0;
    PtzCommand(PtzRules::StopCode(start), 0);
    return;
  }
  if (!moved && pendingCommand > 0) pendingCommand = 0;
}

void CRZDialog::PtzMove(int panSpeed, int tiltSpeed) {
  if (!PtzRules::AdmitMove(panSpeed, tiltSpeed, platform::GetTickCount(), lastMoveTick, moveActive)) return;
  // A start sent before or during the move keeps its stop due.
  if (!PtzRules::IsStartCode(pendingCommand)) pendingCommand = 0;
  if (RZ_CommandExCallback send = theApp.onCommandEx) send(nullptr, CMDEX_PTZ_MOVE, panSpeed, tiltSpeed, nullptr);
  if (RZEXPOTDLL_Callback* host = callbackObject) {
    RZ_PtzMove move = PtzRules::MoveRecord(panSpeed, tiltSpeed, PtzCameraNumber());
    host->CommandEx(CMDEX_PTZ_MOVE, 0, 0, &move, 0);
  }
}

void CRZDialog::PtzCenter(const RECT& area, bool isArea) {
  RECT client{0, 0, 0, 0};
  if (platform::IsWindow(m_hWnd)) GetClientRect(&client);
  RZ_PtzCenter center =
      PtzRules::CenterRecord(client.right - client.left, client.bottom - client.top, area, isArea, cameraIndex);
  if (RZ_CommandExCallback send = theApp.onCommandEx) send(hostContext, CMDEX_PTZ_CENTER, 0, 0, &center);
  if (RZEXPOTDLL_Callback* host = callbackObject) host->CommandEx(CMDEX_PTZ_CENTER, 0, 0, &center, 0);
}

// ---------------------------------------------------------------------------
// State from the host and the camera switch
// ---------------------------------------------------------------------------

void CRZDialog::SetPtzCamera(unsigned long kind) {
  if (kind == 0) {
    ptzCamera = false;
  } else if (kind == 1) {
    ptzCamera = true;
    ptzIOEnable = true;
    digitalPtz = false;
    lastPtzActivity = platform::GetTickCount();
  } else if (kind == 2 || kind == 3) {
    ptzCamera = true;
    ptzIOEnable = true;
    digitalPtz = true;
    {
      platform::CriticalSectionLock lock(namesLock_);
      PtzRules::LimitToDigital(domeData);
    }
    lastPtzActivity = platform::GetTickCount();
  }
  PtzStateChanged(true);
}

void CRZDialog::SetPtzCamProperty(const RZ_PTZ_DOME_DATA& data) {
  {
    platform::CriticalSectionLock lock(namesLock_);
    domeData = data;
  }
  modeMenuAllowed = PtzRules::ModeMenuAllowed(data.ptzCaps);
  // The greyed buttons follow at once, not at the pointer's next move.
  PtzStateChanged(false);
}

RZ_PTZ_DOME_DATA CRZDialog::DomeData() const {
  platform::CriticalSectionLock lock(namesLock_);
  return domeData;
}

void CRZDialog::PtzStateChanged(bool kindChanged) {
  // The panel is the window thread's: a host thread hands the change over.
  // Changes that come faster than the window takes them fold into one.
  if (!OnWindowThread()) {
    const int bit = kindChanged ? 2 : 1;
    if (ptzStatePending_.fetch_or(bit) != 0) return;
    platform::HWND window = WindowHandle();
    if (window == nullptr || !platform::PostMessageA(window, kPtzStateMessage, 0, 0)) ptzStatePending_ = 0;
    return;
  }
  if (!panel || !platform::IsWindow(panel->m_hWnd)) return;
  panel->Invalidate(FALSE);  // a digital camera's focus buttons are greyed
  if (!kindChanged) return;
  if (ptzCamera && ptzIOEnable && panelAllowed) {
    ShowPanel();
  } else {
    HidePanel();
  }
}

void CRZDialog::RestoreCtrlType(int newCamera) {
  // Only a mode the view holds for its camera is kept for it: a new view's
  // default must not replace what the camera remembers.
  const int current = cameraIndex;
  if (current == ctrlTypeCamera && current >= 0 && current < SettingStore::kCameras) {
    theApp.ptzCtrlType[current] = ctrlType.load();
  }
  if (newCamera < 0 || newCamera >= SettingStore::kCameras) return;
  ctrlType = PtzRules::FitCtrlType(theApp.ptzCtrlType[newCamera], DomeData().ptzCaps);
  ctrlTypeCamera = newCamera;
}

// ---------------------------------------------------------------------------
// Wheel stop, digital zoom window, drag feedback
// ---------------------------------------------------------------------------

void CRZDialog::WheelStopCheck() {
  if (!wheelStopPending) return;
  const std::uint32_t limit = digitalPtz ? kDigitalWheelStopMs : kWheelStopMs;
  if (platform::GetTickCount() - lastWheelTick <= limit) return;
  PtzStop();
  lastWheelTick = 0;
  wheelStopPending = false;
}

void CRZDialog::DigitalPtzStep(int code) {
  DigitalZoom::Window window = zoomWindow.Get();
  switch (DigitalZoom::Step(code, window, zoomFactor)) {
    case DigitalZoom::Effect::kStepped:
      zoomWindow.Set(window);
      if (digitalTimerId == 0 && platform::IsWindow(m_hWnd)) {
        digitalTimerId = SetTimer(kDigitalTimer, kDigitalRepeatMs);
      }
      break;
    case DigitalZoom::Effect::kHome:
      zoomWindow.Set(window);
      break;
    case DigitalZoom::Effect::kStop:
      if (digitalTimerId != 0) {
        if (platform::IsWindow(m_hWnd)) KillTimer(digitalTimerId);
        digitalTimerId = 0;
      }
      break;
    case DigitalZoom::Effect::kNone:
      break;
  }
}

bool CRZDialog::PtzFeedbackShown() const {
  if (ctrlType == PTZ_MODE_RANDOM_MOVE) return moveActive;
  return ctrlType == PTZ_MODE_CENTER && centerRect.right - centerRect.left > 0;
}

void CRZDialog::DrawPtzFeedback(platform::CDC* dc) {
  if (ctrlType == PTZ_MODE_RANDOM_MOVE) {
    if (!moveActive) return;
    const platform::POINT a = dragStart;
    const platform::POINT b = dragEnd;
    const int lines[3][4] = {{a.x, a.y, b.x, b.y}, {a.x - 5, a.y, a.x + 5, a.y}, {a.x, a.y - 5, a.x, a.y + 5}};
    if (dc != nullptr) {
      platform::CPen pen;
      pen.CreatePen(PS_SOLID, 1, kFeedbackColor);
      platform::CPen* old = dc->SelectObject(&pen);
      for (const auto& l : lines) {
        dc->MoveTo(l[0], l[1]);
        dc->LineTo(l[2], l[3]);
      }
      dc->SelectObject(old);
    } else if (ddraw) {
      for (const auto& l : lines) ddraw->DrawLine(WindowHandle(), l[0], l[1], l[2], l[3], 1, kFeedbackColor, viewSurfaceId);
    }
    if (panelShown) HidePanel();
  } else if (ctrlType == PTZ_MODE_CENTER) {
    if (centerRect.right - centerRect.left <= 0) return;
    RECT r = centerRect;
    // The context says which path is drawing, as for the lines above: a
    // frame the presentation path could not draw comes here through DrawDib.
    if (dc != nullptr) {
      platform::CBrush brush;
      brush.CreateSolidBrush(kFeedbackColor);
      dc->FrameRect(&r, &brush);
    } else if (ddraw) {
      ddraw->FrameRect(WindowHandle(), &r, 1, kFeedbackColor, viewSurfaceId);
    }
    if (panelShown) HidePanel();
  }
}

// ---------------------------------------------------------------------------
// Mode menu and the panel
// ---------------------------------------------------------------------------

void CRZDialog::BuildModeMenu(platform::CMenu& menu) {
  if (!menu.CreatePopupMenu()) return;
  const std::string random = language ? language->GetText("IDS_PTZ_RANDOM_MOVE") : std::string();
  const std::string center = language ? language->GetText("IDS_PTZ_CENTER_MODE") : std::string();
  menu.AppendMenu(MF_STRING, ID_PTZ_RANDOM_MOVE, random.c_str());
  if (ctrlType == PTZ_MODE_RANDOM_MOVE) menu.CheckMenuItem(ID_PTZ_RANDOM_MOVE, MF_BYCOMMAND | MF_CHECKED);
  menu.AppendMenu(MF_STRING, ID_PTZ_CENTER_MODE, center.c_str());
  if (ctrlType == PTZ_MODE_CENTER) menu.CheckMenuItem(ID_PTZ_CENTER_MODE, MF_BYCOMMAND | MF_CHECKED);
}

void CRZDialog::SetCtrlTypeCommand(int mode) {
  ctrlType = mode;
  const int camera = cameraIndex;
  ctrlTypeCamera = camera;
  if (camera >= 0 && camera < SettingStore::kCameras) theApp.ptzCtrlType[camera] = ctrlType.load();
  if (panel && panelAllowed) ShowPanel();
}

bool CRZDialog::PanelVisible() const {
  return panel && platform::IsWindow(panel->m_hWnd) && panel->IsWindowVisible();
}

void CRZDialog::ShowPanel() {
  if (!panel || !platform::IsWindow(panel->m_hWnd)) return;
  panel->ShowWindow(SW_SHOW);
  panelShown = true;
}

void CRZDialog::HidePanel() {
  if (panel && platform::IsWindow(panel->m_hWnd)) panel->ShowWindow(SW_HIDE);
  panelShown = false;
}

void CRZDialog::PlacePanel(int width, int height) {
  panelAllowed = width >= kPanelMinViewWidth && height >= kPanelMinViewHeight;
  if (!panel || !platform::IsWindow(panel->m_hWnd)) return;
  panel->MoveWindow(width - kPanelInset, height - kPanelInset, kPanelSize, kPanelSize, TRUE);
  // panelShown is left as it was: it tells whether activity asked for the
  // panel, which a size change does not.
  if (ptzCamera && panelAllowed) {
    panel->ShowWindow(SW_SHOW);
    panel->Invalidate(TRUE);
  } else {
    panel->ShowWindow(SW_HIDE);
  }
}

void CRZDialog::PanelAutoHide() {
  if (!ptzCamera || buttonDown || pointerOnPanel) return;
  if (platform::GetTickCount() - lastPtzActivity < kPanelHideMs) return;
  if (!PanelVisible()) return;
  HidePanel();
}
