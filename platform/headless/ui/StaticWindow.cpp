// The static control ("Static"): a text in the dialog's face colour, left,
// centred or right, broken between words unless SS_LEFTNOWORDWRAP or
// SS_SIMPLE, gray when disabled. It never takes the focus.
#include "platform/headless/ui/Controls.h"

namespace platform {
namespace {

UINT TextFormat(DWORD style) {
  UINT format = DT_EXPANDTABS | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0);
  switch (style & SS_TYPEMASK) {
    case SS_CENTER:
      return format | DT_CENTER | DT_WORDBREAK;
    case SS_RIGHT:
      return format | DT_RIGHT | DT_WORDBREAK;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
      return format | DT_LEFT | DT_SINGLELINE;
    default:
      return format | DT_LEFT | DT_WORDBREAK;
  }
}

bool ShowsText(DWORD style) {
  switch (style & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
      return true;
    default:
      return false;  // images and frames, which carry no text to draw
  }
}

void Paint(HWND hwnd) {
  ControlPaint paint(hwnd);
  HDC dc = paint.dc();
  if (!dc) return;
  RECT r = paint.client();
  FillColor(dc, r, kFaceColor);
  DWORD style = StyleOf(hwnd);
  if (!ShowsText(style)) return;
  char text[1024];
  int n = GetWindowTextA(hwnd, text, sizeof text);
  SetTextColor(dc, (style & WS_DISABLED) ? kGrayText : kTextColor);
  UINT format = TextFormat(style);
  if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  DrawTextA(dc, text, n, &r, ReadingFormat(hwnd, format));
}

}  // namespace

LRESULT StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (HandleFontMessage(hwnd, message, wParam, lParam, &result)) return result;
  switch (message) {
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painted whole in WM_PAINT
    case WM_SETTEXT:
      result = DefWindowProcA(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return result;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // SS_NOTIFY statics tell their parent of clicks, as STN_CLICKED (0).
      if (StyleOf(hwnd) & SS_NOTIFY) NotifyParent(hwnd, message == WM_LBUTTONDOWN ? 0 : 1);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform
