// PTZ gestures of the view's pointer handlers: a press and a drag that
// move the camera by a speed vector (random move) or aim it at a dragged
// area (centre mode), the release and the pointer's leaving that stop it,
// the double-click that aims at a point, the wheel that zooms, and the
// right button's mode menu. The handlers themselves are in SetInteraction.cpp.
#include <algorithm>

#include "platform/api/WinBase.h"
#include "platform/api/WinUser.h"
#include "platform/ui/CMenu.h"
#include "ptz/PtzCodes.h"
#include "ptz/PtzRules.h"
#include "view/CRZDialog.h"

// The system's constants are macros in a Windows build, so they are named
// without their namespace here.
using namespace platform;

using platform::POINT;
using platform::RECT;

namespace {

constexpr int kSmallestCenterArea = 10;  // pixels wide; narrower areas are dropped

}  // namespace

void CRZDialog::PtzPress(POINT point) {
  lastPtzActivity = GetTickCount();
  if (ctrlType == PTZ_MODE_CENTER) {
    buttonDown = true;
    centerRect = RECT{point.x, point.y, point.x, point.y};
    return;
  }
  // A vector move still running from before ends here.
  if (ctrlType == PTZ_MODE_RANDOM_MOVE) PtzMove(0, 0);
  buttonDown = true;
}

void CRZDialog::PtzDrag(POINT point, POINT previous) {
  if (!ptzIOEnable) return;
  pointerOnPanel = false;
  if (point.x != previous.x && point.y != previous.y) {
    lastPtzActivity = GetTickCount();
    if (!panelShown && !moveActive && panelAllowed) ShowPanel();
  }
  if (ctrlType == PTZ_MODE_CENTER) {
    if (!buttonDown) return;
    centerRect = RECT{std::min(dragStart.x, point.x), std::min(dragStart.y, point.y), std::max(dragStart.x, point.x),
                      std::max(dragStart.y, point.y)};
    centerRectValid = true;
    return;
  }
  if (ctrlType != PTZ_MODE_RANDOM_MOVE || !buttonDown) return;
  // Right and up are positive; screen rows grow downward.
  const int panSpeed = PtzRules::DragSpeed(dragStart.x, point.x, clientRect.right - clientRect.left);
  const int tiltSpeed = -PtzRules::DragSpeed(dragStart.y, point.y, clientRect.bottom - clientRect.top);
  PtzMove(panSpeed, tiltSpeed);
}

void CRZDialog::PtzRelease(POINT, bool pressedHere) {
  lastPtzActivity = GetTickCount();
  // In centre mode a release ends the area dragged in the view; a panel
  // button's release that comes up over the picture stops its movement.
  if (ctrlType != PTZ_MODE_CENTER || !pressedHere) {
    PtzStop();
    return;
  }
  // Only the width decides: a click without movement is 0 pixels wide.
  if (centerRect.right - centerRect.left >= kSmallestCenterArea) PtzCenter(centerRect, true);
  centerRect = RECT{0, 0, 0, 0};
  centerRectValid = false;
}

void CRZDialog::PtzLeave() {
  PtzStop();
  buttonDown = false;
}

void CRZDialog::PtzDoubleClick(POINT) {
  // Aiming needs no gate: the host is asked even while PTZ input is off.
  if (ctrlType == PTZ_MODE_CENTER || ctrlType == PTZ_MODE_RANDOM_MOVE) {
    if ((DomeData().ptzCaps & kCapsCenter) != 0) {
      // The point pressed first, which the double click repeats.
      PtzCenter(RECT{dragStart.x, dragStart.y, dragStart.x + 1, dragStart.y + 1}, false);
    } else {
      NotifyDoubleClick(2);
    }
    return;
  }
  if (!hoverOnSet) NotifyDoubleClick(2);
}

void CRZDialog::PtzWheel(short delta, POINT) {
  OutputDebugStringA("Zepha CRZDialog OnMouseWheel\n");
  // Only a pointer the view tracks is inside it.
  if (!trackingMouse) return;
  lastWheelTick = GetTickCount();
  wheelStopPending = true;  // a turn at tick 0 must be stopped too
  if (!ptzCamera) return;
  OutputDebugStringA("Zepha PTZ OnMouseWheel\n");
  PtzCommand(delta > 0 ? PTZ_ZOOM_IN : PTZ_ZOOM_OUT, 0);
  if (!panelShown && panelAllowed) {
    ShowPanel();
    lastPtzActivity = GetTickCount();
  }
}

void CRZDialog::PtzModeMenu(POINT screenPoint) {
  platform::CMenu menu;
  BuildModeMenu(menu);
  if (menu.GetSafeHmenu() == nullptr) return;
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, screenPoint.x, screenPoint.y, this);
}
