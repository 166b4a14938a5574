#include "platform/ui/CToolTipCtrl.h"

#include <algorithm>

#include "platform/gdi/CDC.h"
#include "platform/ui/CPaintDC.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/WinApi.h"
#include "platform/ui/WindowSystem.h"

namespace platform {
namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kAutoPopTimer = 2;
constexpr UINT_PTR kLeaveTimer = 3;
constexpr UINT kLeaveCheck = 100;
constexpr int kCharWidth = 6;  // the shell font's average character, as dialogs measure it
constexpr int kLineHeight = 13;
constexpr int kPadding = 4;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (c == '\n' || c == '\r') {
      lines.push_back(line);
      line.clear();
      continue;
    }
    line += c;
  }
  lines.push_back(line);
  return lines;
}

}  // namespace

CToolTipCtrl::CToolTipCtrl() {
  // The defaults follow the double-click time, as the system's do.
  int dbl = static_cast<int>(GetDoubleClickTime());
  initialDelay_ = dbl;
  autoPopDelay_ = dbl * 10;
  reshowDelay_ = dbl / 5;
}

CToolTipCtrl::~CToolTipCtrl() {
  if (m_hWnd) DestroyWindow();
}

BOOL CToolTipCtrl::Create(CWnd* owner, DWORD style) {
  if (!owner || !owner->m_hWnd) return FALSE;
  controlStyle_ = style;
  RECT r{0, 0, 0, 0};
  // A popup above everything that the pointer passes through, like the
  // system's tips; owned by, not contained in, its window.
  return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, "tooltips_class32", "",
                  WS_POPUP | WS_BORDER, r, nullptr, 0);
}

CToolTipCtrl::Tool* CToolTipCtrl::FindTool(HWND hwnd, UINT_PTR id) {
  for (Tool& t : tools_) {
    if (t.hwnd == hwnd && t.id == id) return &t;
  }
  return nullptr;
}

const CToolTipCtrl::Tool* CToolTipCtrl::FindTool(HWND hwnd, UINT_PTR id) const {
  for (const Tool& t : tools_) {
    if (t.hwnd == hwnd && t.id == id) return &t;
  }
  return nullptr;
}

const CToolTipCtrl::Tool* CToolTipCtrl::ToolAt(HWND hwnd, POINT p) const {
  CWnd* w = CWnd::FromHandle(hwnd);
  if (!w) return nullptr;
  RECT client;
  w->GetClientRect(&client);
  for (const Tool& t : tools_) {
    if (t.hwnd != hwnd) continue;
    const RECT& area = t.wholeClient ? client : t.rect;
    if (PtInRect(&area, p)) return &t;
  }
  return nullptr;
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, const char* text, const RECT* rect, UINT_PTR toolId) {
  if (!m_hWnd || !wnd || !wnd->m_hWnd) return FALSE;
  Tool tool{wnd->m_hWnd, toolId, rect == nullptr, rect ? *rect : RECT{0, 0, 0, 0}, text ? text : ""};
  if (Tool* existing = FindTool(wnd->m_hWnd, toolId)) {
    *existing = tool;
  } else {
    tools_.push_back(tool);
  }
  return TRUE;
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR toolId) {
  if (!wnd) return;
  HWND hwnd = wnd->m_hWnd;
  if (inTool_ && toolWnd_ == hwnd && toolId_ == toolId) {
    Hide();
    inTool_ = false;
  }
  tools_.erase(std::remove_if(tools_.begin(), tools_.end(),
                              [&](const Tool& t) { return t.hwnd == hwnd && t.id == toolId; }),
               tools_.end());
}

void CToolTipCtrl::UpdateTipText(const char* text, CWnd* wnd, UINT_PTR toolId) {
  if (!wnd) return;
  Tool* tool = FindTool(wnd->m_hWnd, toolId);
  if (!tool) return;
  tool->text = text ? text : "";
  if (!shown_ || toolWnd_ != tool->hwnd || toolId_ != tool->id) return;
  if (tool->text.empty()) {
    Hide();
    return;
  }
  Show();
}

std::string CToolTipCtrl::GetText(CWnd* wnd, UINT_PTR toolId) const {
  if (!wnd) return std::string();
  const Tool* tool = FindTool(wnd->m_hWnd, toolId);
  return tool ? tool->text : std::string();
}

void CToolTipCtrl::Activate(BOOL activate) {
  active_ = activate != FALSE;
  if (!active_) Hide();
}

int CToolTipCtrl::SetMaxTipWidth(int width) {
  int old = maxWidth_;
  maxWidth_ = width;
  return old;
}

void CToolTipCtrl::SetDelayTime(DWORD kind, int ms) {
  switch (kind) {
    case TTDT_INITIAL:
      initialDelay_ = ms;
      break;
    case TTDT_AUTOPOP:
      autoPopDelay_ = ms;
      break;
    case TTDT_RESHOW:
      reshowDelay_ = ms;
      break;
    default:
      // Automatic: everything from one value, in the system's proportions.
      if (ms < 0) ms = static_cast<int>(GetDoubleClickTime());
      initialDelay_ = ms;
      autoPopDelay_ = ms * 10;
      reshowDelay_ = ms / 5;
      break;
  }
}

int CToolTipCtrl::GetDelayTime(DWORD kind) const {
  switch (kind) {
    case TTDT_AUTOPOP:
      return autoPopDelay_;
    case TTDT_RESHOW:
      return reshowDelay_;
    default:
      return initialDelay_;
  }
}

void CToolTipCtrl::Arm(UINT delay) {
  armed_ = true;
  SetTimer(kShowTimer, std::max<UINT>(delay, 1));
  SetTimer(kLeaveTimer, kLeaveCheck);
}

void CToolTipCtrl::RelayEvent(const MSG* msg) {
  if (!msg || !m_hWnd || !active_) return;
  switch (msg->message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      // A click ends the tip; it comes back only once the pointer rests again.
      Hide();
      return;
    case WM_MOUSEMOVE:
      break;
    default:
      return;
  }
  POINT p{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
  const Tool* tool = ToolAt(msg->hwnd, p);
  bool sameTool = tool && inTool_ && tool->hwnd == toolWnd_ && tool->id == toolId_;
  if (sameTool) {
    if (!shown_ && !armed_) Arm(static_cast<UINT>(initialDelay_));
    return;
  }
  bool wasShown = shown_;
  Hide();
  inTool_ = tool != nullptr;
  toolWnd_ = tool ? tool->hwnd : nullptr;
  toolId_ = tool ? tool->id : 0;
  if (tool) Arm(static_cast<UINT>(wasShown ? reshowDelay_ : initialDelay_));
}

void CToolTipCtrl::Pop() { Hide(); }

SIZE CToolTipCtrl::TipSize(const std::string& text) const {
  int widest = 0;
  int rows = 0;
  int limit = maxWidth_ > 0 ? std::max(maxWidth_ - 2 * kPadding, kCharWidth) : 0;
  for (const std::string& line : Lines(text)) {
    int w = static_cast<int>(line.size()) * kCharWidth;
    // Lines longer than the maximum width wrap onto further rows.
    int wraps = limit > 0 && w > limit ? (w + limit - 1) / limit : 1;
    if (limit > 0) w = std::min(w, limit);
    widest = std::max(widest, w);
    rows += wraps;
  }
  return SIZE{widest + 2 * kPadding, rows * kLineHeight + 2 * kPadding};
}

void CToolTipCtrl::Show() {
  const Tool* tool = inTool_ ? FindTool(toolWnd_, toolId_) : nullptr;
  if (!tool || tool->text.empty() || !active_) return;
  shownText_ = tool->text;
  SIZE size = TipSize(shownText_);
  POINT at;
  GetCursorPos(&at);
  at.y += 20;  // below the pointer's arrow
  int sw = GetSystemMetrics(SM_CXSCREEN);
  int sh = GetSystemMetrics(SM_CYSCREEN);
  at.x = std::max(0, std::min(at.x, sw - size.cx));
  at.y = std::max(0, std::min(at.y, sh - size.cy));
  SetWindowPos(HwndTop(), at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Invalidate();
  shown_ = true;
  armed_ = false;
  KillTimer(kShowTimer);
  SetTimer(kAutoPopTimer, static_cast<UINT>(std::max(autoPopDelay_, 1)));
  SetTimer(kLeaveTimer, kLeaveCheck);
}

void CToolTipCtrl::Hide() {
  armed_ = false;
  if (!m_hWnd) return;
  KillTimer(kShowTimer);
  KillTimer(kAutoPopTimer);
  if (!shown_) return;
  shown_ = false;
  shownText_.clear();
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
}

void CToolTipCtrl::OnTimer(UINT_PTR id) {
  switch (id) {
    case kShowTimer:
      KillTimer(kShowTimer);
      armed_ = false;
      Show();
      return;
    case kAutoPopTimer:
      Hide();
      return;
    case kLeaveTimer: {
      // Only moves inside the owner are relayed; leaving it is noticed here.
      POINT p;
      GetCursorPos(&p);
      CWnd* w = CWnd::FromHandle(toolWnd_);
      bool still = false;
      if (w && inTool_ && WindowFromPoint(p) == toolWnd_) {
        w->ScreenToClient(&p);
        const Tool* tool = ToolAt(toolWnd_, p);
        still = tool && tool->id == toolId_;
      }
      if (!still) {
        Hide();
        inTool_ = false;
        toolWnd_ = nullptr;
      }
      if (!shown_ && !armed_) KillTimer(kLeaveTimer);
      return;
    }
    default:
      CWnd::OnTimer(id);
  }
}

BOOL CToolTipCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CToolTipCtrl::OnPaint() {
  CPaintDC dc(this);
  RECT client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_INFOBK));
}

}  // namespace platform
