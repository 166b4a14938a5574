// The list box ("ListBox"): rows of texts with item data, one selection or,
// with LBS_MULTIPLESEL, any number toggled by click or Space. The caret row
// (the focus rectangle) moves with the arrow, Page, Home and End keys and
// with a typed character (the next row starting with it); in a
// single-selection box the selection moves with it. Either press of a
// double click counts as a click. The parent hears
// LBN_SELCHANGE when the user changes the selection and LBN_DBLCLK, both
// only with LBS_NOTIFY, and LBN_SETFOCUS and LBN_KILLFOCUS. A program's
// changes (LB_SETCURSEL, LB_SETSEL) notify nobody.
//
// Index: state - selection - keys and pointer - painting - window procedure.
#include <algorithm>
#include <cstring>

#include "platform/headless/ui/ControlItems.h"
#include "platform/headless/ui/Controls.h"

namespace platform {
namespace {

// ---- state -------------------------------------------------------------------------------

struct ListBox {
  ItemList list;
  bool multiple = false;
  int current = -1;  // the selection of a single-selection box
  // Stays 0 in an empty list, so code that uses it as a row checks Valid first.
  int caret = 0;
  // The first row in view; ClampTop holds it between 0 and the count less the visible rows.
  int top = 0;
  int rowHeight = 13;
  bool focused = false;
};

// A multiple-selection box keeps the selection as a flag on each item, a single-selection box as
// one index. Painting and LB_GETSEL ask here, so they need not know which.
bool IsSelected(const ListBox& b, int i) {
  if (!b.list.Valid(i)) return false;
  return b.multiple ? b.list.items[static_cast<std::size_t>(i)].selected : i == b.current;
}

// Counts whole rows only: a client height of 100 with rows of 13 gives 7. The result is at least
// 1, so a window of no height still gives the scrolling code a usable number.
int VisibleRows(HWND hwnd, const ListBox& b) {
  RECT r;
  GetClientRect(hwnd, &r);
  return std::max(1, static_cast<int>(r.bottom) / std::max(1, b.rowHeight));
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

// With 20 rows and 7 visible the top stops at 13. When all rows fit, the difference is zero or
// negative and the outer max gives 0.
void ClampTop(HWND hwnd, ListBox& b) {
  b.top = std::max(0, std::min(b.top, b.list.Count() - VisibleRows(hwnd, b)));
}

// Scrolls no further than needed: with 7 rows visible from the top, showing row 9 makes row 3 the
// first. An invalid index, such as the -1 of a cleared selection, leaves the view alone.
void ShowRow(HWND hwnd, ListBox& b, int i) {
  if (!b.list.Valid(i)) return;
  const int rows = VisibleRows(hwnd, b);
  if (i < b.top) b.top = i;
  if (i >= b.top + rows) b.top = i - rows + 1;
  ClampTop(hwnd, b);
}

void SelChange(HWND hwnd) {
  if (StyleOf(hwnd) & LBS_NOTIFY) NotifyParent(hwnd, LBN_SELCHANGE);
}

// ---- selection -----------------------------------------------------------------------------

// The user moved to row i: the caret goes there, and in a single-selection
// box the selection too.
void UserMoveTo(HWND hwnd, ListBox& b, int i) {
  if (b.list.Count() == 0) return;
  // Callers may pass a row past either end; Up on row 0 asks for -1 and stays on row 0.
  i = std::max(0, std::min(i, b.list.Count() - 1));
  b.caret = i;
  ShowRow(hwnd, b, i);
  Redraw(hwnd);
  // A move that ends on the selected row is no change and notifies nobody. The index is stored
  // before the notice, so a parent that asks for LB_GETCURSEL in its handler gets the new row.
  if (!b.multiple && b.current != i) {
    b.current = i;
    SelChange(hwnd);
  }
}

// Unlike UserMoveTo this does not clamp, because toggling the nearest row would change one the
// user did not name. Space in an empty box therefore does nothing.
void UserToggle(HWND hwnd, ListBox& b, int i) {
  if (!b.list.Valid(i)) return;
  ListItem& item = b.list.items[static_cast<std::size_t>(i)];
  item.selected = !item.selected;
  b.caret = i;
  Redraw(hwnd);
  SelChange(hwnd);
}

// Runs after the erase, so i is the old index and Count the new one. With row 5 selected, deleting
// row 2 makes it 4 and deleting row 5 makes it -1. A caret on the deleted row keeps its number, or
// moves to the new last row.
void Deleted(ListBox& b, int i) {
  if (b.current == i) b.current = -1;
  if (b.current > i) --b.current;
  if (b.caret > i) --b.caret;
  b.caret = std::max(0, std::min(b.caret, b.list.Count() - 1));
}

// The selection follows its item: with row 3 selected, inserting at 3 makes it 4, while -1 stays
// -1. A caret on the insertion row keeps its index, so the first row added to an empty box gets
// the caret.
void Inserted(ListBox& b, int i) {
  if (b.current >= i) ++b.current;
  if (b.caret > i) ++b.caret;
}

// ---- keys and pointer ---------------------------------------------------------------------------

void OnKey(HWND hwnd, ListBox& b, WPARAM key) {
  // A single-selection box moves from its selection, not from the caret, which LB_SETCARETINDEX
  // may have put elsewhere.
  const int from = b.multiple || b.current < 0 ? b.caret : b.current;
  const int page = VisibleRows(hwnd, b);
  switch (key) {
    case VK_UP:
      // With nothing selected in a single-selection box, the first arrow key selects row 0 instead
      // of stepping past it.
      UserMoveTo(hwnd, b, b.current < 0 && !b.multiple ? 0 : from - 1);
      // A multiple-selection box tells of every arrow key, even one that
      // moves only the caret.
      if (b.multiple) SelChange(hwnd);
      break;
    case VK_DOWN:
      UserMoveTo(hwnd, b, b.current < 0 && !b.multiple ? 0 : from + 1);
      if (b.multiple) SelChange(hwnd);
      break;
    case VK_PRIOR:
      // A page is one row short of the view: with 7 rows visible the step is 6.
      UserMoveTo(hwnd, b, from - (page - 1));
      break;
    case VK_NEXT:
      UserMoveTo(hwnd, b, from + (page - 1));
      break;
    case VK_HOME:
      UserMoveTo(hwnd, b, 0);
      break;
    case VK_END:
      UserMoveTo(hwnd, b, b.list.Count() - 1);
      break;
    case VK_SPACE:
      if (b.multiple) UserToggle(hwnd, b, b.caret);
      break;
    default:
      break;
  }
}

int RowAt(const ListBox& b, LPARAM lParam) {
  const int y = GET_Y_LPARAM(lParam);
  // Tested before the division, which rounds toward zero: -5 / 13 is 0 and would hit the top row.
  // With row 3 on top and rows of 13, a y of 30 gives row 5.
  if (y < 0) return -1;
  const int i = b.top + y / std::max(1, b.rowHeight);
  return b.list.Valid(i) ? i : -1;
}

// ---- painting ----------------------------------------------------------------------------------

void Paint(HWND hwnd, const ListBox& b) {
  ControlPaint paint(hwnd);
  if (!paint.dc()) return;
  const bool disabled = (StyleOf(hwnd) & WS_DISABLED) != 0;
  FillColor(paint.dc(), paint.client(), disabled ? kFaceColor : kWindowColor);
  PaintRows(paint.dc(), paint.client(), b.list, b.top, b.rowHeight, b.caret, b.focused, disabled,
            ReadingFormat(hwnd, DT_LEFT), [&](int i) { return IsSelected(b, i); });
}

// Writes the text and its terminator but returns the length without it, so the caller's buffer
// needs one byte more than LB_GETTEXTLEN reports.
LRESULT CopyText(const ListBox& b, WPARAM index, LPARAM out) {
  const int i = static_cast<int>(index);
  if (!b.list.Valid(i) || !out) return LB_ERR;
  const std::string& t = b.list.items[static_cast<std::size_t>(i)].text;
  std::memcpy(reinterpret_cast<char*>(out), t.c_str(), t.size() + 1);
  return static_cast<LRESULT>(t.size());
}

LRESULT OnListMessage(HWND hwnd, ListBox& b, UINT message, WPARAM wParam, LPARAM lParam) {
  const int index = static_cast<int>(wParam);
  // A null pointer reads as an empty text, since a std::string cannot be built from null.
  const auto text = [&] { return std::string(lParam ? reinterpret_cast<LPCSTR>(lParam) : ""); };
  switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      const int at = message == LB_ADDSTRING ? b.list.Add(text()) : b.list.Insert(index, text());
      if (at < 0) return LB_ERR;
      // Shifts from the row that Add or Insert returned, not from the index in the message,
      // because LB_ADDSTRING takes its place from the list.
      Inserted(b, at);
      Redraw(hwnd);
      return at;
    }
    case LB_DELETESTRING:
      if (!b.list.Valid(index)) return LB_ERR;
      b.list.items.erase(b.list.items.begin() + index);
      // The erase must come first, as Deleted clamps the caret by the new count. ClampTop follows
      // because the shorter list may no longer fill the view from the old top.
      Deleted(b, index);
      ClampTop(hwnd, b);
      Redraw(hwnd);
      return b.list.Count();
    case LB_RESETCONTENT:
      b.list.items.clear();
      b.current = -1;
      b.caret = b.top = 0;
      Redraw(hwnd);
      return 0;
    case LB_GETCOUNT:
      return b.list.Count();
    case LB_GETTEXT:
      return CopyText(b, wParam, lParam);
    case LB_GETTEXTLEN:
      return b.list.Valid(index) ? static_cast<LRESULT>(b.list.items[static_cast<std::size_t>(index)].text.size())
                                 : LB_ERR;
    case LB_SETCURSEL:
      if (b.multiple) return LB_ERR;
      // An index outside the list clears the selection and is answered with LB_ERR, while the
      // caret stays where it was.
      b.current = b.list.Valid(index) ? index : -1;
      if (b.current >= 0) b.caret = b.current;
      ShowRow(hwnd, b, b.current);
      Redraw(hwnd);
      return b.current >= 0 ? b.current : LB_ERR;
    case LB_GETCURSEL:
      // A multiple-selection box has no single selected row and answers with the caret row.
      if (b.multiple) return b.list.Count() ? b.caret : LB_ERR;
      return b.current;
    case LB_SETSEL: {
      if (!b.multiple) return LB_ERR;
      // Here the row is in lParam and the new state in wParam; a row of -1 means the whole list.
      const int i = static_cast<int>(lParam);
      if (i == -1) {
        for (ListItem& item : b.list.items) item.selected = wParam != 0;
      } else if (b.list.Valid(i)) {
        b.list.items[static_cast<std::size_t>(i)].selected = wParam != 0;
        ShowRow(hwnd, b, i);
      } else {
        return LB_ERR;
      }
      Redraw(hwnd);
      return 0;
    }
    case LB_GETSEL:
      return b.list.Valid(index) ? (IsSelected(b, index) ? 1 : 0) : LB_ERR;
    case LB_GETSELCOUNT: {
      if (!b.multiple) return LB_ERR;
      return std::count_if(b.list.items.begin(), b.list.items.end(), [](const ListItem& i) { return i.selected; });
    }
    case LB_GETSELITEMS: {
      if (!b.multiple) return LB_ERR;
      int* out = reinterpret_cast<int*>(lParam);
      int n = 0;
      // Stops at the caller's capacity in wParam: with rows 1, 4 and 6 selected and room for two,
      // it writes 1 and 4 and returns 2.
      for (int i = 0; i < b.list.Count() && n < static_cast<int>(wParam) && out; ++i) {
        if (IsSelected(b, i)) out[n++] = i;
      }
      return n;
    }
    case LB_SETITEMDATA:
      if (!b.list.Valid(index)) return LB_ERR;
      b.list.items[static_cast<std::size_t>(index)].data = lParam;
      return LB_OKAY;
    case LB_GETITEMDATA:
      return b.list.Valid(index) ? b.list.items[static_cast<std::size_t>(index)].data : LB_ERR;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      return b.list.Find(index, text(), message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
      if (b.multiple) return LB_ERR;
      const int found = b.list.Find(index, text(), false);
      if (found < 0) return LB_ERR;
      b.current = b.caret = found;
      ShowRow(hwnd, b, found);
      Redraw(hwnd);
      return found;
    }
    case LB_GETTOPINDEX:
      return b.top;
    case LB_SETTOPINDEX:
      // Index 0 is accepted for an empty list too. ClampTop may then lower the row asked for: with
      // 20 rows and 7 visible, 18 becomes 13.
      if (!b.list.Valid(index) && !(index == 0 && b.list.Count() == 0)) return LB_ERR;
      b.top = index;
      ClampTop(hwnd, b);
      Redraw(hwnd);
      return LB_OKAY;
    case LB_GETITEMHEIGHT:
      return b.rowHeight;
    case LB_GETITEMRECT: {
      RECT* r = reinterpret_cast<RECT*>(lParam);
      if (!r || !b.list.Valid(index)) return LB_ERR;
      RECT client;
      GetClientRect(hwnd, &client);
      // Rows above the view get negative coordinates: row 1 with row 3 on top and rows of 13
      // starts at -26.
      const LONG y = static_cast<LONG>(index - b.top) * b.rowHeight;
      *r = RECT{0, y, client.right, y + b.rowHeight};
      return LB_OKAY;
    }
    case LB_SETCARETINDEX:
      if (!b.list.Valid(index)) return LB_ERR;
      b.caret = index;
      ShowRow(hwnd, b, index);
      Redraw(hwnd);
      return LB_OKAY;
    case LB_GETCARETINDEX:
      return b.caret;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace

// ---- window procedure ------------------------------------------------------------------------

LRESULT ListBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (message == WM_SETFONT) {
    HandleFontMessage(hwnd, message, wParam, lParam, &result);
    // Measured after HandleFontMessage has had the message, so that the rows follow the new font.
    if (auto b = ControlStateOf<ListBox>(hwnd)) b->rowHeight = FontLineHeight(hwnd);
    return 0;
  }
  if (HandleFontMessage(hwnd, message, wParam, lParam, &result)) return result;
  if (message == WM_NCCREATE) {
    auto b = MakeControlState<ListBox>(hwnd);
    const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    const DWORD style = cs ? static_cast<DWORD>(cs->style) : 0;
    // Read once at creation, so a later style change does not switch the mode. LBS_EXTENDEDSEL
    // gets the same toggling as LBS_MULTIPLESEL.
    b->multiple = (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
    b->list.sorted = (style & LBS_SORT) != 0;
    b->rowHeight = FontLineHeight(hwnd);
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  // This shared pointer keeps the state alive to the end of the message, even if the parent
  // destroys the window while handling a notification.
  std::shared_ptr<ListBox> state = ControlStateOf<ListBox>(hwnd);
  if (!state) return DefWindowProcA(hwnd, message, wParam, lParam);
  ListBox& b = *state;
  switch (message) {
    case WM_PAINT:
      Paint(hwnd, b);
      return 0;
    case WM_ERASEBKGND:
      // Claims the background as done, because Paint fills the whole client area itself.
      return 1;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ENABLE:
    case WM_SIZE:
      ClampTop(hwnd, b);
      Redraw(hwnd);
      return 0;
    case WM_SETFOCUS:
      b.focused = true;
      Redraw(hwnd);
      if (StyleOf(hwnd) & LBS_NOTIFY) NotifyParent(hwnd, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      b.focused = false;
      Redraw(hwnd);
      if (StyleOf(hwnd) & LBS_NOTIFY) NotifyParent(hwnd, LBN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN:
      OnKey(hwnd, b, wParam);
      return 0;
    case WM_CHAR: {
      if (wParam == ' ' && b.multiple) return 0;  // Space toggles on its key
      const int found = b.list.FindByChar(b.multiple ? b.caret : b.current, static_cast<char>(wParam));
      if (found >= 0) UserMoveTo(hwnd, b, found);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // The focus moves first, so the parent hears LBN_SETFOCUS before the selection changes.
      if (GetFocus() != hwnd) SetFocus(hwnd);
      const int row = RowAt(b, lParam);
      if (row < 0) return 0;
      // The second press of a double click is a click as well: in a
      // multiple-selection box it toggles the row back.
      if (b.multiple) {
        UserToggle(hwnd, b, row);
      } else {
        UserMoveTo(hwnd, b, row);
      }
      // Sent after the selection is settled, so the parent can act on the selected row at once.
      if (message == WM_LBUTTONDBLCLK && (StyleOf(hwnd) & LBS_NOTIFY)) NotifyParent(hwnd, LBN_DBLCLK);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
      // Turning the wheel up is positive and lowers the top: one notch takes row 10 to row 7. The
      // caret and the selection stay.
      b.top -= 3 * notches;
      ClampTop(hwnd, b);
      Redraw(hwnd);
      return 0;
    }
    default:
      return OnListMessage(hwnd, b, message, wParam, lParam);
  }
}

}  // namespace platform
