// The combo box ("ComboBox") as a drop-down list (CBS_DROPDOWNLIST; the
// other kinds behave as one here): a face showing the selected item, and a
// list dropped open below it as a popup window ("ComboLBox").
//
// The list opens with a press on the face, F4, or Alt+Down; it holds the
// pointer while open. A release on a row chooses it; a press outside the
// list, Escape, or losing the focus closes it unchanged. While it is open the
// keys move its highlight and Enter chooses. Closed, the arrow keys, Home,
// End and a typed letter change the selection at once. The parent hears
// CBN_DROPDOWN before the list opens, then CBN_SELCHANGE (when the choice
// differs), CBN_SELENDOK and CBN_CLOSEUP, or CBN_SELENDCANCEL and
// CBN_CLOSEUP; and CBN_SETFOCUS and CBN_KILLFOCUS.
//
// The height given at creation is the face and the list together, as on
// Windows; the window keeps only the face's height.
//
// Index: state - the dropped list - keys and pointer - painting - messages -
// window procedures.
#include <algorithm>
#include <cstring>

#include "platform/headless/ui/ControlItems.h"
#include "platform/headless/ui/Controls.h"

namespace platform {
namespace {

// ---- state -------------------------------------------------------------------------------

constexpr int kArrowWidth = 17;
// Added to the row height to give the face's height: rows of 13 make a face of 21. PaintFace takes
// 3 off the top and bottom for its text box, so the text keeps 2 pixels more than a row.
constexpr int kFacePadding = 8;

// One combo box's state, kept behind its window and also reached by the list's window procedure.
// dropped and listWnd are set together in Drop and cleared together in Close; hot and top have
// meaning only while the list is open.
struct Combo {
  ItemList list;
  // -1 when nothing is selected; otherwise a valid index, which inserts and deletes must shift.
  int current = -1;
  int hot = -1;  // the highlighted row of the open list
  int top = 0;   // its first row shown
  int rowHeight = 13;
  // Pixels available for rows, set in WM_CREATE from the creation height less the face.
  int listHeight = 100;
  // A least width only: DroppedRect uses the face's width when that is larger.
  int droppedWidth = 0;
  bool focused = false;
  bool dropped = false;
  HWND listWnd = nullptr;
};

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

int FaceHeight(const Combo& c) { return c.rowHeight + kFacePadding; }

// Keeps the width and forces the height. SWP_NOMOVE makes the zero position ignored.
void FitFace(HWND hwnd, const Combo& c) {
  RECT r;
  GetWindowRect(hwnd, &r);
  SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, FaceHeight(c), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Where the list shows when open, on the screen.
RECT DroppedRect(HWND hwnd, const Combo& c) {
  RECT face;
  GetWindowRect(hwnd, &face);
  const int width = std::max<int>(c.droppedWidth, face.right - face.left);
  // Shows as many rows as fit, but no more than there are items, and one even when the list is
  // empty. With listHeight 100 and rowHeight 13, 7 rows fit; 3 items give 3 rows and a height of 3
  // * 13 + 2 = 41, the 2 being the popup's top and bottom border.
  const int rows = std::max(1, std::min(c.list.Count(), std::max(1, c.listHeight / std::max(1, c.rowHeight))));
  return RECT{face.left, face.bottom, face.left + width, face.bottom + rows * c.rowHeight + 2};
}

// Measured from the open list's client area, so the border is left out. Answers 1 while closed,
// and never less, so callers can use it for page sizes.
int VisibleRows(const Combo& c) {
  if (!c.listWnd) return 1;
  RECT r;
  GetClientRect(c.listWnd, &r);
  return std::max(1, static_cast<int>(r.bottom) / std::max(1, c.rowHeight));
}

// Scrolls just far enough to bring the highlight into view. With 7 rows shown, top 0 and hot 9,
// top becomes 9 - 7 + 1 = 3. The last step keeps blank rows from showing below the final item, and
// gives 0 when the items are fewer than the rows.
void ShowHot(Combo& c) {
  const int rows = VisibleRows(c);
  if (c.hot < c.top) c.top = std::max(0, c.hot);
  if (c.hot >= c.top + rows) c.top = c.hot - rows + 1;
  c.top = std::max(0, std::min(c.top, c.list.Count() - rows));
}

// Stores the selected text as the window's text, which WM_GETTEXT reads back. It goes straight to
// DefWindowProcA because the combo's own WM_SETTEXT refuses every text.
void SyncText(HWND hwnd, const Combo& c) {
  const char* text = c.list.Valid(c.current) ? c.list.items[static_cast<std::size_t>(c.current)].text.c_str() : "";
  DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// The one path by which a selection is set from a key, the pointer or a message. The state and the
// window text are updated before the parent is told, so a parent that asks during CBN_SELCHANGE
// gets the new choice. Choosing the current item again does nothing, and changes made by message
// pass byUser false and stay silent.
void Select(HWND hwnd, Combo& c, int index, bool byUser) {
  if (!c.list.Valid(index)) index = -1;
  if (index == c.current) return;
  c.current = index;
  SyncText(hwnd, c);
  Redraw(hwnd);
  if (byUser) NotifyParent(hwnd, CBN_SELCHANGE);
}

// ---- the dropped list ----------------------------------------------------------------------

void Drop(HWND hwnd, Combo& c) {
  if (c.dropped) return;
  // The parent may fill the list now, before it is measured.
  NotifyParent(hwnd, CBN_DROPDOWN);
  RECT r = DroppedRect(hwnd, c);
  c.hot = c.current;
  c.top = 0;
  // The popup has no parent or owner, so nothing but Close takes it down with the combo.
  HWND list = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "ComboLBox", "", WS_POPUP | WS_BORDER, r.left, r.top,
                              r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
  if (!list) return;
  // The link by which ComboListWindowProc finds the combo. Until it and listWnd are set, the
  // list's messages, those of its creation among them, get default handling.
  SetWindowLongPtrA(list, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(hwnd));
  c.listWnd = list;
  c.dropped = true;
  // Must follow the setting of listWnd, since VisibleRows measures that window.
  ShowHot(c);
  // Shown without being activated, so the focus stays on the combo; losing it would cancel the
  // list at once.
  ShowWindow(list, SW_SHOWNA);
  // With the pointer captured, presses outside the list reach it too and can close it.
  SetCapture(list);
  Redraw(hwnd);
}

// Takes the list down without telling the parent; Choose and Cancel add their own notifications.
// WM_DESTROY uses it directly for that reason.
void Close(HWND hwnd, Combo& c) {
  if (!c.dropped) return;
  c.dropped = false;  // first: losing the pointer below must not close it again
  HWND list = c.listWnd;
  // Cleared before the window is destroyed, so the messages sent during its destruction get
  // default handling in ComboListWindowProc.
  c.listWnd = nullptr;
  // Another window may already hold the pointer, when its capture is what closed the list; that
  // capture is left alone.
  if (GetCapture() == list) ReleaseCapture();
  DestroyWindow(list);
  Redraw(hwnd);
}

// Closes first, so the parent finds the list already shut in all three notifications. If index is
// the current item, Select sends nothing, but CBN_SELENDOK and CBN_CLOSEUP still go out.
void Choose(HWND hwnd, Combo& c, int index) {
  if (!c.dropped) return;
  Close(hwnd, c);
  Select(hwnd, c, index, true);
  NotifyParent(hwnd, CBN_SELENDOK);
  NotifyParent(hwnd, CBN_CLOSEUP);
}

// Does nothing when closed, so the focus, enable and CB_SHOWDROPDOWN handlers call it without
// checking.
void Cancel(HWND hwnd, Combo& c) {
  if (!c.dropped) return;
  Close(hwnd, c);
  NotifyParent(hwnd, CBN_SELENDCANCEL);
  NotifyParent(hwnd, CBN_CLOSEUP);
}

// Takes a point in the list's client coordinates. Because of the capture it may lie outside, hence
// the test before dividing. With top 3 and rows of 13, y 30 gives 3 + 2 = row 5; blank space below
// the last item gives -1.
int RowAt(const Combo& c, POINT p) {
  RECT client;
  GetClientRect(c.listWnd, &client);
  if (!PtInRect(&client, p)) return -1;
  const int i = c.top + p.y / std::max(1, c.rowHeight);
  return c.list.Valid(i) ? i : -1;
}

// Clamps the target, so callers may overshoot: row 12 of 10 items becomes row 9.
void MoveHot(Combo& c, int to) {
  if (c.list.Count() == 0) return;
  c.hot = std::max(0, std::min(to, c.list.Count() - 1));
  ShowHot(c);
  if (c.listWnd) InvalidateRect(c.listWnd, nullptr, TRUE);
}

// ---- keys and pointer -----------------------------------------------------------------------

// The row a navigation key leads to from `from`; -2 for other keys.
int KeyTarget(const Combo& c, WPARAM key, int from, int page) {
  switch (key) {
    case VK_UP:
      // With no row yet, either arrow starts at the first. Up from row 0 gives -1, which both
      // callers clamp back to 0.
      return from < 0 ? 0 : from - 1;
    case VK_DOWN:
      return from < 0 ? 0 : from + 1;
    case VK_PRIOR:
      // One row less than a page, so one row stays in view as a landmark: a page of 7 moves from
      // row 10 to row 4.
      return from - (page - 1);
    case VK_NEXT:
      return from + (page - 1);
    case VK_HOME:
      return 0;
    case VK_END:
      return c.list.Count() - 1;
    default:
      return -2;
  }
}

void OnKey(HWND hwnd, Combo& c, WPARAM key) {
  const bool alt = GetKeyState(VK_MENU) < 0;
  if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP))) {
    if (c.dropped) {
      Choose(hwnd, c, c.hot);
    } else {
      Drop(hwnd, c);
    }
    return;
  }
  // While open, keys move only the highlight, and the selection waits for Choose. Keys without a
  // meaning here are swallowed.
  if (c.dropped) {
    if (key == VK_RETURN) return Choose(hwnd, c, c.hot);
    if (key == VK_ESCAPE) return Cancel(hwnd, c);
    if (key == VK_TAB) return Choose(hwnd, c, c.hot);
    const int to = KeyTarget(c, key, c.hot, VisibleRows(c));
    if (to != -2) MoveHot(c, to);
    return;
  }
  // The added 1 cancels the row that KeyTarget holds back, so a closed combo pages by the full
  // count: 100 / 13 = 7 rows, passed as 8, moves 7.
  const int to = KeyTarget(c, key, c.current, 1 + std::max(1, c.listHeight / std::max(1, c.rowHeight)));
  if (to != -2 && c.list.Count() > 0) Select(hwnd, c, std::max(0, std::min(to, c.list.Count() - 1)), true);
}

void OnChar(HWND hwnd, Combo& c, char ch) {
  // Enter, Escape, Tab and Backspace also arrive as characters below 0x20 and must not start a
  // search. The cast keeps characters from 0x80 up from counting as negative.
  if (static_cast<unsigned char>(ch) < 0x20) return;
  // The search begins after the present row, so typing one letter repeatedly steps through the
  // items that start with it.
  const int found = c.list.FindByChar(c.dropped ? c.hot : c.current, ch);
  if (found < 0) return;
  if (c.dropped) {
    MoveHot(c, found);
  } else {
    Select(hwnd, c, found, true);
  }
}

// The signed macros matter: under capture, points left of or above the list have negative
// coordinates.
POINT ClientPoint(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// The point is relative to the list and the face's rectangle is in screen coordinates, so the
// point is converted first.
bool OverFace(HWND combo, HWND list, POINT listPoint) {
  POINT p = listPoint;
  ClientToScreen(list, &p);
  RECT face;
  GetWindowRect(combo, &face);
  return PtInRect(&face, p) != FALSE;
}

// ---- painting ------------------------------------------------------------------------------

void PaintArrow(HDC dc, const RECT& button, COLORREF color) {
  const int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2 - 1;
  // Four rows of 7, 5, 3 and 1 pixels, each centred on cx, make a triangle pointing down.
  for (int i = 0; i < 4; ++i) FillColor(dc, RECT{cx - 3 + i, cy + i, cx + 4 - i, cy + i + 1}, color);
}

void PaintFace(HWND hwnd, const Combo& c) {
  // Its destructor ends the painting, so the early returns below need no clean-up.
  ControlPaint paint(hwnd);
  HDC dc = paint.dc();
  if (!dc) return;
  const RECT client = paint.client();
  const bool disabled = (StyleOf(hwnd) & WS_DISABLED) != 0;
  FillColor(dc, client, disabled ? kFaceColor : kWindowColor);
  FrameColor(dc, client, disabled ? kDisabledBorder : kBorderColor);
  RECT button{client.right - kArrowWidth, client.top + 1, client.right - 1, client.bottom - 1};
  FillColor(dc, button, c.dropped ? kPushedFace : kFaceColor);
  PaintArrow(dc, button, disabled ? kGrayText : kTextColor);
  RECT text{client.left + 3, client.top + 3, button.left - 2, client.bottom - 3};
  // While the list is open the highlight belongs to its hot row, so the face drops its own.
  const bool highlight = c.focused && !c.dropped && !disabled;
  if (highlight) FillColor(dc, text, kHighlight);
  if (!c.list.Valid(c.current)) return;
  const std::string& t = c.list.items[static_cast<std::size_t>(c.current)].text;
  SetTextColor(dc, disabled ? kGrayText : (highlight ? kHighlightText : kTextColor));
  RECT inner{text.left + 1, text.top, text.right, text.bottom};
  DrawTextA(dc, t.data(), static_cast<int>(t.size()), &inner, ReadingFormat(hwnd, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX));
}

void PaintList(HWND list, HWND combo, const Combo& c) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(list, &ps);
  if (dc) {
    RECT client;
    GetClientRect(list, &client);
    // The combo's font, because WM_SETFONT goes to the combo and rowHeight was measured from that
    // font.
    HGDIOBJ old = SelectObject(dc, ControlFont(combo));
    SetBkMode(dc, TRANSPARENT);
    FillColor(dc, client, kWindowColor);
    PaintRows(dc, client, c.list, c.top, c.rowHeight, -1, false, false, ReadingFormat(combo, list, DT_LEFT), [&](int i) { return i == c.hot; });
    SelectObject(dc, old);
  }
  EndPaint(list, &ps);
}

// ---- messages --------------------------------------------------------------------------------

LRESULT CopyItem(const Combo& c, WPARAM index, LPARAM out) {
  const int i = static_cast<int>(index);
  if (!c.list.Valid(i) || !out) return CB_ERR;
  const std::string& t = c.list.items[static_cast<std::size_t>(i)].text;
  // The copy includes the terminating null but the result does not count it: "abc" writes 4 bytes
  // and returns 3.
  std::memcpy(reinterpret_cast<char*>(out), t.c_str(), t.size() + 1);
  return static_cast<LRESULT>(t.size());
}

LRESULT OnComboMessage(HWND hwnd, Combo& c, UINT message, WPARAM wParam, LPARAM lParam) {
  const int index = static_cast<int>(wParam);
  const auto text = [&] { return std::string(lParam ? reinterpret_cast<LPCSTR>(lParam) : ""); };
  switch (message) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      const int at = message == CB_ADDSTRING ? c.list.Add(text()) : c.list.Insert(index, text());
      if (at < 0) return CB_ERR;
      // Keeps the selection on the same item: with current 2, an insert at 1 makes it 3. No
      // selection (-1) is never shifted, since at is 0 or more here.
      if (c.current >= at) ++c.current;
      if (c.listWnd) InvalidateRect(c.listWnd, nullptr, TRUE);
      return at;
    }
    case CB_DELETESTRING:
      if (!c.list.Valid(index)) return CB_ERR;
      c.list.items.erase(c.list.items.begin() + index);
      // Deleting the selected item clears the selection without CBN_SELCHANGE; deleting one before
      // it only shifts the index, and the text stays right.
      if (c.current == index) {
        c.current = -1;
        SyncText(hwnd, c);
        Redraw(hwnd);
      } else if (c.current > index) {
        --c.current;
      }
      return c.list.Count();
    case CB_RESETCONTENT:
      c.list.items.clear();
      c.current = c.hot = -1;
      c.top = 0;
      SyncText(hwnd, c);
      Redraw(hwnd);
      return CB_OKAY;
    case CB_GETCOUNT:
      return c.list.Count();
    case CB_GETCURSEL:
      return c.current;
    case CB_SETCURSEL:
      // Out of range clears the selection, and says so.
      Select(hwnd, c, index, false);
      return c.current >= 0 && c.current == index ? index : CB_ERR;
    case CB_GETLBTEXT:
      return CopyItem(c, wParam, lParam);
    case CB_GETLBTEXTLEN:
      return c.list.Valid(index) ? static_cast<LRESULT>(c.list.items[static_cast<std::size_t>(index)].text.size())
                                 : CB_ERR;
    case CB_SETITEMDATA:
      if (!c.list.Valid(index)) return CB_ERR;
      c.list.items[static_cast<std::size_t>(index)].data = lParam;
      return CB_OKAY;
    case CB_GETITEMDATA:
      return c.list.Valid(index) ? c.list.items[static_cast<std::size_t>(index)].data : CB_ERR;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
      return c.list.Find(index, text(), message == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
      const int found = c.list.Find(index, text(), false);
      if (found < 0) return CB_ERR;
      Select(hwnd, c, found, false);
      return found;
    }
    case CB_SHOWDROPDOWN:
      if (wParam) {
        Drop(hwnd, c);
      } else {
        Cancel(hwnd, c);
      }
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return c.dropped ? TRUE : FALSE;
    case CB_SETDROPPEDWIDTH:
      if (index < 0) return CB_ERR;
      c.droppedWidth = index;
      // Answers with the width in effect, not the one asked for: 80 on a face 120 wide returns
      // 120. A list already open keeps its size.
      return OnComboMessage(hwnd, c, CB_GETDROPPEDWIDTH, 0, 0);
    case CB_GETDROPPEDWIDTH: {
      RECT r = DroppedRect(hwnd, c);
      return r.right - r.left;
    }
    case CB_GETDROPPEDCONTROLRECT: {
      RECT* out = reinterpret_cast<RECT*>(lParam);
      if (!out) return CB_ERR;
      *out = DroppedRect(hwnd, c);
      return TRUE;
    }
    case CB_GETITEMHEIGHT:
      // Index -1 asks for the face; any other gets the common row height.
      return index == -1 ? FaceHeight(c) : c.rowHeight;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace

// ---- window procedures ------------------------------------------------------------------------

LRESULT ComboBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // The state is made here, before WM_CREATE needs it; messages that find no state get default
  // handling below.
  if (message == WM_NCCREATE) {
    auto c = MakeControlState<Combo>(hwnd);
    const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    c->list.sorted = cs && (static_cast<DWORD>(cs->style) & CBS_SORT);
    c->rowHeight = FontLineHeight(hwnd);
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  // Holds a share of the state for the whole call, so c stays valid even if the parent destroys
  // the combo while handling a notification.
  std::shared_ptr<Combo> state = ControlStateOf<Combo>(hwnd);
  if (!state) return DefWindowProcA(hwnd, message, wParam, lParam);
  Combo& c = *state;
  // Taken apart from the general font handling because the rows must be measured again once the
  // new font is stored, and the face then resized to match.
  if (message == WM_SETFONT) {
    HandleFontMessage(hwnd, message, wParam, lParam, &result);
    c.rowHeight = FontLineHeight(hwnd);
    FitFace(hwnd, c);
    return 0;
  }
  if (HandleFontMessage(hwnd, message, wParam, lParam, &result)) return result;
  switch (message) {
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      // A creation height of 121 with rows of 13 leaves 121 - 21 = 100 for the list. Too small a
      // height still leaves one row.
      c.listHeight = std::max(c.rowHeight, (cs ? cs->cy : 0) - FaceHeight(c));
      FitFace(hwnd, c);
      return 0;
    }
    case WM_DESTROY:
      Close(hwnd, c);
      return 0;
    case WM_PAINT:
      PaintFace(hwnd, c);
      return 0;
    case WM_ERASEBKGND:
      // PaintFace fills the whole client area, so erasing first would only add flicker.
      return 1;
    case WM_GETDLGCODE:
      // While open, Enter, Escape and Tab are the list's.
      return c.dropped ? DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS : DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_GETTEXT:
      if (!c.list.Valid(c.current)) {
        if (lParam && wParam > 0) *reinterpret_cast<char*>(lParam) = '\0';
        return 0;
      }
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_SETTEXT:
      return CB_ERR;  // a drop-down list shows only its items
    case WM_ENABLE:
      if (!wParam) Cancel(hwnd, c);
      Redraw(hwnd);
      return 0;
    case WM_SETFOCUS:
      c.focused = true;
      Redraw(hwnd);
      NotifyParent(hwnd, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      c.focused = false;
      Cancel(hwnd, c);
      Redraw(hwnd);
      NotifyParent(hwnd, CBN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN:
      OnKey(hwnd, c, wParam);
      return 0;
    case WM_CHAR:
      OnChar(hwnd, c, static_cast<char>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // Taking the focus first means the parent hears CBN_SETFOCUS before CBN_DROPDOWN.
      if (GetFocus() != hwnd) SetFocus(hwnd);
      if (c.dropped) {
        Cancel(hwnd, c);
      } else {
        Drop(hwnd, c);
      }
      return 0;
    case WM_MOUSEWHEEL:
      if (!c.dropped && c.list.Count() > 0) {
        // Turning the wheel up gives a positive delta and moves towards the first item: from 4, a
        // delta of 240 leads to 2.
        const int to = c.current - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
        Select(hwnd, c, std::max(0, std::min(to, c.list.Count() - 1)), true);
      }
      return 0;
    default:
      return OnComboMessage(hwnd, c, message, wParam, lParam);
  }
}

LRESULT ComboListWindowProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND combo = reinterpret_cast<HWND>(GetWindowLongPtrA(list, GWLP_USERDATA));
  std::shared_ptr<Combo> state = combo ? ControlStateOf<Combo>(combo) : nullptr;
  // Only the list the combo currently holds is served; one being created or destroyed falls
  // through to the default.
  if (!state || state->listWnd != list) return DefWindowProcA(list, message, wParam, lParam);
  Combo& c = *state;
  switch (message) {
    case WM_PAINT:
      PaintList(list, combo, c);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEMOVE: {
      const int row = RowAt(c, ClientPoint(lParam));
      // Acts only when the row changes, which saves repainting on every small movement.
      if (row >= 0 && row != c.hot) MoveHot(c, row);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      const POINT p = ClientPoint(lParam);
      if (RowAt(c, p) >= 0) {
        MoveHot(c, RowAt(c, p));
        return 0;
      }
      // While open, a press on the face arrives here through the capture and not at the combo, so
      // it closes the list without the combo's handler dropping it again.
      RECT client;
      GetClientRect(list, &client);
      // A press outside closes the list; the press is spent on that.
      if (!PtInRect(&client, p) || OverFace(combo, list, p)) Cancel(combo, c);
      return 0;
    }
    case WM_LBUTTONUP: {
      // The release of the press that opened the list lands on the face.
      const int row = RowAt(c, ClientPoint(lParam));
      if (row >= 0) Choose(combo, c, row);
      return 0;
    }
    case WM_MOUSEWHEEL:
      // Three rows a notch, leaving the highlight where it is: from top 6, one notch up gives 3.
      // The outer max covers a list shorter than its window.
      c.top = std::max(0, std::min(c.top - 3 * (GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA),
                                   c.list.Count() - VisibleRows(c)));
      InvalidateRect(list, nullptr, TRUE);
      return 0;
    case WM_CAPTURECHANGED:
      // lParam is the window gaining the pointer. When another takes it, the list could no longer
      // see outside presses, so it closes unchanged.
      if (c.dropped && reinterpret_cast<HWND>(lParam) != list) Cancel(combo, c);
      return 0;
    default:
      return DefWindowProcA(list, message, wParam, lParam);
  }
}

}  // namespace platform
