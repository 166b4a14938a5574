// The PTZ panel: initialisation, hit test, hover and tooltips, press and
// release, the paint, and the PTZ function menu with its commands.
//
// Contents
//   1. Buttons and hit test
//   2. Window lifecycle and paint
//   3. Pointer
//   4. PTZ function menu
#include "ptz/CPTZPanelDlg.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "language/CLanguage.h"
#include "platform/api/WinBase.h"
#include "platform/api/WinGdi.h"
#include "platform/api/WinUser.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CRgn.h"
#include "platform/ui/CPaintDC.h"
#include "ptz/PtzCodes.h"
#include "resources/ModuleResources.h"
#include "resources/ResourceIds.h"
#include "view/CRZDialog.h"

// The system's constants are macros in a Windows build, so they are named
// without their namespace here.
using namespace platform;

using platform::POINT;
using platform::RECT;

namespace {

// ---------------------------------------------------------------------------
// 1. Buttons and hit test
// ---------------------------------------------------------------------------

// Which of the camera's capabilities a button needs.
enum class Group { kTilt, kPan, kDiagonal, kZoom, kFocus, kAlways };

struct ButtonInfo {
  UINT bitmap;
  POINT at;
  Group group;
  int code;             // 0 for home, which goes to the callback object instead
  const char* tipKey;   // null: no tip
};

// In the order of CPTZPanelDlg::Button.
const ButtonInfo kButtons[CPTZPanelDlg::kButtonCount] = {
    {IDB_PTZ_UP, {39, 5}, Group::kTilt, PTZ_UP, nullptr},
    {IDB_PTZ_DOWN, {39, 74}, Group::kTilt, PTZ_DOWN, nullptr},
    {IDB_PTZ_LEFT, {3, 41}, Group::kPan, PTZ_LEFT, nullptr},
    {IDB_PTZ_RIGHT, {74, 41}, Group::kPan, PTZ_RIGHT, nullptr},
    {IDB_PTZ_UP_LEFT, {18, 16}, Group::kDiagonal, PTZ_UP_LEFT, nullptr},
    {IDB_PTZ_DOWN_LEFT, {18, 69}, Group::kDiagonal, PTZ_DOWN_LEFT, nullptr},
    {IDB_PTZ_UP_RIGHT, {63, 16}, Group::kDiagonal, PTZ_UP_RIGHT, nullptr},
    {IDB_PTZ_DOWN_RIGHT, {63, 69}, Group::kDiagonal, PTZ_DOWN_RIGHT, nullptr},
    {IDB_PTZ_ZOOM_IN, {26, 24}, Group::kZoom, PTZ_ZOOM_IN, "IDS_ZEPHA_ZOOMIN"},
    {IDB_PTZ_ZOOM_OUT, {53, 24}, Group::kZoom, PTZ_ZOOM_OUT, "IDS_ZEPHA_ZOOMOUT"},
    {IDB_PTZ_FOCUS_NEAR, {26, 56}, Group::kFocus, PTZ_FOCUS_NEAR, "IDS_ZEPHA_FOCUSNEAR"},
    {IDB_PTZ_FOCUS_FAR, {53, 56}, Group::kFocus, PTZ_FOCUS_FAR, "IDS_ZEPHA_FOCUSFAR"},
    {IDB_PTZ_HOME, {32, 32}, Group::kAlways, 0, nullptr},
};

// The one highlight drawn is the first hovered button in this order.
const CPTZPanelDlg::Button kHighlightOrder[] = {
    CPTZPanelDlg::kLeft,     CPTZPanelDlg::kDown,      CPTZPanelDlg::kRight,    CPTZPanelDlg::kUp,
    CPTZPanelDlg::kUpLeft,   CPTZPanelDlg::kDownLeft,  CPTZPanelDlg::kUpRight,  CPTZPanelDlg::kDownRight,
    CPTZPanelDlg::kZoomIn,   CPTZPanelDlg::kZoomOut,   CPTZPanelDlg::kFocusNear, CPTZPanelDlg::kFocusFar,
    CPTZPanelDlg::kHome,
};

// Squared radii: the outer ring lies above the inner circle's and up to
// the disc's, home below its own.
constexpr int kInnerRadius2 = 31 * 31;
constexpr int kOuterRadius2 = 45 * 45;
constexpr int kHomeRadius2 = 13 * 13;

constexpr COLORREF kTransparent = RGB(255, 0, 255);
// The standard arrow's id (IDC_ARROW, which a Windows build has as a
// resource name rather than a number).
constexpr WORD kArrowCursor = 32512;
constexpr int kPresetGroup = 32;
constexpr int kMaxPresetGroups = 8;

}  // namespace

CPTZPanelDlg::Hit CPTZPanelDlg::HitTest(int x, int y) {
  const int dx = x - kCentre;
  const int dy = y - kCentre;
  const int d2 = dx * dx + dy * dy;
  if (d2 > kInnerRadius2 && d2 <= kOuterRadius2) {
    if (x > 35 && x < 55 && y > 0 && y < 14) return {kUp, 3};
    if (x > 35 && x < 55 && y > 75 && y < 90) return {kDown, 4};
    if (x > 0 && x < 14 && y > 35 && y < 55) return {kLeft, 1};
    if (x > 74 && x < 90 && y > 35 && y < 55) return {kRight, 2};
    if (x < kCentre && y < kCentre) return {kUpLeft, 5};
    if (x > kCentre && y < kCentre) return {kUpRight, 6};
    if (x < kCentre && y > kCentre) return {kDownLeft, 7};
    if (x > kCentre && y > kCentre) return {kDownRight, 8};
    return {kNoButton, 0};  // on the cross through the centre
  }
  if (d2 < kInnerRadius2) {
    if (d2 < kHomeRadius2) return {kHome, 13};
    if (x >= kCentre && y < kCentre) return {kZoomOut, 10};
    if (x < kCentre && y < kCentre) return {kZoomIn, 9};
    if (x >= kCentre) return {kFocusFar, 12};
    return {kFocusNear, 11};
  }
  return {kNoButton, 0};
}

bool CPTZPanelDlg::ButtonEnabled(Button b) const {
  if (b < 0 || b >= kButtonCount) return false;
  if (view == nullptr) return kButtons[b].group == Group::kAlways;
  const RZ_PTZ_DOME_DATA dome = view->DomeData();
  switch (kButtons[b].group) {
    case Group::kTilt: return dome.tiltSupported != 0;
    case Group::kPan: return dome.panSupported != 0;
    case Group::kDiagonal: return dome.ptzCaps != 0;
    case Group::kZoom: return dome.zoomSupported != 0;
    case Group::kFocus: return dome.focusSupported != 0;
    case Group::kAlways: return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// 2. Window lifecycle and paint
// ---------------------------------------------------------------------------

platform::LRESULT CPTZPanelDlg::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) {
  if (view == nullptr) return CDialog::WindowProc(message, wParam, lParam);
  CRZDialog::BusyScope scope(*view);  // its end may delete the view, and this panel with it
  return CDialog::WindowProc(message, wParam, lParam);
}

bool CPTZPanelDlg::CreatePanel(CRZDialog* owner) {
  view = owner;
  return Create(IDD_RZ_PTZ_PANEL, owner, ModuleResources::Handle()) != FALSE;
}

platform::BOOL CPTZPanelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const HMODULE module = ModuleResources::Handle();
  background.LoadBitmap(module, IDB_PTZ_BACKGROUND);
  for (int b = 0; b < kButtonCount; ++b) strips[b].LoadBitmap(module, kButtons[b].bitmap);

  // Round: the ellipse inscribed in the background's box.
  SIZE size = background.GetBitmapDimension();
  if (size.cx <= 0 || size.cy <= 0) size = SIZE{kSize, kSize};
  CRgn round;
  if (round.CreateEllipticRgn(0, 0, size.cx, size.cy)) SetWindowRgn(static_cast<HRGN>(round.Detach()), TRUE);

  tips.Create(this, TTS_ALWAYSTIP);
  tips.AddTool(this, "", nullptr, 0);
  tips.Activate(TRUE);
  tips.SetMaxTipWidth(300);
  handCursor = LoadCursorA(module, MAKEINTRESOURCEA(IDC_RZ_HAND));
  return TRUE;
}

platform::BOOL CPTZPanelDlg::OnEraseBkgnd(platform::CDC*) {
  return TRUE;  // the paint covers the whole disc
}

void CPTZPanelDlg::DrawFrame(platform::CDC& dc, platform::CDC& source, Button b, int frame) {
  const SIZE strip = strips[b].GetBitmapDimension();
  const int width = strip.cx / 3;
  if (width <= 0 || strip.cy <= 0) return;
  platform::CBitmap* old = source.SelectObject(&strips[b]);
  const POINT at = kButtons[b].at;
  if (b == kHome) {
    dc.TransparentBlt(at.x, at.y, width, strip.cy, &source, frame * width, 0, width, strip.cy, kTransparent);
  } else {
    dc.BitBlt(at.x, at.y, width, strip.cy, &source, frame * width, 0, SRCCOPY);
  }
  source.SelectObject(old);
}

void CPTZPanelDlg::OnPaint() {
  platform::CPaintDC paint(this);
  RECT client{};
  GetClientRect(&client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  if (width <= 0 || height <= 0) return;

  // Drawn off-screen and copied in one transfer, so that a highlight never
  // flickers over the background.
  platform::CDC memory;
  platform::CDC source;
  platform::CBitmap canvas;
  if (!memory.CreateCompatibleDC(&paint) || !source.CreateCompatibleDC(&paint) ||
      !canvas.CreateCompatibleBitmap(&paint, width, height)) {
    return;
  }
  platform::CBitmap* oldCanvas = memory.SelectObject(&canvas);

  platform::CBitmap* oldSource = source.SelectObject(&background);
  const SIZE back = background.GetBitmapDimension();
  memory.BitBlt(0, 0, back.cx, back.cy, &source, 0, 0, SRCCOPY);
  source.SelectObject(oldSource);

  for (int b = 0; b < kButtonCount; ++b) {
    if (!ButtonEnabled(static_cast<Button>(b))) DrawFrame(memory, source, static_cast<Button>(b), 2);
  }
  for (Button b : kHighlightOrder) {
    if (!hover[b]) continue;
    // A hovered arrow whose group the camera has since lost is not lit.
    if (b <= kDownRight && !ButtonEnabled(b)) continue;
    DrawFrame(memory, source, b, 1);
    break;
  }

  paint.BitBlt(0, 0, width, height, &memory, 0, 0, SRCCOPY);
  memory.SelectObject(oldCanvas);
}

// ---------------------------------------------------------------------------
// 3. Pointer
// ---------------------------------------------------------------------------

void CPTZPanelDlg::ClearHover() {
  for (bool& h : hover) h = false;
  anyHover = false;
}

void CPTZPanelDlg::SetTipText(const char* text) {
  if (tips.GetText(this) != text) tips.UpdateTipText(text, this);
}

void CPTZPanelDlg::OnMouseMove(platform::UINT flags, platform::POINT point) {
  MSG relay{m_hWnd, WM_MOUSEMOVE, flags, MAKELPARAM(point.x, point.y), GetTickCount(), point};
  ClientToScreen(&relay.pt);
  tips.RelayEvent(&relay);
  if (!tracking) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    tracking = TrackMouseEvent(&track) != FALSE;
  }
  if (view != nullptr) view->pointerOnPanel = true;
  ClearHover();

  const Hit hit = HitTest(point.x, point.y);
  const int dx = point.x - kCentre;
  const int dy = point.y - kCentre;
  const int d2 = dx * dx + dy * dy;
  if (hit.button != kNoButton && ButtonEnabled(hit.button)) {
    hover[hit.button] = true;
    anyHover = true;
  }
  // A vector move draws its feedback over the view; the panel keeps still.
  const bool repaint = (view == nullptr || !view->moveActive) && hit.region != hoverRegion;
  if (d2 > kInnerRadius2 && d2 <= kOuterRadius2) {
    if (repaint) Invalidate(FALSE);
    SetTipText("");
    tips.Pop();
  } else if (d2 < kInnerRadius2) {
    std::string text;
    const char* key = kButtons[hit.button].tipKey;
    if (key != nullptr && anyHover && view != nullptr && view->language) text = view->language->GetText(key);
    SetTipText(text.c_str());
    if (repaint) Invalidate(FALSE);
  }
  hoverRegion = hit.region;
  // The cursor was chosen before this move (WM_SETCURSOR comes first); it
  // follows the new hover at once rather than one move late.
  ShowCursorForHover();
  CDialog::OnMouseMove(flags, point);
}

void CPTZPanelDlg::OnMouseLeave() {
  tracking = false;
  if (view != nullptr) view->pointerOnPanel = false;
  if (captured) {
    ReleaseCapture();
    captured = false;
    // The button is still held. Over the view, the view hears its release
    // or the pointer's leaving and stops the movement; a pointer that went
    // past the view's edge in the same move brings the release to another
    // window, so the movement ends now.
    POINT at{0, 0};
    GetCursorPos(&at);
    if (view != nullptr && WindowFromPoint(at) != view->m_hWnd && view->ptzIOEnable && view->ptzCamera) {
      view->PtzStop();
    }
  }
  ClearHover();
  hoverRegion = 0;
  Invalidate(TRUE);
  CDialog::OnMouseLeave();
}

void CPTZPanelDlg::OnLButtonDown(platform::UINT flags, platform::POINT point) {
  Press(point);
  CDialog::OnLButtonDown(flags, point);
}

void CPTZPanelDlg::OnLButtonDblClk(platform::UINT flags, platform::POINT point) {
  // The second of two quick presses arrives as a double click; it is a
  // press like the first, which its release will stop.
  Press(point);
  CDialog::OnLButtonDblClk(flags, point);
}

void CPTZPanelDlg::Press(platform::POINT point) {
  clickPoint = point;
  if (!captured) {
    captured = true;
    SetCapture();
  }
  Button pressed = kNoButton;
  for (int b = 0; b < kButtonCount; ++b) {
    if (hover[b]) {
      pressed = static_cast<Button>(b);
      break;
    }
  }
  if (view != nullptr) {
    if (pressed == kHome) {
      // Home is the host's own panel command, not a PTZ code.
      if (RZEXPOTDLL_Callback* host = view->callbackObject) host->CommandEx(CMDEX_PANEL_HOME, 0, 0, nullptr, 0);
    } else if (pressed != kNoButton && ButtonEnabled(pressed)) {
      view->PtzCommand(kButtons[pressed].code, 0);
    } else {
      // A press between buttons or on a greyed one sends nothing, but a
      // start still pending (from the wheel, say) is no longer stopped.
      view->PtzCommand(0, 0);
    }
  }
}

void CPTZPanelDlg::OnLButtonUp(platform::UINT flags, platform::POINT point) {
  if (captured) {
    ReleaseCapture();
    captured = false;
  }
  if (view != nullptr && view->ptzIOEnable && view->ptzCamera) view->PtzStop();
  CDialog::OnLButtonUp(flags, point);
}

platform::BOOL CPTZPanelDlg::OnMouseWheel(platform::UINT flags, short delta, platform::POINT point) {
  OutputDebugStringA("Zepha CPTZPanelDlg OnMouseWheel\n");
  // The default processing hands the turn on to the view.
  return CDialog::OnMouseWheel(flags, delta, point);
}

void CPTZPanelDlg::ShowCursorForHover() {
  SetCursor(anyHover && handCursor != nullptr ? handCursor : LoadCursorA(nullptr, MAKEINTRESOURCEA(kArrowCursor)));
}

platform::BOOL CPTZPanelDlg::OnSetCursor(platform::CWnd*, platform::UINT, platform::UINT) {
  ShowCursorForHover();
  return TRUE;
}

// ---------------------------------------------------------------------------
// 4. PTZ function menu
// ---------------------------------------------------------------------------

namespace {

// Names in submenus of 32, titled "first ~ last" (1-based); a name "-"
// becomes a separator where separators are asked for.
void AppendGroups(platform::CMenu& parent, const char* title, int count, int maxGroups, UINT firstId,
                  bool dashIsSeparator, const std::function<std::string(int)>& name) {
  platform::CMenu groups;
  if (!groups.CreatePopupMenu()) return;
  for (int g = 0; g < maxGroups && g * kPresetGroup < count; ++g) {
    const int first = g * kPresetGroup;
    const int last = std::min(count, first + kPresetGroup);
    platform::CMenu items;
    if (!items.CreatePopupMenu()) return;
    for (int i = first; i < last; ++i) {
      const std::string text = name(i);
      if (dashIsSeparator && text == "-") {
        items.AppendMenu(MF_SEPARATOR, ID_PTZ_SEPARATOR);
      } else {
        items.AppendMenu(MF_STRING, firstId + static_cast<UINT>(i), text.c_str());
      }
    }
    char range[32];
    std::snprintf(range, sizeof range, "%d ~ %d", first + 1, last);
    groups.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(items.Detach()), range);
  }
  parent.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(groups.Detach()), title);
}

}  // namespace

void CPTZPanelDlg::BuildPtzFunctionMenu(platform::CMenu& menu) const {
  if (view == nullptr || !menu.CreatePopupMenu()) return;
  CLanguage* language = view->language.get();
  auto text = [language](const char* key) { return language ? language->GetText(key) : std::string(); };
  const RZ_PTZ_DOME_DATA dome = view->DomeData();
  if (dome.homeSupported != 0) menu.AppendMenu(MF_STRING, ID_PTZ_HOME, text("IDS_ZEPHA_HOME").c_str());
  if (dome.autoFocusSupported != 0) {
    menu.AppendMenu(MF_STRING, ID_PTZ_AUTOFOCUS, text("IDS_ZEPHA_AUTOFOCUS").c_str());
  }
  const CRZDialog* owner = view;
  if (dome.presetCount > 0) {
    AppendGroups(menu, text("IDS_ZEPHA_PRESET").c_str(), std::min(dome.presetCount, CRZDialog::kPresetNames),
                 kMaxPresetGroups, ID_PTZ_PRESET_FIRST, false, [owner](int i) { return owner->PresetName(i); });
  }
  if (dome.autoCount > 0) {
    const int count = std::min(dome.autoCount, CRZDialog::kAutoNames);
    AppendGroups(menu, text("IDS_ZEPHA_AUTO").c_str(), count, (count + kPresetGroup - 1) / kPresetGroup,
                 ID_PTZ_AUTO_FIRST, true, [owner](int i) { return owner->AutoName(i); });
  }
}

void CPTZPanelDlg::OnRButtonDown(platform::UINT flags, platform::POINT point) {
  clickPoint = point;
  if (view != nullptr && view->ptzIOEnable && view->ptzCamera) {
    platform::CMenu menu;
    BuildPtzFunctionMenu(menu);
    if (menu.GetSafeHmenu() != nullptr && menu.GetMenuItemCount() > 0) {
      POINT screen = point;
      ClientToScreen(&screen);
      menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, screen.x, screen.y, this);
    }
  }
  CDialog::OnRButtonDown(flags, point);
}

platform::BOOL CPTZPanelDlg::OnCommand(platform::WPARAM wParam, platform::LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  bool handled = true;
  if (view == nullptr) {
    handled = false;
  } else if (id == ID_PTZ_HOME) {
    view->PtzCommand(PTZ_HOME, 0);
  } else if (id == ID_PTZ_AUTOFOCUS) {
    view->PtzCommand(PTZ_AUTO_FOCUS, 0);
  } else if (id >= ID_PTZ_PRESET_FIRST && id < ID_PTZ_PRESET_FIRST + CRZDialog::kPresetNames) {
    view->PtzCommand(PTZ_GOTO_PRESET, static_cast<int>(id - ID_PTZ_PRESET_FIRST));
  } else if (id >= ID_PTZ_AUTO_FIRST && id < ID_PTZ_AUTO_FIRST + CRZDialog::kAutoNames) {
    view->PtzCommand(PTZ_RUN_AUTO, static_cast<int>(id - ID_PTZ_AUTO_FIRST));
  } else {
    handled = false;
  }
  if (handled) {
    // The pointer goes back to where the menu was opened.
    POINT back = clickPoint;
    ClientToScreen(&back);
    SetCursorPos(back.x, back.y);
  }
  return CDialog::OnCommand(wParam, lParam);
}
