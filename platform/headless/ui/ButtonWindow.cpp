// The button control ("Button"): push and default push buttons, check boxes
// (auto or not, two or three states), radio buttons (auto ones clear the
// others of their group) and group boxes.
//
// A press with the pointer captures it; the button looks pushed while the
// pointer is over it and clicks when released there. Space does the same
// from the keyboard. A click of an auto button changes its check first, then
// the parent hears BN_CLICKED.
//
// Looks: a push button is a face with a gray frame; the default button's
// frame is in the focus colour, and the focused button has a second frame in
// it inside the first. A check box or radio button has its mark box at the
// left (at the right with BS_LEFTTEXT) and a frame in the focus colour round
// its text while focused. Disabled buttons draw gray text and frames.
//
// Index: state - looks - clicks - window procedure.
#include <algorithm>
#include <cmath>

#include "platform/headless/ui/Controls.h"

namespace platform {
namespace {

// ---- state -----------------------------------------------------------------------

struct Button {
  // Written by SetCheck alone, which keeps it within the three BST_ check values; BM_GETSTATE
  // relies on that when it adds flag bits to it.
  UINT check = BST_UNCHECKED;
  bool pushed = false;       // looks pushed
  bool pointerDown = false;  // pressed with the pointer, which it holds
  // Set by a Space press this button received; a key release without it does not click.
  bool spaceDown = false;
  bool focused = false;
};

constexpr int kMarkSize = 13;
constexpr int kMarkGap = 4;

// The type is a number in the low bits, not a set of flags: BS_AUTOCHECKBOX is 3, which contains
// the bits of both BS_DEFPUSHBUTTON (1) and BS_CHECKBOX (2). The predicates below therefore
// compare the masked value for equality.
DWORD Kind(DWORD style) { return style & BS_TYPEMASK; }
bool IsPush(DWORD style) { return Kind(style) == BS_PUSHBUTTON || Kind(style) == BS_DEFPUSHBUTTON; }
bool IsRadio(DWORD style) { return Kind(style) == BS_RADIOBUTTON || Kind(style) == BS_AUTORADIOBUTTON; }
bool IsCheck(DWORD style) {
  DWORD k = Kind(style);
  return k == BS_CHECKBOX || k == BS_AUTOCHECKBOX || k == BS_3STATE || k == BS_AUTO3STATE;
}
bool IsGroupBox(DWORD style) { return Kind(style) == BS_GROUPBOX; }

// At most 1023 characters are fetched, one place going to the terminator, so a longer caption is
// drawn cut off.
std::string TextOf(HWND hwnd) {
  char text[1024];
  int n = GetWindowTextA(hwnd, text, sizeof text);
  return std::string(text, static_cast<std::size_t>(n));
}

// ---- looks -----------------------------------------------------------------------

void PaintPush(HWND hwnd, HDC dc, const RECT& client, DWORD style, const Button& b, const std::string& text) {
  const bool disabled = (style & WS_DISABLED) != 0;
  // The whole client area has to be filled here, because WM_ERASEBKGND reports the background as
  // done without painting it.
  FillColor(dc, client, b.pushed ? kPushedFace : kFaceColor);
  COLORREF frame = disabled ? kDisabledBorder : (Kind(style) == BS_DEFPUSHBUTTON ? kFocusColor : kBorderColor);
  FrameColor(dc, client, frame);
  if (b.focused && !disabled) FrameColor(dc, Inset(client, 1), kFocusColor);
  SetTextColor(dc, disabled ? kGrayText : kTextColor);
  RECT r = client;
  DrawTextA(dc, text.data(), static_cast<int>(text.size()), &r, ReadingFormat(hwnd, DT_CENTER | DT_VCENTER | DT_SINGLELINE));
}

// The offsets are fixed for a 13-pixel box: columns 3 to 5 go down, columns 6 to 10 go up, each
// two pixels high, and the tick covers rows 3 to 9. Changing kMarkSize means new offsets here.
void PaintCheckMark(HDC dc, const RECT& box, COLORREF color) {
  // A tick: down from the left to a third, then up to the right corner.
  const int x0 = box.left + 3, y0 = box.top + 6;
  for (int i = 0; i < 3; ++i) {
    FillColor(dc, RECT{x0 + i, y0 + i, x0 + i + 1, y0 + i + 2}, color);
  }
  for (int i = 0; i < 5; ++i) {
    FillColor(dc, RECT{x0 + 3 + i, y0 + 1 - i, x0 + 4 + i, y0 + 3 - i}, color);
  }
}

// Pixels inside a circle of `radius` about the box's centre.
void FillDisc(HDC dc, const RECT& box, double radius, COLORREF color) {
  // The - 1 takes the centre between the first and last pixel: a box from 0 to 13 has it at 6, so
  // the disc comes out symmetric.
  const double cx = (box.left + box.right - 1) / 2.0, cy = (box.top + box.bottom - 1) / 2.0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      if (std::hypot(x - cx, y - cy) <= radius) SetPixel(dc, x, y, color);
    }
  }
}

void PaintMarked(HWND hwnd, HDC dc, const RECT& client, DWORD style, const Button& b, const std::string& text) {
  const bool disabled = (style & WS_DISABLED) != 0;
  FillColor(dc, client, kFaceColor);
  const bool right = (style & BS_LEFTTEXT) != 0;
  const int top = client.top + (client.bottom - client.top - kMarkSize) / 2;
  RECT box = right ? RECT{client.right - kMarkSize, top, client.right, top + kMarkSize}
                   : RECT{client.left, top, client.left + kMarkSize, top + kMarkSize};
  const COLORREF inside = disabled ? kFaceColor : (b.pushed ? kPushedFace : kWindowColor);
  const COLORREF edge = disabled ? kDisabledBorder : RGB(51, 51, 51);
  const COLORREF mark = disabled ? kGrayText : kTextColor;
  if (IsRadio(style)) {
    // The ring is what the smaller disc leaves of the larger one, so the order matters. Radius 2.6
    // makes a dot five pixels wide without its corners: the offset (2, 1) is 2.24 away, (2, 2) is
    // 2.83.
    FillDisc(dc, box, kMarkSize / 2.0, edge);
    FillDisc(dc, box, kMarkSize / 2.0 - 1, inside);
    if (b.check == BST_CHECKED) FillDisc(dc, box, 2.6, mark);
  } else {
    FillColor(dc, box, inside);
    FrameColor(dc, box, edge);
    if (b.check == BST_CHECKED) PaintCheckMark(dc, box, mark);
    if (b.check == BST_INDETERMINATE) FillColor(dc, Inset(box, 3), mark);
  }
  RECT textArea = right ? RECT{client.left, client.top, box.left - kMarkGap, client.bottom}
                        : RECT{box.right + kMarkGap, client.top, client.right, client.bottom};
  // DT_CALCRECT draws nothing; it only sets `bound` to the extent of the text, which the focus
  // frame below is built from.
  RECT bound = textArea;
  DrawTextA(dc, text.data(), static_cast<int>(text.size()), &bound, DT_SINGLELINE | DT_CALCRECT);
  SetTextColor(dc, disabled ? kGrayText : kTextColor);
  DrawTextA(dc, text.data(), static_cast<int>(text.size()), &textArea, ReadingFormat(hwnd, DT_LEFT | DT_VCENTER | DT_SINGLELINE));
  if (b.focused && !text.empty()) {
    // Follows the vertical centring of the text: in an area 20 high a text of 14 starts at 3, and
    // the frame runs from 2 to 18. The right edge is held to textArea so that a long caption
    // cannot push the frame further out.
    const int h = bound.bottom - bound.top;
    const int y = textArea.top + (textArea.bottom - textArea.top - h) / 2;
    RECT f{textArea.left - 1, y - 1, std::min(bound.right, textArea.right) + 1, y + h + 1};
    FrameColor(dc, f, kFocusColor);
  }
}

void PaintGroupBox(HWND hwnd, HDC dc, const RECT& client, DWORD style, const std::string& text) {
  FillColor(dc, client, kFaceColor);
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
  // The top line of the frame passes through the middle of the caption's height.
  const int lineY = client.top + size.cy / 2;
  FrameColor(dc, RECT{client.left, lineY, client.right, client.bottom}, RGB(220, 220, 220));
  if (text.empty()) return;
  // Painted over the line to open a gap for the caption, so it must come after the frame. A text
  // 40 wide gets a gap from 6 to 50 and itself runs from 8 to 48, two pixels clear on each side.
  RECT label{client.left + 6, client.top, std::min<LONG>(client.left + 10 + size.cx, client.right), client.top + size.cy};
  FillColor(dc, label, kFaceColor);
  label.left += 2;
  SetTextColor(dc, (style & WS_DISABLED) ? kGrayText : kTextColor);
  DrawTextA(dc, text.data(), static_cast<int>(text.size()), &label, ReadingFormat(hwnd, DT_LEFT | DT_SINGLELINE));
}

void Paint(HWND hwnd, const Button& b) {
  ControlPaint paint(hwnd);
  if (!paint.dc()) return;
  const DWORD style = StyleOf(hwnd);
  const std::string text = TextOf(hwnd);
  if (IsGroupBox(style)) {
    PaintGroupBox(hwnd, paint.dc(), paint.client(), style, text);
  } else if (IsCheck(style) || IsRadio(style)) {
    PaintMarked(hwnd, paint.dc(), paint.client(), style, b, text);
  } else {
    // A type that none of the tests recognises also lands here and looks like an ordinary push
    // button.
    PaintPush(hwnd, paint.dc(), paint.client(), style, b, text);
  }
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

// ---- clicks ----------------------------------------------------------------------

void SetCheck(HWND hwnd, Button& b, UINT check) {
  const DWORD style = StyleOf(hwnd);
  if (!IsCheck(style) && !IsRadio(style)) return;
  const DWORD kind = Kind(style);
  // A two-state button has no indeterminate state, so that request becomes a plain check, as does
  // a value above the known ones.
  if (check == BST_INDETERMINATE && kind != BS_3STATE && kind != BS_AUTO3STATE) check = BST_CHECKED;
  if (check > BST_INDETERMINATE) check = BST_CHECKED;
  if (b.check != check) {
    b.check = check;
    Redraw(hwnd);
  }
  // A checked radio button is where Tab enters its group.
  if (IsRadio(style)) {
    // Done even when the check did not change, so the style always follows the requested state.
    // Buttons that ClearGroup unchecks lose WS_TABSTOP by this same path.
    DWORD next = check == BST_CHECKED ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
    if (next != style) SetWindowLongPtrA(hwnd, GWL_STYLE, static_cast<LONG_PTR>(next));
  }
}

// The other radio buttons of the group, disabled ones too, lose their check.
void ClearGroup(HWND hwnd) {
  // WS_GROUP marks the first control of a group, so the walk goes back to it and then forward
  // until the next control that has it. With siblings A (WS_GROUP), B, C and D (WS_GROUP), a click
  // on C clears A and B and stops at D. Without such a mark the group starts at the first sibling.
  HWND first = hwnd;
  while (!(StyleOf(first) & WS_GROUP)) {
    HWND previous = GetWindow(first, GW_HWNDPREV);
    if (!previous) break;
    first = previous;
  }
  for (HWND c = first; c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (c != first && (StyleOf(c) & WS_GROUP)) break;
    // Asking for the dialog code finds automatic and plain radio buttons alike, and leaves other
    // kinds of control in the group untouched.
    if (c != hwnd && (SendMessageA(c, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) {
      SendMessageA(c, BM_SETCHECK, BST_UNCHECKED, 0);
    }
  }
}

void Click(HWND hwnd, Button& b) {
  const DWORD style = StyleOf(hwnd);
  switch (Kind(style)) {
    case BS_AUTOCHECKBOX:
      SetCheck(hwnd, b, b.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
      break;
    case BS_AUTO3STATE:
      // Cycles unchecked (0), checked (1), indeterminate (2) and back to 0.
      SetCheck(hwnd, b, (b.check + 1) % 3);
      break;
    case BS_AUTORADIOBUTTON:
      SetCheck(hwnd, b, BST_CHECKED);
      ClearGroup(hwnd);
      break;
    default:
      break;
  }
  // Comes last: the parent may read the new check or destroy the button while handling this, and
  // nothing here touches the button afterwards.
  NotifyParent(hwnd, BN_CLICKED);
}

void SetPushed(HWND hwnd, Button& b, bool pushed) {
  // Mouse moves during a press call this repeatedly; an unchanged state must not cause a repaint
  // each time.
  if (b.pushed == pushed) return;
  b.pushed = pushed;
  Redraw(hwnd);
}

bool Inside(HWND hwnd, LPARAM lParam) {
  RECT client;
  GetClientRect(hwnd, &client);
  // The coordinates are signed, since under capture the pointer can be left of or above the client
  // area. Taken as unsigned words, -1 would read as 65535.
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  return PtInRect(&client, p) != FALSE;
}

// ClearGroup depends on DLGC_RADIOBUTTON from here to recognise the members of a group.
UINT DialogCode(DWORD style) {
  switch (Kind(style)) {
    case BS_PUSHBUTTON:
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON:
      return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
      return DLGC_STATIC;
    default:
      return DLGC_BUTTON;
  }
}

}  // namespace

// ---- window procedure ------------------------------------------------------------

LRESULT ButtonWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (HandleFontMessage(hwnd, message, wParam, lParam, &result)) return result;
  if (message == WM_NCCREATE) {
    MakeControlState<Button>(hwnd);
    const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetHitTransparent(hwnd, cs && IsGroupBox(static_cast<DWORD>(cs->style)));
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  // This reference keeps the Button alive until the handler returns, even if a notification sent
  // on the way destroys the window.
  std::shared_ptr<Button> state = ControlStateOf<Button>(hwnd);
  if (!state) return DefWindowProcA(hwnd, message, wParam, lParam);
  Button& b = *state;
  const DWORD style = StyleOf(hwnd);
  switch (message) {
    case WM_PAINT:
      Paint(hwnd, b);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_GETDLGCODE:
      return DialogCode(style);
    case WM_SETTEXT:
      result = DefWindowProcA(hwnd, message, wParam, lParam);
      Redraw(hwnd);
      return result;
    case WM_ENABLE:
      Redraw(hwnd);
      return 0;
    case WM_SETFOCUS:
      b.focused = true;
      Redraw(hwnd);
      if (style & BS_NOTIFY) NotifyParent(hwnd, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      b.focused = false;
      // Losing the focus abandons a Space press, so the later key release does not click. A
      // pointer press goes on, because it depends on the capture and not on the focus.
      b.spaceDown = false;
      if (!b.pointerDown) b.pushed = false;
      Redraw(hwnd);
      if (style & BS_NOTIFY) NotifyParent(hwnd, BN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (IsGroupBox(style)) return 0;
      // The press ends here without setting pointerDown, so the release that follows does nothing.
      // In the other cases a double click counts as a second press, and quick clicking toggles a
      // check box every time.
      if (message == WM_LBUTTONDBLCLK && (style & BS_NOTIFY) && !IsPush(style)) {
        NotifyParent(hwnd, BN_DOUBLECLICKED);
        return 0;
      }
      SetFocus(hwnd);
      SetCapture(hwnd);
      b.pointerDown = true;
      SetPushed(hwnd, b, true);
      return 0;
    case WM_MOUSEMOVE:
      if (b.pointerDown) SetPushed(hwnd, b, Inside(hwnd, lParam));
      return 0;
    case WM_LBUTTONUP: {
      if (!b.pointerDown) return 0;
      const bool inside = Inside(hwnd, lParam);
      // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise look like a press
      // taken away.
      b.pointerDown = false;
      SetPushed(hwnd, b, false);
      ReleaseCapture();
      if (inside) Click(hwnd, b);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // The capture went elsewhere during a press: the button comes up again without a click.
      if (b.pointerDown) {
        b.pointerDown = false;
        SetPushed(hwnd, b, false);
      }
      return 0;
    case WM_KEYDOWN:
      // Bit 30 of lParam is set when the key was already down, so automatic repeats are ignored.
      if (wParam == VK_SPACE && !IsGroupBox(style) && !(lParam & 0x40000000)) {
        b.spaceDown = true;
        SetPushed(hwnd, b, true);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && b.spaceDown) {
        b.spaceDown = false;
        SetPushed(hwnd, b, false);
        Click(hwnd, b);
      }
      return 0;
    case BM_GETCHECK:
      return b.check;
    case BM_SETCHECK:
      SetCheck(hwnd, b, static_cast<UINT>(wParam));
      return 0;
    case BM_GETSTATE:
      // The check takes the low two bits, BST_PUSHED is 4 and BST_FOCUS is 8: checked, pushed and
      // focused gives 13.
      return b.check | (b.pushed ? BST_PUSHED : 0) | (b.focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(hwnd, b, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      // Only the type bits are replaced; other style bits in wParam are ignored.
      DWORD next = (style & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
      if (next != style) {
        SetWindowLongPtrA(hwnd, GWL_STYLE, static_cast<LONG_PTR>(next));
        SetHitTransparent(hwnd, IsGroupBox(next));
        if (LOWORD(static_cast<std::uintptr_t>(lParam))) Redraw(hwnd);
      }
      return 0;
    }
    case BM_CLICK:
      // The click happens at once, without the pushed look, focus or capture of a real press.
      if (!IsWindowEnabled(hwnd) || IsGroupBox(style)) return 0;
      Click(hwnd, b);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform
