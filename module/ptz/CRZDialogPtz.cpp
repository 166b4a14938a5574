// PTZ requests of the live view: command codes through onCommand, speed
// vectors and aim requests through onCommandEx and the callback object, the
// PTZ state set by the host, the digital zoom window, the wheel stop and the
// drag feedback.
#include <cstring>

#include "interface/CRZ_EXPORT_DLLApp.h"
#include "platform/gdi/CDC.h"
#include "platform/api/WinBase.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CPen.h"
#include "platform/api/WinUser.h"
#include "ptz/PtzCodes.h"
#include "view/CRZDialog.h"

using platform::RECT;

namespace {

// This relies on the direction, zoom and focus codes being numbered in one run. PtzStop uses it to
// tell whether the last command still needs a stop code.
bool IsStartCode(int code) { return code >= PTZ_LEFT && code <= PTZ_FOCUS_FAR; }

}  // namespace

// ---------------------------------------------------------------------------
// Dispatch
// ---------------------------------------------------------------------------

void CRZDialog::PtzCommand(int code, int value) {
  // A refused command returns before it is remembered, so it leaves pendingCommand as it was.
  // Digital PTZ passes the same gate although it never calls the callback.
  RZ_CommandCallback send = theApp.onCommand;
  if (!ptzIOEnable || !ptzCamera || send == nullptr) return;
  pendingCommand = code;
  if (digitalPtz) {
    DigitalPtzStep(code);
    return;
  }
  int sent;
  // The caller's value goes out only for directions, presets and auto runs. Zoom and focus starts
  // carry 3, and home, auto focus and the stops carry 0, whatever was passed.
  if ((code >= PTZ_LEFT && code <= PTZ_DOWN_RIGHT) || code == PTZ_GOTO_PRESET || code == PTZ_RUN_AUTO) {
    sent = value;
  } else if (code >= PTZ_ZOOM_IN && code <= PTZ_FOCUS_FAR) {
    sent = 3;
  } else if (code == PTZ_HOME || code == PTZ_AUTO_FOCUS || (code >= PTZ_STOP_LEFT && code <= PTZ_STOP_FOCUS_FAR)) {
    sent = 0;
  } else {
    return;  // remembered, never sent
  }
  send(hostContext, RZ_CurData{0, -1, -1, cameraIndex}, code, sent);
}

// Ends one activity per call, in this order: a running speed vector, a centre rectangle, a started
// command, then any other remembered code. The rectangle and the leftover code are dropped without
// telling the host.
void CRZDialog::PtzStop() {
  if (moveActive) {
    PtzMove(0, 0);
    return;
  }
  if (centerRectValid) {
    centerRect = RECT{0, 0, 0, 0};
    centerRectValid = false;
    return;
  }
  if (IsStartCode(pendingCommand)) {
    const int start = pendingCommand;
    // Cleared first, because PtzCommand may refuse the stop and would then leave the start code in
    // place. If accepted, the stop code itself is remembered: after PTZ_UP, PTZ_UP +
    // kStopCodeOffset goes out with value 0, and the next PtzStop merely clears it.
    pendingCommand = 0;
    PtzCommand(start + kStopCodeOffset, 0);
    return;
  }
  if (pendingCommand > 0) pendingCommand = 0;
}

// A zero vector is the stop: it skips the rate limit, so it cannot be dropped, and it goes out
// only while a move is active.
void CRZDialog::PtzMove(int panSpeed, int tiltSpeed) {
  if (panSpeed == 0 && tiltSpeed == 0) {
    if (!moveActive) return;
    moveActive = false;
  } else {
    const std::uint32_t now = platform::GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32 ms.
    if (now - lastMoveTick < kMoveIntervalMs) return;  // dropped, not queued
    lastMoveTick = now;
    moveActive = true;
  }
  // The vector replaces any started command, so a later PtzStop does not send that command's stop
  // code as well.
  pendingCommand = 0;
  if (RZ_CommandExCallback send = theApp.onCommandEx) send(nullptr, CMDEX_PTZ_MOVE, panSpeed, tiltSpeed, nullptr);
  if (RZEXPOTDLL_Callback* host = callbackObject) {
    RZ_PtzMove move;
    std::memset(&move, 0, sizeof move);
    move.panSpeed = panSpeed;
    move.tiltSpeed = tiltSpeed;
    move.camera = cameraIndex;
    host->CommandEx(CMDEX_PTZ_MOVE, 0, 0, &move, 0);
  }
}

// Sends one request to both the callback and the callback object. The structure lives on the
// stack, so its pointer is good only during the calls; without a window the view size stays 0 x 0.
void CRZDialog::PtzCenter(const RECT& area, bool isArea) {
  RZ_PtzCenter center;
  std::memset(&center, 0, sizeof center);
  RECT client{0, 0, 0, 0};
  if (platform::IsWindow(m_hWnd)) GetClientRect(&client);
  center.viewWidth = client.right - client.left;
  center.viewHeight = client.bottom - client.top;
  center.area = area;
  center.isArea = isArea ? 1 : 0;
  center.camera = cameraIndex;
  if (RZ_CommandExCallback send = theApp.onCommandEx) send(hostContext, CMDEX_PTZ_CENTER, 0, 0, &center);
  if (RZEXPOTDLL_Callback* host = callbackObject) host->CommandEx(CMDEX_PTZ_CENTER, 0, 0, &center, 0);
}

// ---------------------------------------------------------------------------
// State from the host and the camera switch
// ---------------------------------------------------------------------------

void CRZDialog::ApplyPtzCameraType(unsigned long kind) {
  // Kind 0 clears only ptzCamera; a kind above 3 changes nothing.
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
    // Digital PTZ works on the picture, so fixed capabilities replace the camera's: home, but no
    // focus, presets or auto runs.
    domeData.ptzCaps = 1;
    domeData.homeSupported = 1;
    domeData.focusSupported = 0;
    domeData.autoFocusSupported = 0;
    domeData.presetCount = 0;
    domeData.autoCount = 0;
    lastPtzActivity = platform::GetTickCount();
  }
}

void CRZDialog::ApplyDomeData(const RZ_PTZ_DOME_DATA& data) {
  domeData = data;
  // Both capability bits are needed, as otherwise there are not two drag modes to choose between.
  modeMenuAllowed = (data.ptzCaps & kCapsRandomMove) != 0 && (data.ptzCaps & kCapsCenter) != 0;
}

void CRZDialog::RestoreCtrlType(int newCamera) {
  const int current = cameraIndex;
  // cameraIndex must still be the old camera here, since the current mode is filed under it. This
  // happens even when newCamera is out of range and ctrlType then stays unchanged.
  if (current >= 0 && current < CRZ_EXPORT_DLLApp::kCameras) theApp.ptzCtrlType[current] = ctrlType;
  if (newCamera < 0 || newCamera >= CRZ_EXPORT_DLLApp::kCameras) return;
  int mode = theApp.ptzCtrlType[newCamera];
  const int caps = domeData.ptzCaps;
  // The stored mode is tested against domeData as it stands at the call. A stored centre mode with
  // only kCapsRandomMove set becomes PTZ_MODE_RANDOM_MOVE.
  const bool keep = (mode == PTZ_MODE_CENTER && (caps & kCapsCenter)) ||
                    (mode == PTZ_MODE_RANDOM_MOVE && (caps & kCapsRandomMove));
  if (!keep) {
    mode = (caps & kCapsRandomMove) ? PTZ_MODE_RANDOM_MOVE : (caps & kCapsCenter) ? PTZ_MODE_CENTER : PTZ_MODE_NORMAL;
  }
  ctrlType = mode;
}

// ---------------------------------------------------------------------------
// Wheel stop, digital zoom window, drag feedback
// ---------------------------------------------------------------------------

void CRZDialog::WheelStopCheck() {
  // Zero means no wheel movement is waiting for its stop.
  if (lastWheelTick == 0) return;
  const std::uint32_t limit = digitalPtz ? kDigitalWheelStopMs : kWheelStopMs;
  if (platform::GetTickCount() - lastWheelTick <= limit) return;
  PtzStop();
  lastWheelTick = 0;
}

void CRZDialog::DigitalPtzStep(int code) {
  double z[4];  // xStart, xEnd, yStart, yEnd
  zoomWindow.Get(z);
  double& xStart = z[0];
  double& xEnd = z[1];
  double& yStart = z[2];
  double& yEnd = z[3];
  // A pan moves both edges or neither, so the window keeps its size: with xStart at 0.005, left
  // does nothing.
  auto left = [&] {
    if (xStart - 0.01 >= 0) { xStart -= 0.01; xEnd -= 0.01; }
  };
  auto right = [&] {
    if (xEnd + 0.01 <= 1) { xStart += 0.01; xEnd += 0.01; }
  };
  auto up = [&] {
    if (yStart - 0.01 >= 0) { yStart -= 0.01; yEnd -= 0.01; }
  };
  auto down = [&] {
    if (yEnd + 0.01 <= 1) { yStart += 0.01; yEnd += 0.01; }
  };
  bool startTimer = true;
  switch (code) {
    case PTZ_LEFT: left(); break;
    case PTZ_RIGHT: right(); break;
    case PTZ_UP: up(); break;
    case PTZ_DOWN: down(); break;
    case PTZ_UP_LEFT: left(); up(); break;
    case PTZ_DOWN_LEFT: left(); down(); break;
    case PTZ_UP_RIGHT: right(); up(); break;
    case PTZ_DOWN_RIGHT: right(); down(); break;
    case PTZ_ZOOM_IN:
      if (xEnd - xStart > 0.05) { xStart += 0.01; xEnd -= 0.01; }
      if (yEnd - yStart > 0.05) { yStart += 0.01; yEnd -= 0.01; }
      zoomFactor = static_cast<float>(1.0 / (xEnd - xStart));
      // A width of 0.06 shrinks to 0.04, a factor of 25, so the window snaps to the central 0.05,
      // about 20 times.
      if (zoomFactor > 20) {
        xStart = yStart = 0.475;
        xEnd = yEnd = 0.525;
        zoomFactor = static_cast<float>(1.0 / (xEnd - xStart));
      }
      break;
    case PTZ_ZOOM_OUT:
      xStart -= 0.01; yStart -= 0.01; xEnd += 0.01; yEnd += 0.01;
      // Growth lost at one edge is added at the other before clamping: 0 to 0.5 becomes -0.01 to
      // 0.51, then 0 to 0.52.
      if (xStart < 0) xEnd += -xStart;
      if (xEnd > 1) xStart -= xEnd - 1;
      if (yStart < 0) yEnd += -yStart;
      if (yEnd > 1) yStart -= yEnd - 1;
      if (xStart < 0) xStart = 0;
      if (yStart < 0) yStart = 0;
      if (xEnd > 1) xEnd = 1;
      if (yEnd > 1) yEnd = 1;
      zoomFactor = static_cast<float>(1.0 / (xEnd - xStart));
      break;
    case PTZ_HOME:
      xStart = yStart = 0;
      xEnd = yEnd = 1;
      startTimer = false;
      break;
    default:
      // Pan and zoom stops end the repeat timer. Every code reaching this branch returns without
      // writing the window back.
      if (code >= PTZ_STOP_LEFT && code <= PTZ_STOP_ZOOM_OUT && digitalTimerId != 0) {
        if (platform::IsWindow(m_hWnd)) KillTimer(digitalTimerId);
        digitalTimerId = 0;
      }
      return;
  }
  zoomWindow.Set(z);
  // The first step has already been taken; the id test keeps further steps from arming a second
  // timer.
  if (startTimer && digitalTimerId == 0 && platform::IsWindow(m_hWnd)) {
    digitalTimerId = SetTimer(kDigitalTimer, kDigitalRepeatMs);
  }
}

void CRZDialog::DrawPtzFeedback(platform::CDC* dc) {
  if (ctrlType == PTZ_MODE_RANDOM_MOVE) {
    if (!moveActive) return;
    const platform::POINT a = dragStart;
    const platform::POINT b = dragEnd;
    // The drag line, then a small cross marking its start.
    const int lines[3][4] = {{a.x, a.y, b.x, b.y}, {a.x - 5, a.y, a.x + 5, a.y}, {a.x, a.y - 5, a.x, a.y + 5}};
    if (dc != nullptr) {
      platform::CPen pen;
      pen.CreatePen(platform::PS_SOLID, 1, kFeedbackColor);
      platform::CPen* old = dc->SelectObject(&pen);
      for (const auto& l : lines) {
        dc->MoveTo(l[0], l[1]);
        dc->LineTo(l[2], l[3]);
      }
      // The old pen goes back before the local one is destroyed, since GDI must not delete a
      // selected pen.
      dc->SelectObject(old);
    } else if (ddraw) {
      for (const auto& l : lines) ddraw->DrawLine(WindowHandle(), l[0], l[1], l[2], l[3], 1, kFeedbackColor, viewSurfaceId);
    }
    panelShown = false;
  } else if (ctrlType == PTZ_MODE_CENTER) {
    // The empty rectangle left by PtzStop draws nothing.
    if (centerRect.right - centerRect.left <= 0) return;
    RECT r = centerRect;
    // Here DirectDraw takes precedence over a given dc, unlike the drag line above.
    if (useDirectDraw && ddraw) {
      ddraw->FrameRect(WindowHandle(), &r, 1, kFeedbackColor, viewSurfaceId);
    } else if (dc != nullptr) {
      platform::CBrush brush;
      brush.CreateSolidBrush(kFeedbackColor);
      dc->FrameRect(&r, &brush);
    }
    panelShown = false;
  }
}
