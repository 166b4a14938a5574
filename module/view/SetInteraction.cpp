// The pointer over the sets of a live or setup view: hit areas, presses and
// releases sent to the host, the hover text and its tooltip, the cursor, the
// new-set drag of the setup view, the context menus and the double-click
// notices. A PTZ camera's view hands each gesture to its PTZ side at the
// point where the set handling would begin.
//
// Contents
//   1. Hit areas and the hover text
//   2. Left button and pointer moves
//   3. Leaving, double-clicks, the right button and the cursor
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "interface/CRZ_EXPORT_DLLApp.h"
#include "language/CLanguage.h"
#include "platform/api/WinBase.h"
#include "platform/api/WinUser.h"
#include "platform/ui/CMenu.h"
#include "resources/ResourceIds.h"
#include "settings/CameraSetting.h"
#include "view/CRZDialog.h"

// The system's constants are macros in a Windows build, so they are named
// without their namespace here.
using namespace platform;

using platform::POINT;
using platform::RECT;

namespace {

// A dragged rectangle of this many pixels or fewer across is a click, not a
// new set.
constexpr int kSmallestNewSet = 10;
// The setup view offers new sets up to this many; the menu's Add is not
// bound by it.
constexpr int kMostDrawnSets = 8;
// The standard arrow's id (IDC_ARROW, which Windows spells as a resource
// name and this platform as a number).
constexpr platform::WORD kArrowCursorId = 32512;

// Set rectangles come from the host and the file as any 32-bit numbers;
// their pixel edges are held within what a coordinate can take, far
// outside any screen.
constexpr double kFarthestPixel = 1 << 30;

platform::LONG ScaledEdge(std::int32_t units, double scale) {
  const double v = units * scale;
  if (!(v > -kFarthestPixel)) return static_cast<platform::LONG>(-kFarthestPixel);  // also no number
  if (v > kFarthestPixel) return static_cast<platform::LONG>(kFarthestPixel);
  return static_cast<platform::LONG>(v);
}

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The camera's sets as they are now, copied under the module's lock: host
// threads may replace them at any time, and the handlers call the host and
// open message boxes, which must not happen under it. `slots` keeps where
// each set lives, for the pointers the view holds.
struct Sets {
  std::vector<RZ_Set> sets;
  std::vector<RZ_Set*> slots;
};

Sets CopySets(CameraSetting* record) {
  Sets out;
  platform::CriticalSectionLock lock(theApp.settingsLock);
  if (record == nullptr) return out;
  const int count = record->UsedSlots();
  for (int i = 0; i < count; ++i) {
    out.sets.push_back(record->setList[i]);
    out.slots.push_back(&record->setList[i]);
  }
  return out;
}

// The message of a set: at most its 32 bytes, whether or not a zero ends
// them.
std::string Message(const RZ_Set& set) { return std::string(set.msg, strnlen(set.msg, sizeof set.msg)); }

}  // namespace

// ---------------------------------------------------------------------------
// 1. Hit areas and the hover text
// ---------------------------------------------------------------------------

RECT CRZDialog::HitArea(const RZ_Set& set, double sx, double sy) {
  return RECT{ScaledEdge(set.rect.left, sx), ScaledEdge(set.rect.top, sy), ScaledEdge(set.rect.right, sx),
              ScaledEdge(set.rect.bottom, sy)};
}

std::int32_t CRZDialog::HitTestSet(int x, int y) {
  const Sets all = CopySets(cameraSetting);
  for (std::size_t i = 0; i < all.sets.size(); ++i) {
    if (Inside(HitArea(all.sets[i], scaleX, scaleY), POINT{x, y})) return static_cast<std::int32_t>(i);
  }
  return -1;
}

std::string CRZDialog::BuildHoverText() {
  const Sets all = CopySets(cameraSetting);
  const auto chosen = std::find(all.slots.begin(), all.slots.end(), selectedSet);
  if (chosen == all.slots.end()) return {};
  const RZ_Set& corner = all.sets[chosen - all.slots.begin()];
  std::string text;
  for (const RZ_Set& set : all.sets) {
    if (set.rect.left != corner.rect.left || set.rect.top != corner.rect.top) continue;
    // The table has no name outside its 9 x 16 pins; module + 1 is formed
    // wide, as a host may store any number there.
    const std::string pin = theApp.outputPinNames.Get(set.module, set.pin);
    const std::string message = Message(set);
    const int length = std::snprintf(nullptr, 0, "%s %02lld, %s, %s: %s", moduleText.c_str(),
                                     static_cast<long long>(set.module) + 1, pin.c_str(), noteText.c_str(),
                                     message.c_str());
    if (length < 0) continue;
    std::string line(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(&line[0], line.size(), "%s %02lld, %s, %s: %s", moduleText.c_str(),
                  static_cast<long long>(set.module) + 1, pin.c_str(), noteText.c_str(), message.c_str());
    line.resize(static_cast<std::size_t>(length));
    if (!text.empty()) text += "\r\n";
    text += line;
  }
  return text;
}

bool CRZDialog::CheckNewSetPosition() {
  CameraSetting* record = cameraSetting;
  {
    platform::CriticalSectionLock lock(theApp.settingsLock);
    if (record == nullptr || !record->setList) return false;
  }
  const RECT d{std::min(dragStart.x, dragEnd.x), std::min(dragStart.y, dragEnd.y), std::max(dragStart.x, dragEnd.x),
               std::max(dragStart.y, dragEnd.y)};
  for (const RZ_Set& set : CopySets(record).sets) {
    const RECT area = HitArea(set, scaleX, scaleY);
    RECT common;
    // Rectangles that only touch have no common pixel.
    if (!IntersectRect(&common, &area, &d)) continue;
    const std::string text = language ? language->GetText("IDS_ZEPHA_POS_ALREADY_SET") : std::string();
    MessageBoxA(m_hWnd, text.c_str(), "", MB_ICONEXCLAMATION | MB_OK);
    drawingSet = false;
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// 2. Left button and pointer moves
// ---------------------------------------------------------------------------

void CRZDialog::OnLButtonDown(platform::UINT flags, POINT point) {
  SetFocus();
  dragStart = point;
  if (ptzIOEnable) {
    if (ptzCamera) {
      PtzPress(point);
    } else {
      // Every set under the point is pressed, in list order; the last one
      // is the one the release goes to. A press that hits none leaves none
      // selected, so that a set hovered before cannot be released by it.
      const Sets all = CopySets(cameraSetting);
      hoverOnSet = false;
      selectedSet = nullptr;
      for (std::size_t i = 0; i < all.sets.size(); ++i) {
        if (!Inside(HitArea(all.sets[i], scaleX, scaleY), point)) continue;
        hoverOnSet = true;
        selectedSet = all.slots[i];
        pressedData = SetCommandData(*all.slots[i]);
        pressSent = true;
        SendSetCommand(0, pressedData);
        // The host may hide or close the view from inside the press (its
        // release has then been sent): the sets under it are pressed no
        // further.
        if (!IsWindowVisible() || closeRequested) return;
      }
      if (!hoverOnSet) {
        // Held outside every set, the pointer stays in the view: the
        // setup view's new rectangle cannot be dragged beyond it.
        RECT area = viewRect;
        ClientToScreen(&area);
        cursorClipped = platform::ClipCursor(&area) != FALSE;
      }
    }
    buttonDown = true;
  }
  CDialog::OnLButtonDown(flags, point);
}

void CRZDialog::OnMouseMove(platform::UINT flags, POINT point) {
  if (toolTip.GetSafeHwnd() != nullptr) {
    MSG relayed{m_hWnd, WM_MOUSEMOVE, flags, MAKELPARAM(point.x, point.y), platform::GetTickCount(), point};
    ClientToScreen(&relayed.pt);
    toolTip.RelayEvent(&relayed);
  }
  if (!trackingMouse) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 1};
    trackingMouse = platform::TrackMouseEvent(&track) != FALSE;
  }
  const POINT previous = dragEnd;
  dragEnd = point;
  if (ptzCamera) {
    hoverOnSet = false;  // a PTZ camera's picture has no sets to hover
    if (selectedSet != nullptr) {
      // A set hovered before the camera became a PTZ camera: its text
      // would come back as a tip each time the pointer rests.
      selectedSet = nullptr;
      toolTip.UpdateTipText("", this, 0);
      toolTip.Pop();
    }
    PtzDrag(point, previous);
    ShowCursorForHover();
    CDialog::OnMouseMove(flags, point);
    return;
  }
  // A press on a set leaves the pointer free, and its button may come up
  // outside the view, which then hears no button-up: a move without the
  // button ends the hold, or a rubber band would follow the free pointer
  // and no set would be hovered until the next click.
  if (buttonDown && (flags & MK_LBUTTON) == 0) {
    buttonDown = false;
    drawingSet = false;
    ReleaseCursorClip();
  }
  if (viewMode == kSetupView && buttonDown) drawingSet = true;
  hoverOnSet = false;
  if (!buttonDown) {
    HoverAt(point);
  } else if (selectedSet != nullptr) {
    // A drag that started on a set draws no new set.
    hoverOnSet = true;
    drawingSet = false;
  }
  // The cursor was chosen before this move (WM_SETCURSOR comes first); it
  // follows the new hover at once rather than one move late.
  ShowCursorForHover();
  CDialog::OnMouseMove(flags, point);
}

void CRZDialog::HoverAt(POINT point) {
  // The first set in list order under the point, as HitTestSet finds it.
  const Sets all = CopySets(cameraSetting);
  RZ_Set* set = nullptr;
  for (std::size_t i = 0; i < all.sets.size() && set == nullptr; ++i) {
    if (Inside(HitArea(all.sets[i], scaleX, scaleY), point)) set = all.slots[i];
  }
  if (set == nullptr) {
    selectedSet = nullptr;
    toolTip.UpdateTipText("", this, 0);
    toolTip.Pop();
    return;
  }
  // The text is made when the pointer comes onto another set, not on every
  // move over the same one.
  if (selectedSet != set) {
    selectedSet = set;
    toolTip.UpdateTipText(BuildHoverText().c_str(), this, 0);
  }
  hoverOnSet = true;
}

void CRZDialog::RefreshHover() {
  if (buttonDown || ptzCamera || !platform::IsWindow(m_hWnd)) return;
  POINT point{0, 0};
  platform::GetCursorPos(&point);
  ScreenToClient(&point);
  hoverOnSet = false;
  selectedSet = nullptr;  // the same slot may hold another set now
  RECT client{0, 0, 0, 0};
  GetClientRect(&client);
  if (!Inside(client, point)) {
    toolTip.UpdateTipText("", this, 0);
    return;
  }
  HoverAt(point);
}

void CRZDialog::OnLButtonUp(platform::UINT flags, POINT point) {
  dragEnd = point;
  // A button pressed on the PTZ panel may come up over the picture.
  const bool pressedHere = buttonDown;
  buttonDown = false;
  ReleaseCursorClip();
  // A press the view sent ends with the button, even when the host has
  // taken the pointer's control away from the view meanwhile.
  const bool held = pressSent;
  if (held) ReleasePendingPress();
  // A vector move ends with the button too, even when the host has since
  // closed the gate or said the camera is no PTZ camera: the camera would
  // go on at the last speed.
  if (!ptzIOEnable || !ptzCamera) PtzMove(0, 0);
  if (ptzIOEnable) {
    if (ptzCamera) {
      PtzRelease(point, pressedHere);
    } else if (held || selectedSet != nullptr) {
      // A button pressed outside the view comes up here over a set that
      // was merely hovered: nothing to release, and no new set drawn.
      selectedSet = nullptr;
    } else if (drawingSet && viewMode == kSetupView) {
      // Differences formed wide: a point may lie anywhere in the coordinate range.
      const bool tooSmall = std::llabs(static_cast<long long>(dragStart.x) - point.x) <= kSmallestNewSet ||
                            std::llabs(static_cast<long long>(dragStart.y) - point.y) <= kSmallestNewSet;
      if (!tooSmall && CheckNewSetPosition()) {
        bool room = false;
        {
          platform::CriticalSectionLock lock(theApp.settingsLock);
          if (CameraSetting* record = cameraSetting) room = record->setCount < kMostDrawnSets;
        }
        // The IO edit dialog takes its rectangle from dragStart and dragEnd.
        if (room) OnAddSet();
      }
    }
  }
  drawingSet = false;
  CDialog::OnLButtonUp(flags, point);
}

// ---------------------------------------------------------------------------
// 3. Leaving, double-clicks, the right button and the cursor
// ---------------------------------------------------------------------------

void CRZDialog::EndPointer() {
  trackingMouse = false;
  // A set pressed before the host made the camera a PTZ camera is released
  // here too: the button-up may come to another window.
  if (pressSent) ReleasePendingPress();
  if (ptzCamera) {
    PtzLeave();
  } else {
    PtzMove(0, 0);  // a drag's vector move the host's change left running
  }
}

void CRZDialog::OnMouseLeave() {
  EndPointer();
  CDialog::OnMouseLeave();
}

void CRZDialog::OnLButtonDblClk(platform::UINT flags, POINT point) {
  if (ptzCamera) {
    PtzDoubleClick(point);
  } else if (!hoverOnSet) {
    NotifyDoubleClick(2);
  }
  CDialog::OnLButtonDblClk(flags, point);
}

void CRZDialog::OnRButtonDblClk(platform::UINT flags, POINT point) {
  NotifyDoubleClick(5);
  CDialog::OnRButtonDblClk(flags, point);
}

void CRZDialog::OnRButtonDown(platform::UINT flags, POINT point) {
  POINT screen = point;
  ClientToScreen(&screen);
  if (ptzIOEnable) {
    if (viewMode == kSetupView) {
      // The host may have replaced the sets under a pointer that has not
      // moved since (SetViewData): the menu is for the set under the click.
      // A PTZ camera's picture has no sets to hover.
      if (!buttonDown && !ptzCamera) {
        hoverOnSet = false;
        HoverAt(point);
      }
      if (hoverOnSet && language) {
        platform::CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, ID_ADD_SET, language->GetText("IDS_ZEPHA_ADD").c_str());
        menu.AppendMenu(MF_STRING, ID_EDIT_SETS, language->GetText("IDS_ZEPHA_EDIT").c_str());
        menu.AppendMenu(MF_STRING, ID_DELETE_SETS, language->GetText("IDS_ZEPHA_DELETE").c_str());
        menu.TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this);
      }
    } else if (!ptzCamera) {
      if (language) {
        platform::CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, ID_SHOW_ALL, language->GetText("IDS_ZEPHA_SHOW_ALL").c_str());
        if (showSets) menu.CheckMenuItem(ID_SHOW_ALL, MF_BYCOMMAND | MF_CHECKED);
        menu.TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this);
      }
    } else if (modeMenuAllowed) {
      PtzModeMenu(screen);
    }
  }
  CDialog::OnRButtonDown(flags, point);
}

// The wheel belongs to the PTZ side whatever the camera: it also notes the
// turn for a view that shows none.
platform::BOOL CRZDialog::OnMouseWheel(platform::UINT flags, short delta, POINT point) {
  PtzWheel(delta, point);
  return CDialog::OnMouseWheel(flags, delta, point);
}

platform::BOOL CRZDialog::OnSetCursor(platform::CWnd* wnd, platform::UINT hitTest, platform::UINT message) {
  if (wnd != this) return CDialog::OnSetCursor(wnd, hitTest, message);
  ShowCursorForHover();
  return TRUE;
}

void CRZDialog::ShowCursorForHover() {
  if (hoverOnSet) {
    platform::SetCursor(handCursor);
  } else if (viewMode == kSetupView) {
    platform::SetCursor(gridCursor_);
  } else {
    platform::SetCursor(platform::LoadCursorA(nullptr, MAKEINTRESOURCEA(kArrowCursorId)));
  }
}
