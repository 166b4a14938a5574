// The message box: a modal popup with the text, the icon the type asks for
// and its buttons, drawn in the GUI font. It answers the button a person
// clicks, Enter (the default button) or Escape (Cancel, or OK when that is
// the only button); a driven screen answers it by script.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/api/WinGdi.h"
#include "platform/api/WinUser.h"
#include "platform/headless/ui/MessageQueue.h"
#include "platform/headless/ui/Window.h"
#include "platform/headless/ui/WindowInternals.h"
#include "platform/headless/ui/WindowSystem.h"

namespace platform {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// All sizes are in pixels of the client area. Layout and Paint both use them, so what is drawn
// stays aligned with what is measured and hit-tested.
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 8;
// The button height plus 11 above and below, 45 in all.
constexpr int kStripHeight = kButtonHeight + 2 * 11;
constexpr int kMaxTextWidth = 400;

struct Button {
  int id;
  const char* label;
  // Client coordinates, empty until Layout fills them in; painting and hit-testing both read them.
  RECT rect;
};

// State shared by RunMessageBox, which waits on done, and the window procedure, which sets it
// through Answer.
struct Box {
  std::string text;
  UINT type = 0;
  std::vector<Button> buttons;
  RECT textRect{0, 0, 0, 0};
  int pressed = -1;  // the button under a held press
  bool done = false;
  int result = IDOK;
};

// The order matters: the first entry is the default button, which Enter and Space answer and which
// gets the accent edge. The list is never empty, so front() is valid on it.
std::vector<Button> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{IDOK, "OK", {}}, {IDCANCEL, "Cancel", {}}};
    case MB_YESNOCANCEL:
      return {{IDYES, "Yes", {}}, {IDNO, "No", {}}, {IDCANCEL, "Cancel", {}}};
    case MB_YESNO:
      return {{IDYES, "Yes", {}}, {IDNO, "No", {}}};
    default:
      return {{IDOK, "OK", {}}};
  }
}

// Keeps the bits that select the icon; zero means no icon, and then Layout reserves no room for
// one.
UINT IconOf(UINT type) { return type & 0xF0u; }

// What Escape answers: Cancel where there is one, OK where it is alone;
// a box of Yes and No cannot be escaped.
int EscapeAnswer(const Box& b) {
  for (const Button& button : b.buttons) {
    if (button.id == IDCANCEL) return IDCANCEL;
  }
  return b.buttons.size() == 1 ? IDOK : 0;
}

// The client size the box needs, and where its parts go.
SIZE Layout(Box& b) {
  // A memory DC allows measuring before the window exists, since the window's size depends on the
  // result.
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  RECT text{0, 0, kMaxTextWidth, 0};
  DrawTextA(dc, b.text.c_str(), static_cast<int>(b.text.size()), &text,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  DeleteDC(dc);
  // With an icon the text starts at 12 + 32 + 12 = 56, without one at 12.
  int left = kMargin + (IconOf(b.type) ? kIconSize + kMargin : 0);
  int textHeight = std::max<int>(text.bottom, IconOf(b.type) ? kIconSize : 0);
  // There is one gap fewer than there are buttons: three take 3 * 83 - 8 = 241.
  int buttonsWidth = static_cast<int>(b.buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
  // The wider of the text row and the button row decides. An icon, text of 100 by 13 and a lone OK
  // give max(168, 99) = 168 wide and 12 + 32 + 12 + 45 = 101 high.
  int width = std::max(left + text.right + kMargin, buttonsWidth + 2 * kMargin);
  int height = kMargin + textHeight + kMargin + kStripHeight;
  // Centres text that is shorter than the icon: 13 high beside 32 starts at 12 + 9 = 21. Taller
  // text starts at the margin.
  int textTop = kMargin + (textHeight - text.bottom) / 2;
  b.textRect = RECT{left, textTop, left + text.right, textTop + text.bottom};
  // The buttons are aligned to the right margin and placed left to right in list order.
  int x = width - kMargin - buttonsWidth;
  int y = height - kStripHeight + (kStripHeight - kButtonHeight) / 2;
  for (Button& button : b.buttons) {
    button.rect = RECT{x, y, x + kButtonWidth, y + kButtonHeight};
    x += kButtonWidth + kButtonGap;
  }
  return SIZE{width, height};
}

// FillRect leaves out the right and bottom edges, so this paints one row of pixels, and nothing
// when left equals right.
void FillSpan(HDC dc, int left, int top, int right, HBRUSH brush) {
  RECT r{left, top, right, top + 1};
  FillRect(dc, &r, brush);
}

// The icons, drawn as rows of spans: a yellow triangle with "!", a red
// disc with a cross, a blue disc with "?" or "i".
void DrawIcon(HDC dc, UINT icon, int x, int y) {
  if (icon == MB_ICONEXCLAMATION) {
    HBRUSH yellow = CreateSolidBrush(RGB(255, 200, 0));
    for (int row = 2; row < kIconSize - 2; ++row) {
      // Widens the triangle linearly going down: half is 0 on row 2 (2 pixels wide) and 27 * 15 /
      // 28 = 14 on row 29 (30 pixels wide).
      int half = (row - 2) * (kIconSize / 2 - 1) / (kIconSize - 4);
      FillSpan(dc, x + kIconSize / 2 - half - 1, y + row, x + kIconSize / 2 + half + 1, yellow);
    }
    DeleteObject(yellow);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    RECT bar{x + 15, y + 10, x + 17, y + 21};
    RECT dot{x + 15, y + 23, x + 17, y + 25};
    FillRect(dc, &bar, black);
    FillRect(dc, &dot, black);
    DeleteObject(black);
    return;
  }
  COLORREF disc = icon == MB_ICONHAND ? RGB(220, 40, 40) : RGB(30, 110, 200);
  HBRUSH fill = CreateSolidBrush(disc);
  int c = kIconSize / 2;
  for (int row = 0; row < kIconSize; ++row) {
    int dy = row - c;
    // Grows half to the largest whole number still inside a circle of radius 15. For dy = 9 that
    // is 12, as 144 + 81 = 225; on row 0 it stays 0 and the span is empty.
    int half = 0;
    while ((half + 1) * (half + 1) + dy * dy <= (c - 1) * (c - 1)) ++half;
    FillSpan(dc, x + c - half, y + row, x + c + half, fill);
  }
  DeleteObject(fill);
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  if (icon == MB_ICONHAND) {
    // Two diagonals of overlapping 2 by 2 squares, mirrored vertically, make the cross.
    for (int i = -7; i <= 7; ++i) {
      RECT a{x + c + i - 1, y + c + i - 1, x + c + i + 1, y + c + i + 1};
      RECT b{x + c + i - 1, y + c - i - 1, x + c + i + 1, y + c - i + 1};
      FillRect(dc, &a, white);
      FillRect(dc, &b, white);
    }
  } else {
    RECT stem{x + c - 1, y + c - 3, x + c + 1, y + c + 8};
    RECT dot{x + c - 1, y + c - 8, x + c + 1, y + c - 6};
    FillRect(dc, &stem, white);
    FillRect(dc, &dot, white);
    if (icon == MB_ICONQUESTION) {
      RECT top{x + c - 4, y + c - 9, x + c + 4, y + c - 7};
      FillRect(dc, &top, white);
    }
  }
  DeleteObject(white);
}

void Paint(HWND hwnd, const Box& b) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH white = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  FillRect(dc, &client, white);
  DeleteObject(white);
  RECT strip{0, client.bottom - kStripHeight, client.right, client.bottom};
  // Also the face of buttons that are not pressed, so it is deleted only after the button loop.
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  FillRect(dc, &strip, face);
  if (UINT icon = IconOf(b.type)) DrawIcon(dc, icon, kMargin, kMargin);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  RECT text = b.textRect;
  // The font and the wrapping flags must match those in Layout, or the lines could break
  // differently and no longer fit textRect.
  DrawTextA(dc, b.text.c_str(), static_cast<int>(b.text.size()), &text, DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  HBRUSH edge = CreateSolidBrush(RGB(173, 173, 173));
  HBRUSH defaultEdge = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
  HBRUSH pressedFace = CreateSolidBrush(RGB(204, 228, 247));
  for (std::size_t i = 0; i < b.buttons.size(); ++i) {
    const Button& button = b.buttons[i];
    RECT r = button.rect;
    // The pressed look lasts until the button is released, even if the pointer moves off, because
    // only press and release change b.pressed.
    FillRect(dc, &r, static_cast<int>(i) == b.pressed ? pressedFace : face);
    // The first button is the default one: it carries the accent edge.
    FrameRect(dc, &r, i == 0 ? defaultEdge : edge);
    DrawTextA(dc, button.label, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  DeleteObject(pressedFace);
  DeleteObject(defaultEdge);
  DeleteObject(edge);
  DeleteObject(face);
  EndPaint(hwnd, &ps);
}

// Returns an index into buttons, or -1 for a point in a gap or elsewhere.
int ButtonAt(const Box& b, POINT client) {
  for (std::size_t i = 0; i < b.buttons.size(); ++i) {
    if (PtInRect(&b.buttons[i].rect, client)) return static_cast<int>(i);
  }
  return -1;
}

// A result of 0 means there is no answer, so the box stays open. The window is not destroyed here;
// RunMessageBox does that once its loop sees done.
void Answer(HWND hwnd, Box& b, int result) {
  if (result == 0) return;
  b.result = result;
  b.done = true;
  PostMessageA(hwnd, WM_NULL, 0, 0);  // wakes the box's loop
}

}  // namespace

LRESULT MessageBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Holding the shared pointer keeps the Box alive for the whole call, even if the window goes
  // away during it.
  std::shared_ptr<Box> b = ControlStateOf<Box>(hwnd);
  if (!b) return DefWindowProcA(hwnd, message, wParam, lParam);
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_ERASEBKGND:
      // Reports the background as handled; Paint fills the whole client area itself.
      return TRUE;
    case WM_PAINT:
      Paint(hwnd, *b);
      return 0;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click and has to count as a press too.
    case WM_LBUTTONDBLCLK:
      b->pressed = ButtonAt(*b, p);
      // Capture brings the release here even when it happens outside the window, so pressed is
      // always cleared.
      if (b->pressed >= 0) SetCapture(hwnd);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_LBUTTONUP: {
      // Saved before the reset, because the comparison below still needs to know which button was
      // pressed.
      int pressed = b->pressed;
      b->pressed = -1;
      if (GetCapture() == hwnd) ReleaseCapture();
      InvalidateRect(hwnd, nullptr, FALSE);
      // A button answers when the press and the release are both on it.
      if (pressed >= 0 && ButtonAt(*b, p) == pressed) Answer(hwnd, *b, b->buttons[static_cast<std::size_t>(pressed)].id);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_SPACE) Answer(hwnd, *b, b->buttons.front().id);
      if (wParam == VK_ESCAPE) Answer(hwnd, *b, EscapeAnswer(*b));
      return 0;
    case WM_CLOSE:
      // Closing acts like Escape, so a Yes/No box ignores it.
      Answer(hwnd, *b, EscapeAnswer(*b));
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

int RunMessageBox(HWND owner, const MessageBoxRecord& record) {
  WindowSystem& ws = WindowSystem::Instance();
  auto box = std::make_shared<Box>();
  box->text = record.text;
  box->type = record.type;
  box->buttons = ButtonsOf(record.type);
  // Returned as it is if the window disappears before anything answers.
  box->result = record.result;
  SIZE client = Layout(*box);
  // Layout gives the client size; the frame and caption are added on each side to get the window
  // size. The styles must match those passed at creation.
  RECT in = WindowSystem::NonClientInsets(WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME);
  int w = client.cx + in.left + in.right;
  int h = client.cy + in.top + in.bottom;
  POINT at = CentredOver(owner, w, h);
  HWND hwnd = CreateWindowInternal(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, "#32770Box", record.caption.c_str(),
                                   WS_POPUP | WS_CAPTION | WS_VISIBLE, at.x, at.y, w, h, nullptr, nullptr, nullptr, nullptr,
                                   [&](Window& window) { window.control = box; });
  if (!hwnd) return 0;
  // Keeps the window that had the focus, to give it back at the end.
  HWND focus = SetFocus(hwnd);
  // The first callback ends the loop on an answer or when the window is gone. The second lets a
  // responder answer, and returns false only when none is set.
  RunModalLoop([&] { return box->done || !IsWindow(hwnd); }, [&] {
    std::function<int(const MessageBoxRecord&)> responder;
    {
      Lock lock(ws.treeLock);
      // Copied under the lock and called after its release, so the responder does not run with the
      // tree lock held by this block.
      responder = ws.messageBoxResponder;
    }
    if (!responder) return false;
    int answer = responder(record);
    // Any other value closes the box, including 0, which Answer would ignore.
    if (answer != WindowSystem::kMessageBoxKeepOpen) {
      box->result = answer;
      box->done = true;
    }
    return true;
  });
  int result = box->result;
  // The loop may have ended because the window was already destroyed. The earlier focus window may
  // also have gone meanwhile, hence the second check.
  if (IsWindow(hwnd)) DestroyWindow(hwnd);
  if (IsWindow(focus)) SetFocus(focus);
  return result;
}

}  // namespace platform
