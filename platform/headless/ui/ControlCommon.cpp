// The shared steps of the built-in controls: state lookup lives in the
// header; here the parent notification, the font messages and painting.
#include <algorithm>

#include "platform/headless/ui/Controls.h"

namespace platform {

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)); }

// Compares the side where the control's text starts with the side where the drawing context
// starts. A mirrored control drawn in itself agrees and keeps its format; a mirrored combo drawn
// in its unmirrored list does not, so DT_LEFT, which is 0, turns into DT_RIGHT. Centred text has
// no side to swap.
UINT ReadingFormat(HWND control, HWND drawnIn, UINT format) {
  const DWORD ex = static_cast<DWORD>(GetWindowLongPtrA(control, GWL_EXSTYLE));
  const bool rtlReading = (ex & WS_EX_RTLREADING) != 0;
  const bool startsRight = rtlReading || (ex & WS_EX_LAYOUTRTL);
  const bool mirrored = (static_cast<DWORD>(GetWindowLongPtrA(drawnIn, GWL_EXSTYLE)) & WS_EX_LAYOUTRTL) != 0;
  if (rtlReading) format |= DT_RTLREADING;
  if (startsRight != mirrored && !(format & DT_CENTER)) format ^= DT_RIGHT;
  return format;
}

void SetHitTransparent(HWND hwnd, bool transparent) {
  WindowSystem& ws = WindowSystem::Instance();
  std::lock_guard<std::recursive_mutex> lock(ws.treeLock);
  if (Window* w = ws.Lookup(hwnd)) w->hitTransparent = transparent;
}

// SendMessageA returns only after the parent has handled the code, and the parent may change the
// control meanwhile, so callers should have their state settled first.
void NotifyParent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (!parent) return;
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

bool HandleFontMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  WindowSystem& ws = WindowSystem::Instance();
  if (message == WM_SETFONT) {
    {
      std::lock_guard<std::recursive_mutex> lock(ws.treeLock);
      if (Window* w = ws.Lookup(hwnd)) w->font = reinterpret_cast<HFONT>(wParam);
    }
    // The low word of lParam is the redraw flag. The lock's scope has already ended, so the tree
    // is not held by this call while invalidating.
    if (LOWORD(static_cast<std::uintptr_t>(lParam))) InvalidateRect(hwnd, nullptr, TRUE);
    *result = 0;
    return true;
  }
  if (message == WM_GETFONT) {
    std::lock_guard<std::recursive_mutex> lock(ws.treeLock);
    Window* w = ws.Lookup(hwnd);
    *result = reinterpret_cast<LRESULT>(w ? w->font : nullptr);
    return true;
  }
  return false;
}

HFONT ControlFont(HWND hwnd) {
  WindowSystem& ws = WindowSystem::Instance();
  std::lock_guard<std::recursive_mutex> lock(ws.treeLock);
  Window* w = ws.Lookup(hwnd);
  // Without WM_SETFONT a control draws in the system font, as on Windows.
  return w && w->font ? w->font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// Measures in a memory DC, so it works outside painting. Falls back to 13 when there is no DC or
// no usable height, so the result is always positive.
int FontLineHeight(HWND hwnd) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return 13;
  SelectObject(dc, ControlFont(hwnd));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  DeleteDC(dc);
  return tm.tmHeight > 0 ? static_cast<int>(tm.tmHeight) : 13;
}

int TextWidth(HDC dc, const std::string& text, std::size_t count) {
  // A count past the end is cut to the text's length.
  count = std::min(count, text.size());
  if (count == 0) return 0;
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc, text.data(), static_cast<int>(count), &size);
  return size.cx;
}

ControlPaint::ControlPaint(HWND hwnd) : hwnd_(hwnd) {
  BeginPaint(hwnd, &ps_);
  GetClientRect(hwnd, &client_);
  // Without a DC, oldFont_ stays null and the destructor skips restoring it, but still calls
  // EndPaint to match BeginPaint.
  if (!ps_.hdc) return;
  oldFont_ = SelectObject(ps_.hdc, ControlFont(hwnd));
  SetBkMode(ps_.hdc, TRANSPARENT);
}

ControlPaint::~ControlPaint() {
  if (ps_.hdc && oldFont_) SelectObject(ps_.hdc, oldFont_);
  EndPaint(hwnd_, &ps_);
}

// The stock DC_BRUSH paints in the colour set on the DC, so there is no brush to create or delete
// for each colour.
void FillColor(HDC dc, const RECT& r, COLORREF color) {
  SetDCBrushColor(dc, color);
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void FrameColor(HDC dc, const RECT& r, COLORREF color) {
  SetDCBrushColor(dc, color);
  FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

RECT Inset(RECT r, int by) {
  InflateRect(&r, -by, -by);
  return r;
}

}  // namespace platform
