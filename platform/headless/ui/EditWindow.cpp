// The edit box ("Edit"), single-line: a text with a caret and a selection
// (anchor to caret), typed into with WM_CHAR, moved through with the arrow,
// Home and End keys (Shift extends the selection), Backspace and Delete,
// and the pointer (press places the caret, dragging selects, a double click
// selects a word). The parent hears EN_UPDATE and EN_CHANGE after each
// change, EN_MAXTEXT when typing would pass the limit, and EN_SETFOCUS and
// EN_KILLFOCUS.
//
// With ES_AUTOHSCROLL the text scrolls to keep the caret in view; without
// it, a character that would not fit the box is refused, as Windows does.
// ES_MULTILINE boxes behave as single-line ones here. Positions are bytes of
// the ANSI text, and the user's edits keep to its characters: a character of
// several bytes (double-byte code pages, UTF-8) arrives as one WM_CHAR per
// byte and goes in whole once complete, or not at all when the limit leaves
// no room for it; Backspace, Delete, the arrows and the pointer step over it
// whole.
//
// Index: state and measuring - changes - caret and selection - painting -
// window procedure.
#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/headless/ui/Controls.h"
#include "platform/text/CodePage.h"

namespace platform {
namespace {

// ---- state and measuring -------------------------------------------------------------

constexpr int kMargin = 2;
constexpr std::size_t kDefaultLimit = 32767;
constexpr std::size_t kMaximumLimit = 0x7FFFFFFE;

struct Edit {
  std::string text;
  std::size_t anchor = 0;
  std::size_t caret = 0;
  int scroll = 0;  // pixels of the text scrolled out at the left
  std::size_t limit = kDefaultLimit;
  bool modified = false;
  bool focused = false;
  bool selecting = false;  // the pointer is dragging a selection
  std::string pending;     // the first bytes of a typed character still to come whole
};

// ---- characters ----------------------------------------------------------------------

// The longest character of the code pages has four bytes (UTF-8, GB18030).
constexpr std::size_t kLongestCharacter = 4;

// Whether `bytes` are one whole character of the ANSI code page; an
// incomplete or invalid sequence reads as the replacement character.
bool WholeCharacter(const std::string& bytes) {
  const std::u16string wide = AnsiToWide(bytes);
  return !wide.empty() && wide.find(u'\uFFFD') == std::u16string::npos;
}

// The bytes of the character at `at`; a byte that starts no character
// stands alone.
std::size_t CharacterLength(const std::string& text, std::size_t at) {
  if (at >= text.size() || static_cast<unsigned char>(text[at]) < 0x80) return 1;
  const std::size_t most = std::min(kLongestCharacter, text.size() - at);
  for (std::size_t n = 1; n <= most; ++n) {
    if (WholeCharacter(text.substr(at, n))) return n;
  }
  return 1;
}

// Where the characters of `text` start, and its end.
std::vector<std::size_t> Boundaries(const std::string& text) {
  std::vector<std::size_t> out;
  for (std::size_t at = 0; at < text.size(); at += CharacterLength(text, at)) out.push_back(at);
  out.push_back(text.size());
  return out;
}

std::size_t PreviousBoundary(const std::string& text, std::size_t at) {
  std::size_t previous = 0;
  for (std::size_t b : Boundaries(text)) {
    if (b >= at) break;
    previous = b;
  }
  return previous;
}

std::size_t NextBoundary(const std::string& text, std::size_t at) {
  for (std::size_t b : Boundaries(text)) {
    if (b > at) return b;
  }
  return text.size();
}

// The longest start of `text` of at most `size` bytes that ends on a
// character boundary.
std::string CutToCharacters(const std::string& text, std::size_t size) {
  if (text.size() <= size) return text;
  std::size_t cut = 0;
  for (std::size_t b : Boundaries(text)) {
    if (b > size) break;
    cut = b;
  }
  return text.substr(0, cut);
}

std::size_t SelStart(const Edit& e) { return std::min(e.anchor, e.caret); }
std::size_t SelEnd(const Edit& e) { return std::max(e.anchor, e.caret); }

std::string Shown(HWND hwnd, const Edit& e) {
  return (StyleOf(hwnd) & ES_PASSWORD) ? std::string(e.text.size(), '*') : e.text;
}

// A context with the box's font, for measuring outside painting.
class Measure {
 public:
  explicit Measure(HWND hwnd) : dc_(CreateCompatibleDC(nullptr)) {
    if (dc_) SelectObject(dc_, ControlFont(hwnd));
  }
  ~Measure() {
    if (dc_) DeleteDC(dc_);
  }
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
};

int ClientWidth(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  return std::max<int>(0, r.right - 2 * kMargin);
}

// Where the text starts: at the margin, or where a text that reads from
// the right (ES_RIGHT, or the reading order in a box not mirrored) ends
// at the far margin.
int TextStart(HWND hwnd, HDC dc, const std::string& shown) {
  const bool right = (StyleOf(hwnd) & ES_RIGHT) != 0;
  if (!(ReadingFormat(hwnd, right ? DT_RIGHT : DT_LEFT) & DT_RIGHT)) return kMargin;
  return kMargin + std::max(0, ClientWidth(hwnd) - TextWidth(dc, shown, shown.size()));
}

// The x of the position `index`, in client coordinates.
int XOf(HWND hwnd, const Edit& e, HDC dc, std::size_t index) {
  const std::string shown = Shown(hwnd, e);
  return TextStart(hwnd, dc, shown) + TextWidth(dc, shown, index) - e.scroll;
}

std::size_t IndexAt(HWND hwnd, const Edit& e, int x) {
  Measure m(hwnd);
  const std::string shown = Shown(hwnd, e);
  std::size_t best = 0;
  int bestDistance = 1 << 30;
  for (std::size_t i : Boundaries(e.text)) {
    const int d = std::abs(TextStart(hwnd, m.dc(), shown) + TextWidth(m.dc(), shown, i) - e.scroll - x);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

void ScrollToCaret(HWND hwnd, Edit& e) {
  if (!(StyleOf(hwnd) & ES_AUTOHSCROLL)) {
    e.scroll = 0;
    return;
  }
  Measure m(hwnd);
  const std::string shown = Shown(hwnd, e);
  const int width = ClientWidth(hwnd);
  const int caretX = TextWidth(m.dc(), shown, e.caret);
  const int total = TextWidth(m.dc(), shown, shown.size());
  if (caretX - e.scroll > width) e.scroll = caretX - width;
  if (caretX < e.scroll) e.scroll = caretX;
  e.scroll = std::max(0, std::min(e.scroll, std::max(0, total - width)));
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

// The record keeps the text too, so other threads read what the box shows.
void SyncRecord(HWND hwnd, const Edit& e) { DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(e.text.c_str())); }

// ---- changes ---------------------------------------------------------------------------

void Changed(HWND hwnd, Edit& e) {
  SyncRecord(hwnd, e);
  ScrollToCaret(hwnd, e);
  Redraw(hwnd);
  NotifyParent(hwnd, EN_UPDATE);
  NotifyParent(hwnd, EN_CHANGE);
}

bool Fits(HWND hwnd, const std::string& text) {
  if (StyleOf(hwnd) & ES_AUTOHSCROLL) return true;
  Measure m(hwnd);
  const std::string shown = (StyleOf(hwnd) & ES_PASSWORD) ? std::string(text.size(), '*') : text;
  return TextWidth(m.dc(), shown, shown.size()) <= ClientWidth(hwnd);
}

// Replaces the selection with `insert`; false when the limit or the box's
// width refuses it.
bool ReplaceSelection(HWND hwnd, Edit& e, const std::string& insert, bool byUser) {
  const std::size_t start = SelStart(e), end = SelEnd(e);
  std::string add = insert;
  const std::size_t kept = e.text.size() - (end - start);
  // Deleting is always allowed, even in a text longer than the limit.
  if (!add.empty() && kept + add.size() > e.limit) {
    if (byUser) {
      NotifyParent(hwnd, EN_MAXTEXT);
      return false;
    }
    add = CutToCharacters(add, e.limit > kept ? e.limit - kept : 0);
  }
  std::string next = e.text.substr(0, start) + add + e.text.substr(end);
  if (byUser && !add.empty() && !Fits(hwnd, next)) {
    NotifyParent(hwnd, EN_MAXTEXT);
    return false;
  }
  if (add.empty() && start == end) return false;
  e.text = std::move(next);
  e.caret = e.anchor = start + add.size();
  e.modified = true;
  Changed(hwnd, e);
  return true;
}

char Typed(DWORD style, char c) {
  if (style & ES_UPPERCASE) return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (style & ES_LOWERCASE) return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c;
}

void OnChar(HWND hwnd, Edit& e, unsigned char c) {
  const DWORD style = StyleOf(hwnd);
  if (style & ES_READONLY) return;
  // The trail byte of a double-byte code page may be an ASCII one (0x40 to
  // 0x7E in 932, 936, 949 and 950): after a lead byte it ends that
  // character rather than being typed on its own.
  if (!e.pending.empty() && c >= 0x20) {
    std::string character = e.pending + static_cast<char>(c);
    if (WholeCharacter(character)) {
      e.pending.clear();
      ReplaceSelection(hwnd, e, character, true);
      return;
    }
  }
  if (c < 0x80 || e.pending.size() >= kLongestCharacter) e.pending.clear();  // a character that never came whole
  if (c == VK_BACK) {
    if (SelStart(e) == SelEnd(e)) {
      if (e.caret == 0) return;
      e.anchor = PreviousBoundary(e.text, e.caret);
    }
    ReplaceSelection(hwnd, e, std::string(), true);
    return;
  }
  if (c < 0x20) return;  // other control characters type nothing
  if ((style & ES_NUMBER) && !std::isdigit(c)) return;
  if (c < 0x80) {
    ReplaceSelection(hwnd, e, std::string(1, Typed(style, static_cast<char>(c))), true);
    return;
  }
  e.pending += static_cast<char>(c);
  if (!WholeCharacter(e.pending)) return;  // its other bytes are still to come
  const std::string character = std::move(e.pending);
  e.pending.clear();
  ReplaceSelection(hwnd, e, character, true);
}

// ---- caret and selection -----------------------------------------------------------------

void MoveCaret(HWND hwnd, Edit& e, std::size_t to, bool extend) {
  to = std::min(to, e.text.size());
  e.caret = to;
  if (!extend) e.anchor = to;
  ScrollToCaret(hwnd, e);
  Redraw(hwnd);
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

void SelectWordAt(HWND hwnd, Edit& e, std::size_t at) {
  std::size_t start = std::min(at, e.text.size()), end = start;
  while (start > 0 && IsWordChar(e.text[start - 1])) --start;
  while (end < e.text.size() && IsWordChar(e.text[end])) ++end;
  e.anchor = start;
  MoveCaret(hwnd, e, end, true);
}

void OnKeyDown(HWND hwnd, Edit& e, WPARAM key) {
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool collapsed = SelStart(e) == SelEnd(e);
  switch (key) {
    case VK_LEFT:
      // Without Shift, a selection collapses to its start first.
      MoveCaret(hwnd, e, !shift && !collapsed ? SelStart(e) : PreviousBoundary(e.text, e.caret), shift);
      break;
    case VK_RIGHT:
      MoveCaret(hwnd, e, !shift && !collapsed ? SelEnd(e) : NextBoundary(e.text, e.caret), shift);
      break;
    case VK_HOME:
      MoveCaret(hwnd, e, 0, shift);
      break;
    case VK_END:
      MoveCaret(hwnd, e, e.text.size(), shift);
      break;
    case VK_DELETE:
      if (StyleOf(hwnd) & ES_READONLY) break;
      if (collapsed) {
        if (e.caret >= e.text.size()) break;
        e.anchor = NextBoundary(e.text, e.caret);
      }
      ReplaceSelection(hwnd, e, std::string(), true);
      break;
    default:
      break;
  }
}

void SetSelection(HWND hwnd, Edit& e, WPARAM wStart, LPARAM lEnd) {
  const long long start = static_cast<int>(wStart);
  const long long end = static_cast<int>(lEnd);
  const std::size_t size = e.text.size();
  if (start < 0) {
    e.anchor = e.caret;  // deselect, the caret stays
  } else {
    e.anchor = static_cast<std::size_t>(std::min<long long>(start, static_cast<long long>(size)));
    e.caret = end < 0 ? size : static_cast<std::size_t>(std::min<long long>(end, static_cast<long long>(size)));
  }
  ScrollToCaret(hwnd, e);
  Redraw(hwnd);
}

// ---- painting -----------------------------------------------------------------------------

void Paint(HWND hwnd, const Edit& e) {
  ControlPaint paint(hwnd);
  HDC dc = paint.dc();
  if (!dc) return;
  const RECT client = paint.client();
  const DWORD style = StyleOf(hwnd);
  const bool disabled = (style & WS_DISABLED) != 0;
  FillColor(dc, client, disabled || (style & ES_READONLY) ? kFaceColor : kWindowColor);
  const std::string shown = Shown(hwnd, e);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  const int lineHeight = static_cast<int>(tm.tmHeight);
  const int y = std::max(0, (static_cast<int>(client.bottom) - lineHeight) / 2);
  IntersectClipRect(dc, kMargin, 0, client.right - kMargin, client.bottom);
  SetTextColor(dc, disabled ? kGrayText : kTextColor);
  const int start = XOf(hwnd, e, dc, 0);
  if (ReadingFormat(hwnd, DT_LEFT) & DT_RTLREADING) {
    // Right-to-left reading orders the line for display from the right.
    RECT line{start, y, start + TextWidth(dc, shown, shown.size()), y + lineHeight};
    DrawTextA(dc, shown.data(), static_cast<int>(shown.size()), &line,
              DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | DT_RTLREADING);
  } else {
    TextOutA(dc, start, y, shown.data(), static_cast<int>(shown.size()));
  }
  const bool showSelection = e.focused || (style & ES_NOHIDESEL);
  if (showSelection && SelStart(e) != SelEnd(e)) {
    const int x0 = XOf(hwnd, e, dc, SelStart(e)), x1 = XOf(hwnd, e, dc, SelEnd(e));
    FillColor(dc, RECT{x0, y, x1, y + lineHeight}, kHighlight);
    SetTextColor(dc, kHighlightText);
    TextOutA(dc, x0, y, shown.data() + SelStart(e), static_cast<int>(SelEnd(e) - SelStart(e)));
  }
  if (e.focused) {
    const int x = XOf(hwnd, e, dc, e.caret);
    FillColor(dc, RECT{x, y, x + 1, y + lineHeight}, kTextColor);
  }
}

}  // namespace

// ---- window procedure ---------------------------------------------------------------------

LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (HandleFontMessage(hwnd, message, wParam, lParam, &result)) return result;
  if (message == WM_NCCREATE) {
    auto e = MakeControlState<Edit>(hwnd);
    const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    if (cs && cs->lpszName) e->text = cs->lpszName;
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  std::shared_ptr<Edit> state = ControlStateOf<Edit>(hwnd);
  if (!state) return DefWindowProcA(hwnd, message, wParam, lParam);
  Edit& e = *state;
  switch (message) {
    case WM_PAINT:
      Paint(hwnd, e);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT:
      // Not limited, and not a change by the user, yet the parent hears of it.
      e.text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      e.anchor = e.caret = 0;
      e.scroll = 0;
      e.modified = false;
      Changed(hwnd, e);
      return TRUE;
    case WM_SIZE:
      ScrollToCaret(hwnd, e);
      return 0;
    case WM_ENABLE:
      Redraw(hwnd);
      return 0;
    case WM_SETFOCUS:
      e.focused = true;
      Redraw(hwnd);
      NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      e.focused = false;
      Redraw(hwnd);
      NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_CHAR:
      OnChar(hwnd, e, static_cast<unsigned char>(wParam));
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(hwnd, e, wParam);
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      const bool extend = (wParam & MK_SHIFT) || GetKeyState(VK_SHIFT) < 0;
      MoveCaret(hwnd, e, IndexAt(hwnd, e, GET_X_LPARAM(lParam)), extend);
      e.selecting = true;
      SetCapture(hwnd);
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      SelectWordAt(hwnd, e, IndexAt(hwnd, e, GET_X_LPARAM(lParam)));
      return 0;
    case WM_MOUSEMOVE:
      if (e.selecting) MoveCaret(hwnd, e, IndexAt(hwnd, e, GET_X_LPARAM(lParam)), true);
      return 0;
    case WM_LBUTTONUP:
      if (e.selecting) {
        e.selecting = false;
        ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      e.selecting = false;
      return 0;
    case EM_GETSEL: {
      const DWORD start = static_cast<DWORD>(SelStart(e)), end = static_cast<DWORD>(SelEnd(e));
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
      // The answer has a word for each; only the pointers hold longer ones.
      if (start > 0xFFFF || end > 0xFFFF) return -1;
      return MAKELPARAM(start, end);
    }
    case EM_SETSEL:
      SetSelection(hwnd, e, wParam, lParam);
      return 0;
    case EM_SCROLLCARET:
      ScrollToCaret(hwnd, e);
      Redraw(hwnd);
      return TRUE;
    case EM_REPLACESEL:
      ReplaceSelection(hwnd, e, lParam ? reinterpret_cast<LPCSTR>(lParam) : "", false);
      return 0;
    case EM_SETLIMITTEXT:
      e.limit = wParam == 0 ? kMaximumLimit : std::min<std::size_t>(wParam, kMaximumLimit);
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(e.limit);
    case EM_GETMODIFY:
      return e.modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      e.modified = wParam != 0;
      return 0;
    case EM_SETREADONLY: {
      const DWORD style = StyleOf(hwnd);
      SetWindowLongPtrA(hwnd, GWL_STYLE, static_cast<LONG_PTR>(wParam ? style | ES_READONLY : style & ~ES_READONLY));
      Redraw(hwnd);
      return TRUE;
    }
    case EM_POSFROMCHAR: {
      if (wParam > e.text.size()) return -1;
      Measure m(hwnd);
      return MAKELPARAM(XOf(hwnd, e, m.dc(), wParam), 0);
    }
    case EM_CHARFROMPOS:
      return MAKELPARAM(IndexAt(hwnd, e, GET_X_LPARAM(lParam)), 0);
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform
