// The tooltip control ("tooltips_class32"): a small popup owned by a window,
// with tools (an area of a window and a text). The owner relays its pointer
// messages; when the pointer rests on a tool for the initial delay the tip
// shows the tool's text below the pointer, and it goes away after the
// auto-pop delay, on a button press, when the pointer leaves the tool, or on
// TTM_POP. A tip is never shown with an empty text. While shown, the window's
// text is the text it shows, drawn in the shell's GUI font: broken at its
// line breaks, and with a maximum tip width (TTM_SETMAXTIPWIDTH) also between
// words; a word longer than a line keeps its line, and the tip grows wider.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/api/CommCtrl.h"
#include "platform/api/WinGdi.h"
#include "platform/api/WinUser.h"
#include "platform/headless/gdi/GdiHandles.h"
#include "platform/headless/gdi/DeviceContext.h"
#include "platform/headless/ui/Window.h"
#include "platform/headless/ui/WindowSystem.h"

namespace platform {
namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kAutoPopTimer = 2;
constexpr UINT_PTR kLeaveTimer = 3;
constexpr UINT kLeaveCheck = 100;
// From the tip's outer edge to its text, border included.
constexpr int kPadding = 4;
// Without a maximum width a tip is as wide as its longest line.
constexpr int kUnlimitedWidth = 1 << 20;

struct Tool {
  HWND hwnd;
  UINT_PTR id;
  bool wholeClient;
  RECT rect;
  std::string text;
};

struct ToolTip {
  std::vector<Tool> tools;
  bool active = true;
  int maxWidth = -1;
  int initialDelay = 500;
  int autoPopDelay = 5000;
  int reshowDelay = 100;
  // The tool under the pointer at the last relayed move, if any.
  bool inTool = false;
  HWND toolWnd = nullptr;
  UINT_PTR toolId = 0;
  bool armed = false;
  bool shown = false;
};

HFONT TipFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

UINT TipFormat(const ToolTip& t) {
  // Lines break at spaces only; a longer word keeps its line.
  const UINT breaks = t.maxWidth > 0 ? DT_WORDBREAK : 0;
  return DT_NOPREFIX | DT_EXPANDTABS | breaks;
}

// The room the text has inside the padding.
int TextWidth(const ToolTip& t) { return t.maxWidth > 0 ? std::max(t.maxWidth - 2 * kPadding, 1) : kUnlimitedWidth; }

SIZE TipSize(const ToolTip& t, const std::string& text) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return SIZE{2 * kPadding, 2 * kPadding};
  SelectObject(dc, TipFont());
  RECT r{0, 0, TextWidth(t), 0};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, TipFormat(t) | DT_CALCRECT);
  DeleteDC(dc);
  return SIZE{r.right - r.left + 2 * kPadding, r.bottom - r.top + 2 * kPadding};
}

Tool* FindTool(ToolTip& t, HWND hwnd, UINT_PTR id) {
  for (Tool& tool : t.tools) {
    if (tool.hwnd == hwnd && tool.id == id) return &tool;
  }
  return nullptr;
}

const Tool* ToolAt(ToolTip& t, HWND hwnd, POINT p) {
  RECT client;
  if (!GetClientRect(hwnd, &client)) return nullptr;
  for (const Tool& tool : t.tools) {
    if (tool.hwnd != hwnd) continue;
    const RECT& area = tool.wholeClient ? client : tool.rect;
    if (PtInRect(&area, p)) return &tool;
  }
  return nullptr;
}

// The window a tool belongs to: the id itself for a whole-window tool.
Tool ToolFromInfo(const TOOLINFOA& info) {
  bool byHandle = (info.uFlags & TTF_IDISHWND) != 0;
  HWND hwnd = byHandle ? reinterpret_cast<HWND>(info.uId) : info.hwnd;
  return Tool{hwnd, info.uId, byHandle, info.rect, info.lpszText ? info.lpszText : ""};
}

void Arm(HWND tip, ToolTip& t, UINT delay) {
  t.armed = true;
  SetTimer(tip, kShowTimer, std::max<UINT>(delay, 1), nullptr);
  SetTimer(tip, kLeaveTimer, kLeaveCheck, nullptr);
}

void Hide(HWND tip, ToolTip& t) {
  t.armed = false;
  KillTimer(tip, kShowTimer);
  KillTimer(tip, kAutoPopTimer);
  if (!t.shown) return;
  t.shown = false;
  SetWindowTextA(tip, "");
  SetWindowPos(tip, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
}

void Show(HWND tip, ToolTip& t) {
  const Tool* tool = t.inTool ? FindTool(t, t.toolWnd, t.toolId) : nullptr;
  if (!tool || tool->text.empty() || !t.active) return;
  std::string text = tool->text;
  SetWindowTextA(tip, text.c_str());
  SIZE size = TipSize(t, text);
  POINT at;
  GetCursorPos(&at);
  at.y += 20;  // below the pointer's arrow
  int sw = GetSystemMetrics(SM_CXSCREEN);
  int sh = GetSystemMetrics(SM_CYSCREEN);
  at.x = std::max(0, std::min(at.x, sw - size.cx));
  at.y = std::max(0, std::min(at.y, sh - size.cy));
  SetWindowPos(tip, HwndTop(), at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(tip, nullptr, TRUE);
  t.shown = true;
  t.armed = false;
  KillTimer(tip, kShowTimer);
  SetTimer(tip, kAutoPopTimer, static_cast<UINT>(std::max(t.autoPopDelay, 1)), nullptr);
  SetTimer(tip, kLeaveTimer, kLeaveCheck, nullptr);
}

void Relay(HWND tip, ToolTip& t, const MSG* msg) {
  if (!msg || !t.active) return;
  switch (msg->message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      // A click ends the tip; it comes back only once the pointer rests again.
      Hide(tip, t);
      return;
    case WM_MOUSEMOVE:
      break;
    default:
      return;
  }
  POINT p{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
  const Tool* tool = ToolAt(t, msg->hwnd, p);
  bool sameTool = tool && t.inTool && tool->hwnd == t.toolWnd && tool->id == t.toolId;
  if (sameTool) {
    if (!t.shown && !t.armed) Arm(tip, t, static_cast<UINT>(t.initialDelay));
    return;
  }
  bool wasShown = t.shown;
  Hide(tip, t);
  t.inTool = tool != nullptr;
  t.toolWnd = tool ? tool->hwnd : nullptr;
  t.toolId = tool ? tool->id : 0;
  if (tool) Arm(tip, t, static_cast<UINT>(wasShown ? t.reshowDelay : t.initialDelay));
}

void OnTimer(HWND tip, ToolTip& t, UINT_PTR id) {
  switch (id) {
    case kShowTimer:
      KillTimer(tip, kShowTimer);
      t.armed = false;
      Show(tip, t);
      return;
    case kAutoPopTimer:
      Hide(tip, t);
      return;
    case kLeaveTimer: {
      // Only moves inside the owner are relayed; leaving it is noticed here.
      POINT p;
      GetCursorPos(&p);
      bool still = false;
      if (t.inTool && IsWindow(t.toolWnd) && WindowFromPoint(p) == t.toolWnd) {
        ScreenToClient(t.toolWnd, &p);
        const Tool* tool = ToolAt(t, t.toolWnd, p);
        still = tool && tool->id == t.toolId;
      }
      if (!still) {
        Hide(tip, t);
        t.inTool = false;
        t.toolWnd = nullptr;
      }
      if (!t.shown && !t.armed) KillTimer(tip, kLeaveTimer);
      return;
    }
    default:
      return;
  }
}

void SetDelay(ToolTip& t, DWORD kind, int ms) {
  switch (kind) {
    case TTDT_INITIAL:
      t.initialDelay = ms;
      break;
    case TTDT_AUTOPOP:
      t.autoPopDelay = ms;
      break;
    case TTDT_RESHOW:
      t.reshowDelay = ms;
      break;
    default:
      // Automatic: everything from one value, in the system's proportions.
      if (ms < 0) ms = static_cast<int>(GetDoubleClickTime());
      t.initialDelay = ms;
      t.autoPopDelay = ms * 10;
      t.reshowDelay = ms / 5;
      break;
  }
}

int GetDelay(const ToolTip& t, DWORD kind) {
  switch (kind) {
    case TTDT_AUTOPOP:
      return t.autoPopDelay;
    case TTDT_RESHOW:
      return t.reshowDelay;
    default:
      return t.initialDelay;
  }
}

void Paint(HWND tip, const ToolTip& t) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(tip, &ps);
  RECT client;
  GetClientRect(tip, &client);
  if (DeviceContext* context = DcFromHandle(dc)) context->FillSolidRect(&client, GetSysColor(COLOR_INFOBK));
  std::string text(static_cast<std::size_t>(std::max(GetWindowTextLengthA(tip), 0)) + 1, '\0');
  text.resize(static_cast<std::size_t>(std::max(GetWindowTextA(tip, &text[0], static_cast<int>(text.size())), 0)));
  HGDIOBJ previous = SelectObject(dc, TipFont());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  // The client area starts inside the border; the padding is counted from
  // the outer edge.
  const RECT in = WindowSystem::NonClientInsets(static_cast<DWORD>(GetWindowLongPtrA(tip, GWL_STYLE)),
                                                static_cast<DWORD>(GetWindowLongPtrA(tip, GWL_EXSTYLE)));
  RECT r{kPadding - in.left, kPadding - in.top, kPadding - in.left + TextWidth(t), client.bottom - (kPadding - in.bottom)};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, TipFormat(t));
  SelectObject(dc, previous);
  EndPaint(tip, &ps);
}

}  // namespace

LRESULT ToolTipWindowProc(HWND tip, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto state = std::make_shared<ToolTip>();
    // The defaults follow the double-click time, as the system's do.
    SetDelay(*state, TTDT_AUTOMATIC, -1);
    WindowSystem& ws = WindowSystem::Instance();
    std::lock_guard<std::recursive_mutex> lock(ws.treeLock);
    if (Window* w = ws.Lookup(tip)) w->control = state;
    return TRUE;
  }
  std::shared_ptr<ToolTip> t = ControlStateOf<ToolTip>(tip);
  if (!t) return DefWindowProcA(tip, message, wParam, lParam);
  auto* info = reinterpret_cast<TOOLINFOA*>(lParam);
  auto validInfo = [&] { return info && info->cbSize >= offsetof(TOOLINFOA, lpReserved); };
  switch (message) {
    case TTM_ADDTOOLA: {
      if (!validInfo()) return FALSE;
      Tool tool = ToolFromInfo(*info);
      if (!IsWindow(tool.hwnd)) return FALSE;
      if (Tool* existing = FindTool(*t, tool.hwnd, tool.id)) {
        *existing = tool;
      } else {
        t->tools.push_back(tool);
      }
      return TRUE;
    }
    case TTM_DELTOOLA: {
      if (!validInfo()) return 0;
      Tool key = ToolFromInfo(*info);
      if (t->inTool && t->toolWnd == key.hwnd && t->toolId == key.id) {
        Hide(tip, *t);
        t->inTool = false;
      }
      t->tools.erase(std::remove_if(t->tools.begin(), t->tools.end(),
                                    [&](const Tool& x) { return x.hwnd == key.hwnd && x.id == key.id; }),
                     t->tools.end());
      return 0;
    }
    case TTM_UPDATETIPTEXTA: {
      if (!validInfo()) return 0;
      Tool key = ToolFromInfo(*info);
      Tool* tool = FindTool(*t, key.hwnd, key.id);
      if (!tool) return 0;
      tool->text = key.text;
      // A shown tip takes the new text at once; an empty text hides it.
      if (!t->shown || t->toolWnd != tool->hwnd || t->toolId != tool->id) return 0;
      if (tool->text.empty()) {
        Hide(tip, *t);
      } else {
        Show(tip, *t);
      }
      return 0;
    }
    case TTM_GETTEXTA: {
      // wParam: the size of the caller's buffer.
      if (!validInfo() || !info->lpszText) return 0;
      Tool key = ToolFromInfo(*info);
      const Tool* tool = FindTool(*t, key.hwnd, key.id);
      std::string text = tool ? tool->text : std::string();
      std::size_t room = wParam ? static_cast<std::size_t>(wParam) : 80;
      std::size_t n = std::min(text.size(), room - 1);
      text.copy(info->lpszText, n);
      info->lpszText[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(t->tools.size());
    case TTM_ACTIVATE:
      t->active = wParam != 0;
      if (!t->active) Hide(tip, *t);
      return 0;
    case TTM_SETMAXTIPWIDTH: {
      int old = t->maxWidth;
      t->maxWidth = static_cast<int>(lParam);
      return old;
    }
    case TTM_GETMAXTIPWIDTH:
      return t->maxWidth;
    case TTM_SETDELAYTIME:
      SetDelay(*t, static_cast<DWORD>(wParam), static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))));
      return 0;
    case TTM_GETDELAYTIME:
      return GetDelay(*t, static_cast<DWORD>(wParam));
    case TTM_RELAYEVENT:
      Relay(tip, *t, reinterpret_cast<const MSG*>(lParam));
      return 0;
    case TTM_POP:
      Hide(tip, *t);
      return 0;
    case WM_TIMER:
      OnTimer(tip, *t, wParam);
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
      Paint(tip, *t);
      return 0;
    default:
      return DefWindowProcA(tip, message, wParam, lParam);
  }
}

}  // namespace platform
