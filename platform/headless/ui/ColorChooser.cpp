// The colour chooser (ChooseColorA): a modal popup with a grid of basic
// colours, the caller's sixteen custom colours, a swatch of the colour
// chosen so far, and OK and Cancel. A click picks a colour, a double click
// picks it and answers OK; Enter is OK and Escape Cancel. A driven screen
// answers it by script.
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "platform/api/CommDlg.h"
#include "platform/api/WinGdi.h"
#include "platform/api/WinUser.h"
#include "platform/headless/ui/MessageQueue.h"
#include "platform/headless/ui/Window.h"
#include "platform/headless/ui/WindowInternals.h"
#include "platform/headless/ui/WindowSystem.h"

namespace platform {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

constexpr int kColumns = 8;
constexpr int kSwatchWidth = 20;
constexpr int kSwatchHeight = 16;
constexpr int kGap = 5;
constexpr int kMargin = 10;
constexpr int kLabelHeight = 16;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

const std::array<COLORREF, 48> kBasicColours = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
    RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
    RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
    RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
    RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
    RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255),
};

struct Swatch {
  COLORREF colour;
  RECT rect;
};

struct Chooser {
  // Layout fills this before the window exists and nothing changes it later, so pointers from
  // SwatchAt stay valid.
  std::vector<Swatch> swatches;  // the basic colours, then the custom ones
  RECT basicLabel{}, customLabel{}, preview{}, ok{}, cancel{};
  COLORREF current = 0;
  int pressed = 0;  // 0, IDOK or IDCANCEL: a button under a held press
  bool done = false;
  bool accepted = false;
};

// Cells run row by row: index 10 is column 2 of row 1, so its left edge is 10 + 2 * 25 = 60 and
// its top is 21 below `top`.
RECT Cell(int top, int index) {
  int x = kMargin + (index % kColumns) * (kSwatchWidth + kGap);
  int y = top + (index / kColumns) * (kSwatchHeight + kGap);
  return RECT{x, y, x + kSwatchWidth, y + kSwatchHeight};
}

// Works downwards with `y` as the running top edge and returns the client size, here 215 by 253.
// It appends to the swatches, so it must run once per Chooser.
SIZE Layout(Chooser& c, const COLORREF* custom) {
  int gridWidth = kColumns * (kSwatchWidth + kGap) - kGap;
  int y = kMargin;
  c.basicLabel = RECT{kMargin, y, kMargin + gridWidth, y + kLabelHeight};
  y += kLabelHeight;
  for (std::size_t i = 0; i < kBasicColours.size(); ++i) c.swatches.push_back({kBasicColours[i], Cell(y, static_cast<int>(i))});
  // The 48 basic colours fill six rows of eight and the sixteen custom ones two; these factors
  // must change together with the number of colours or kColumns.
  y += 6 * (kSwatchHeight + kGap) + kGap;
  c.customLabel = RECT{kMargin, y, kMargin + gridWidth, y + kLabelHeight};
  y += kLabelHeight;
  // The high byte is masked off so that Paint can find the current colour by plain equality.
  for (int i = 0; i < 16; ++i) c.swatches.push_back({custom ? custom[i] & 0x00FFFFFFu : RGB(255, 255, 255), Cell(y, i)});
  y += 2 * (kSwatchHeight + kGap) + kGap;
  c.preview = RECT{kMargin, y, kMargin + 2 * kSwatchWidth + kGap, y + kButtonHeight};
  c.cancel = RECT{kMargin + gridWidth - kButtonWidth, y, kMargin + gridWidth, y + kButtonHeight};
  c.ok = RECT{c.cancel.left - kGap - kButtonWidth, y, c.cancel.left - kGap, y + kButtonHeight};
  return SIZE{gridWidth + 2 * kMargin, y + kButtonHeight + kMargin};
}

void Frame(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH b = CreateSolidBrush(colour);
  FrameRect(dc, &r, b);
  DeleteObject(b);
}

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH b = CreateSolidBrush(colour);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

void Paint(HWND hwnd, const Chooser& c) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  // Covers the whole client area, since WM_ERASEBKGND claims the background without drawing it.
  Fill(dc, client, GetSysColor(COLOR_BTNFACE));
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  RECT label = c.basicLabel;
  DrawTextA(dc, "Basic colours:", -1, &label, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  label = c.customLabel;
  DrawTextA(dc, "Custom colours:", -1, &label, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  bool marked = false;
  for (const Swatch& s : c.swatches) {
    Fill(dc, s.rect, s.colour);
    Frame(dc, s.rect, RGB(128, 128, 128));
    // The colour alone is stored, not the swatch clicked, and colours can repeat: RGB(64, 0, 64)
    // is in the basic grid twice, and a custom colour may equal a basic one. `marked` limits the
    // ring to the first match.
    if (!marked && s.colour == c.current) {
      // The colour chosen so far carries a ring around its swatch.
      RECT ring = s.rect;
      // Two pixels on each side fit in the gap of 5, so the ring stays clear of the neighbouring
      // swatches.
      InflateRect(&ring, 2, 2);
      Frame(dc, ring, RGB(0, 0, 0));
      marked = true;
    }
  }
  Fill(dc, c.preview, c.current);
  Frame(dc, c.preview, RGB(0, 0, 0));
  for (int id : {IDOK, IDCANCEL}) {
    RECT r = id == IDOK ? c.ok : c.cancel;
    Fill(dc, r, c.pressed == id ? RGB(204, 228, 247) : GetSysColor(COLOR_BTNFACE));
    Frame(dc, r, id == IDOK ? GetSysColor(COLOR_HIGHLIGHT) : RGB(173, 173, 173));
    DrawTextA(dc, id == IDOK ? "OK" : "Cancel", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  EndPaint(hwnd, &ps);
}

const Swatch* SwatchAt(const Chooser& c, POINT p) {
  for (const Swatch& s : c.swatches) {
    if (PtInRect(&s.rect, p)) return &s;
  }
  return nullptr;
}

// 0 can stand for "no button" because IDOK is 1 and IDCANCEL is 2.
int ButtonAt(const Chooser& c, POINT p) {
  if (PtInRect(&c.ok, p)) return IDOK;
  if (PtInRect(&c.cancel, p)) return IDCANCEL;
  return 0;
}

// Leaves the window standing; ChooseColorA destroys it once its loop has seen `done`. Both flags
// are set before the message is posted, so the loop finds the answer complete when it wakes.
void End(HWND hwnd, Chooser& c, bool accepted) {
  c.accepted = accepted;
  c.done = true;
  PostMessageA(hwnd, WM_NULL, 0, 0);  // wakes the chooser's loop
}

}  // namespace

// Until the Chooser is attached to the window, messages get default handling. `p` has a meaning
// for the mouse messages alone.
LRESULT ColorChooserWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<Chooser> c = ControlStateOf<Chooser>(hwnd);
  if (!c) return DefWindowProcA(hwnd, message, wParam, lParam);
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
      Paint(hwnd, *c);
      return 0;
    case WM_LBUTTONDOWN:
      if (const Swatch* s = SwatchAt(*c, p)) c->current = s->colour;
      c->pressed = ButtonAt(*c, p);
      // With the capture held, the release arrives here even if the pointer has left the window,
      // and `pressed` gets reset.
      if (c->pressed) SetCapture(hwnd);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDBLCLK:
      // The first press of the pair has already chosen a colour; this one chooses again and
      // accepts.
      if (const Swatch* s = SwatchAt(*c, p)) {
        c->current = s->colour;
        End(hwnd, *c, true);
      }
      return 0;
    case WM_LBUTTONUP: {
      int pressed = c->pressed;
      c->pressed = 0;
      if (GetCapture() == hwnd) ReleaseCapture();
      InvalidateRect(hwnd, nullptr, FALSE);
      // A button answers only when pressed and released on it: pressing OK and letting go over
      // Cancel does nothing.
      if (pressed && ButtonAt(*c, p) == pressed) End(hwnd, *c, pressed == IDOK);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) End(hwnd, *c, true);
      if (wParam == VK_ESCAPE) End(hwnd, *c, false);
      return 0;
    case WM_CLOSE:
      End(hwnd, *c, false);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

BOOL ChooseColorA(CHOOSECOLORA* choose) {
  // The custom colours are required, as sixteen entries are read from them below; they are not
  // written back.
  if (!choose || choose->lStructSize != sizeof(CHOOSECOLORA) || !choose->lpCustColors) return FALSE;
  WindowSystem& ws = WindowSystem::Instance();
  auto chooser = std::make_shared<Chooser>();
  // Without CC_RGBINIT the value in rgbResult is ignored and the choice starts at black.
  chooser->current = (choose->Flags & CC_RGBINIT) ? (choose->rgbResult & 0x00FFFFFFu) : RGB(0, 0, 0);
  SIZE client = Layout(*chooser, choose->lpCustColors);
  // The caller may pass a child window; its top-level window is the one to disable and to centre
  // over.
  HWND owner = choose->hwndOwner ? GetAncestor(choose->hwndOwner, GA_ROOT) : nullptr;
  RECT in = WindowSystem::NonClientInsets(WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME);
  int w = client.cx + in.left + in.right;
  int h = client.cy + in.top + in.bottom;
  POINT at = CentredOver(owner, w, h);
  // An owner that was already disabled, for instance by another modal window, must still be
  // disabled afterwards, so it is enabled again only if this call disabled it.
  BOOL ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  HWND hwnd = CreateWindowInternal(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, "#32770Color", "Colour", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                   at.x, at.y, w, h, nullptr, nullptr, nullptr, nullptr,
                                   [&](Window& window) { window.control = chooser; });
  // SetFocus returns the window that had the focus before, which gets it back at the end if it
  // still exists.
  HWND focus = hwnd ? SetFocus(hwnd) : nullptr;
  // Filled once, before the loop: a responder asked repeatedly sees the starting colour, not later
  // clicks.
  ColorDialogRecord record{choose->hwndOwner, chooser->current, {}};
  for (int i = 0; i < 16; ++i) record.custom[static_cast<std::size_t>(i)] = choose->lpCustColors[i];
  // The loop also has to end when creation failed or something else destroyed the window, since
  // `done` would then never be set by the window procedure. `accepted` is still false in those
  // cases and the call returns FALSE.
  RunModalLoop([&] { return !hwnd || chooser->done || !IsWindow(hwnd); }, [&] {
    std::function<long long(const ColorDialogRecord&)> responder;
    {
      // The responder is copied under the lock and called after its release, so the script does
      // not run with this lock held by the copy.
      Lock lock(ws.treeLock);
      responder = ws.colorResponder;
    }
    if (!responder) return false;
    long long answer = responder(record);
    // Tested before the sign, so that this value is not taken for a cancel or a colour. Otherwise
    // a negative answer cancels and the rest are colours: 0 accepts black, 0x0000FF accepts red.
    if (answer == WindowSystem::kColorKeepOpen) return true;
    chooser->done = true;
    chooser->accepted = answer >= 0;
    if (answer >= 0) chooser->current = static_cast<COLORREF>(answer) & 0x00FFFFFFu;
    return true;
  });
  if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  if (IsWindow(focus)) SetFocus(focus);
  if (!chooser->accepted) return FALSE;
  // Written on acceptance only; after a cancel the caller's rgbResult is unchanged.
  choose->rgbResult = chooser->current;
  return TRUE;
}

}  // namespace platform
