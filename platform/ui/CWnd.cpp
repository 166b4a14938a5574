#include "platform/ui/CWnd.h"

#include <algorithm>

#include "platform/base/Clock.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/headless/gdi/DeviceContext.h"
#include "platform/headless/gdi/GdiHandles.h"
#include "platform/api/RectOps.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WinApi.h"
#include "platform/ui/WindowSystem.h"

namespace platform {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Structural changes repaint the screen, so they take both locks in order.
struct StructureLock {
  explicit StructureLock(WindowSystem& ws) : screen(ws.screenLock), tree(ws.treeLock) {}
  Lock screen;
  Lock tree;
};

POINT PointFromLParam(LPARAM lp) { return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

std::vector<CWnd*>& SiblingList(WindowSystem& ws, CWnd* parent) {
  return parent ? parent->state_.children : ws.topLevels;
}

void Unlink(WindowSystem& ws, CWnd* w) {
  std::vector<CWnd*>& list = SiblingList(ws, w->state_.parent);
  list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

// New windows go on top of their siblings; topmost top-level windows stay
// above the others.
void LinkOnTop(WindowSystem& ws, CWnd* w) {
  std::vector<CWnd*>& list = SiblingList(ws, w->state_.parent);
  auto at = list.begin();
  if (!w->state_.parent && !(w->state_.exStyle & WS_EX_TOPMOST)) {
    while (at != list.end() && ((*at)->state_.exStyle & WS_EX_TOPMOST)) ++at;
  }
  list.insert(at, w);
}

bool InSubtree(const CWnd* root, const CWnd* w) {
  for (; w; w = w->state_.parent) {
    if (w == root) return true;
  }
  return false;
}

Region VisibleShape(WindowSystem& ws, const CWnd* w) {
  return ws.VisibleChain(w) ? ws.Shape(w) : Region();
}

}  // namespace

CWnd::CWnd() = default;

CWnd::~CWnd() {
  if (m_hWnd) DestroyWindow();
  if (!m_hWnd) return;
  // Deleted on a thread that may not destroy it (or while it is being
  // destroyed): the window cannot outlive its object, so it is taken out of
  // the tree without messages rather than left dangling.
  WindowSystem& ws = WindowSystem::Instance();
  Region uncovered;
  {
    StructureLock lock(ws);
    uncovered = VisibleShape(ws, this);
    Unlink(ws, this);
    for (CWnd* c : state_.children) c->state_.parent = nullptr;
    if (ws.capture == this) ws.capture = nullptr;
    if (ws.focus == this) ws.focus = nullptr;
    if (state_.queue) state_.queue->KillTimers(m_hWnd);
    ws.RemoveWindow(m_hWnd);
    m_hWnd = nullptr;
  }
  ws.Expose(uncovered);
}

CWnd* CWnd::FromHandle(HWND hwnd) { return WindowSystem::Instance().Lookup(hwnd); }

// ---- creation and destruction ------------------------------------------------

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id) {
  if (m_hWnd) return FALSE;
  WindowSystem& ws = WindowSystem::Instance();
  const WindowClassInfo* cls = ws.FindClass(className ? className : "Window");
  if (!cls) return FALSE;
  if ((style & WS_CHILD) && (!parent || !parent->m_hWnd)) return FALSE;
  {
    StructureLock lock(ws);
    state_ = State{};
    state_.parent = (style & WS_CHILD) ? parent : nullptr;
    state_.className = className ? className : "Window";
    state_.text = windowName ? windowName : "";
    state_.classStyle = cls->style;
    state_.hasBackground = cls->hasBackground;
    state_.background = cls->background;
    state_.classCursor = cls->cursor;
    // The window becomes visible only once it is fully created.
    state_.style = style & ~WS_VISIBLE;
    state_.exStyle = exStyle;
    state_.id = id;
    state_.rect = RECT{rect.left, rect.top, std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
    state_.queue = MessageQueue::ForCurrentThread();
    m_hWnd = ws.AddWindow(this);
    LinkOnTop(ws, this);
  }
  if (!SendMessage(WM_NCCREATE)) {
    DestroyWindow();
    return FALSE;
  }
  if (SendMessage(WM_CREATE) == -1) {
    DestroyWindow();
    return FALSE;
  }
  if (!m_hWnd) return FALSE;  // destroyed while being created
  RECT client;
  GetClientRect(&client);
  SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  POINT origin{0, 0};
  ClientToScreen(&origin);
  if (CWnd* p = GetParent()) p->ScreenToClient(&origin);
  SendMessage(WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  if (m_hWnd && (style & WS_VISIBLE)) {
    Region area;
    {
      StructureLock lock(ws);
      state_.style |= WS_VISIBLE;
      area = VisibleShape(ws, this);
    }
    ws.Expose(area);
  }
  return m_hWnd != nullptr;
}

namespace {

void SendDestroy(WindowSystem& ws, HWND hwnd) {
  CWnd* w = ws.Lookup(hwnd);
  if (!w) return;
  w->SendMessage(WM_DESTROY);
  std::vector<HWND> children;
  {
    Lock lock(ws.treeLock);
    for (CWnd* c : w->state_.children) children.push_back(c->m_hWnd);
  }
  for (HWND c : children) SendDestroy(ws, c);
}

}  // namespace

void CWnd::FinishDestroy() {
  WindowSystem& ws = WindowSystem::Instance();
  std::vector<CWnd*> children;
  {
    Lock lock(ws.treeLock);
    children = state_.children;
  }
  for (CWnd* c : children) {
    if (ws.Lookup(c->m_hWnd) == c) c->FinishDestroy();
  }
  HWND hwnd = m_hWnd;
  SendMessage(WM_NCDESTROY);
  if (state_.queue) state_.queue->KillTimers(hwnd);
  {
    StructureLock lock(ws);
    Unlink(ws, this);
    for (CWnd* c : state_.children) c->state_.parent = nullptr;  // destroyed already; defensive
    state_.children.clear();
    state_.update = Region();
    ws.RemoveWindow(hwnd);
    m_hWnd = nullptr;
  }
  PostNcDestroy();
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  WindowSystem& ws = WindowSystem::Instance();
  if (state_.queue && !state_.queue->IsOwnerThread()) return FALSE;
  if (state_.destroying) return FALSE;
  Region uncovered;
  bool releaseCapture = false;
  {
    StructureLock lock(ws);
    state_.destroying = true;
    uncovered = VisibleShape(ws, this);
    state_.style &= ~WS_VISIBLE;
    releaseCapture = ws.capture && InSubtree(this, ws.capture);
    if (ws.focus && InSubtree(this, ws.focus)) ws.focus = nullptr;
  }
  if (releaseCapture) ReleaseCapture();
  ws.Expose(uncovered);
  SendDestroy(ws, m_hWnd);
  FinishDestroy();
  return TRUE;
}

void CWnd::PostNcDestroy() {}

// ---- tree and styles ----------------------------------------------------------

CWnd* CWnd::GetParent() const {
  Lock lock(WindowSystem::Instance().treeLock);
  return state_.parent;
}

CWnd* CWnd::SetParent(CWnd* newParent) {
  if (!m_hWnd || newParent == this || (newParent && !newParent->m_hWnd)) return nullptr;
  WindowSystem& ws = WindowSystem::Instance();
  Region area;
  CWnd* old;
  {
    StructureLock lock(ws);
    if (newParent && InSubtree(this, newParent)) return nullptr;  // a window cannot go under itself
    old = state_.parent;
    area = VisibleShape(ws, this);
    Unlink(ws, this);
    state_.parent = newParent;
    LinkOnTop(ws, this);
    Region now = VisibleShape(ws, this);
    area.CombineRgn(&area, &now, RGN_OR);
  }
  ws.Expose(area);
  return old;
}

CWnd* CWnd::GetTopLevelParent() const {
  Lock lock(WindowSystem::Instance().treeLock);
  const CWnd* w = this;
  while (w->state_.parent) w = w->state_.parent;
  return const_cast<CWnd*>(w);
}

std::vector<CWnd*> CWnd::GetChildren() const {
  Lock lock(WindowSystem::Instance().treeLock);
  return state_.children;
}

CWnd* CWnd::GetDlgItem(int id) const {
  Lock lock(WindowSystem::Instance().treeLock);
  for (CWnd* c : state_.children) {
    if (static_cast<int>(c->state_.id) == id) return c;
  }
  return nullptr;
}

int CWnd::GetDlgCtrlID() const {
  Lock lock(WindowSystem::Instance().treeLock);
  return static_cast<int>(state_.id);
}

BOOL CWnd::IsChild(const CWnd* other) const {
  if (!other || other == this) return FALSE;
  Lock lock(WindowSystem::Instance().treeLock);
  return InSubtree(this, other) ? TRUE : FALSE;
}

DWORD CWnd::GetStyle() const {
  Lock lock(WindowSystem::Instance().treeLock);
  return state_.style;
}

DWORD CWnd::GetExStyle() const {
  Lock lock(WindowSystem::Instance().treeLock);
  return state_.exStyle;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
  if (!m_hWnd) return FALSE;
  const DWORD fixed = WS_VISIBLE | WS_DISABLED;
  Lock lock(WindowSystem::Instance().treeLock);
  DWORD next = (state_.style & ~(remove & ~fixed)) | (add & ~fixed);
  if (next == state_.style) return FALSE;
  state_.style = next;
  return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
  if (!m_hWnd) return FALSE;
  Lock lock(WindowSystem::Instance().treeLock);
  DWORD next = (state_.exStyle & ~remove) | add;
  if (next == state_.exStyle) return FALSE;
  state_.exStyle = next;
  return TRUE;
}

std::string CWnd::GetClassName() const {
  Lock lock(WindowSystem::Instance().treeLock);
  return state_.className;
}

void CWnd::SetWindowText(const char* text) {
  Lock lock(WindowSystem::Instance().treeLock);
  state_.text = text ? text : "";
}

std::string CWnd::GetWindowText() const {
  Lock lock(WindowSystem::Instance().treeLock);
  return state_.text;
}

// ---- geometry ------------------------------------------------------------------

void CWnd::GetWindowRect(RECT* rect) const {
  if (!rect) return;
  WindowSystem& ws = WindowSystem::Instance();
  Lock lock(ws.treeLock);
  *rect = ws.ScreenRect(this);
}

void CWnd::GetClientRect(RECT* rect) const {
  if (!rect) return;
  WindowSystem& ws = WindowSystem::Instance();
  Lock lock(ws.treeLock);
  RECT c = ws.ClientScreenRect(this);
  *rect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
}

void CWnd::ClientToScreen(POINT* p) const {
  if (!p) return;
  WindowSystem& ws = WindowSystem::Instance();
  Lock lock(ws.treeLock);
  POINT o = ws.ClientOrigin(this);
  p->x += o.x;
  p->y += o.y;
}

void CWnd::ClientToScreen(RECT* r) const {
  if (!r) return;
  POINT o{0, 0};
  ClientToScreen(&o);
  OffsetRect(r, o.x, o.y);
}

void CWnd::ScreenToClient(POINT* p) const {
  if (!p) return;
  WindowSystem& ws = WindowSystem::Instance();
  Lock lock(ws.treeLock);
  POINT o = ws.ClientOrigin(this);
  p->x -= o.x;
  p->y -= o.y;
}

void CWnd::ScreenToClient(RECT* r) const {
  if (!r) return;
  POINT o{0, 0};
  ClientToScreen(&o);
  OffsetRect(r, -o.x, -o.y);
}

BOOL CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL CWnd::MoveWindow(const RECT* rect, BOOL repaint) {
  if (!rect) return FALSE;
  return MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  if (!m_hWnd) return FALSE;
  WindowSystem& ws = WindowSystem::Instance();
  Region area;
  bool moved = false;
  bool sized = false;
  {
    StructureLock lock(ws);
    area = VisibleShape(ws, this);
    RECT old = state_.rect;
    RECT next = old;
    if (!(flags & SWP_NOMOVE)) {
      OffsetRect(&next, x - old.left, y - old.top);
    }
    if (!(flags & SWP_NOSIZE)) {
      next.right = next.left + std::max(0, cx);
      next.bottom = next.top + std::max(0, cy);
    }
    moved = next.left != old.left || next.top != old.top;
    sized = (next.right - next.left) != (old.right - old.left) || (next.bottom - next.top) != (old.bottom - old.top);
    state_.rect = next;
    if (!(flags & SWP_NOZORDER)) {
      std::vector<CWnd*>& list = SiblingList(ws, state_.parent);
      CWnd* after = FromHandle(insertAfter);
      Unlink(ws, this);
      if (insertAfter == HwndBottom()) {
        list.push_back(this);
      } else if (after && after != this && std::find(list.begin(), list.end(), after) != list.end()) {
        list.insert(std::find(list.begin(), list.end(), after) + 1, this);
      } else {
        LinkOnTop(ws, this);
      }
    }
    if (flags & SWP_SHOWWINDOW) state_.style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) state_.style &= ~WS_VISIBLE;
    Region now = VisibleShape(ws, this);
    area.CombineRgn(&area, &now, RGN_OR);
  }
  if (!(flags & SWP_NOREDRAW)) ws.Expose(area);
  if (moved) {
    POINT origin{0, 0};
    ClientToScreen(&origin);
    if (CWnd* p = GetParent()) p->ScreenToClient(&origin);
    SendMessage(WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  }
  if (sized && m_hWnd) {
    RECT client;
    GetClientRect(&client);
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  }
  return TRUE;
}

// ---- showing, enabling, regions --------------------------------------------------

BOOL CWnd::ShowWindow(int cmdShow) {
  if (!m_hWnd) return FALSE;
  WindowSystem& ws = WindowSystem::Instance();
  bool show = cmdShow != SW_HIDE;
  bool was = (GetStyle() & WS_VISIBLE) != 0;
  if (show == was) return was ? TRUE : FALSE;
  SendMessage(WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  if (!m_hWnd) return was ? TRUE : FALSE;
  Region area;
  {
    StructureLock lock(ws);
    if (!show) area = VisibleShape(ws, this);
    if (show) {
      state_.style |= WS_VISIBLE;
    } else {
      state_.style &= ~WS_VISIBLE;
    }
    if (show) area = VisibleShape(ws, this);
  }
  ws.Expose(area);
  return was ? TRUE : FALSE;
}

BOOL CWnd::IsWindowVisible() const {
  if (!m_hWnd) return FALSE;
  WindowSystem& ws = WindowSystem::Instance();
  Lock lock(ws.treeLock);
  return ws.VisibleChain(this) ? TRUE : FALSE;
}

BOOL CWnd::EnableWindow(BOOL enable) {
  if (!m_hWnd) return FALSE;
  WindowSystem& ws = WindowSystem::Instance();
  bool wasDisabled;
  bool releaseCapture = false;
  {
    Lock lock(ws.treeLock);
    wasDisabled = (state_.style & WS_DISABLED) != 0;
    if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
    if (enable) {
      state_.style &= ~WS_DISABLED;
    } else {
      state_.style |= WS_DISABLED;
      releaseCapture = ws.capture && InSubtree(this, ws.capture);
    }
  }
  // A disabled window gives up the pointer it held.
  if (releaseCapture) ReleaseCapture();
  SendMessage(WM_ENABLE, enable ? TRUE : FALSE);
  return wasDisabled ? TRUE : FALSE;
}

BOOL CWnd::IsWindowEnabled() const {
  Lock lock(WindowSystem::Instance().treeLock);
  return m_hWnd && !(state_.style & WS_DISABLED) ? TRUE : FALSE;
}

int CWnd::SetWindowRgn(HRGN handle, BOOL redraw) {
  if (!m_hWnd) return 0;
  const Region* region = RegionFromHandle(handle);
  if (handle && !region) return 0;
  WindowSystem& ws = WindowSystem::Instance();
  Region area;
  {
    StructureLock lock(ws);
    area = VisibleShape(ws, this);
    state_.hasRegion = region != nullptr;
    state_.region = region ? *region : Region();
    Region now = VisibleShape(ws, this);
    area.CombineRgn(&area, &now, RGN_OR);
  }
  if (redraw) ws.Expose(area);
  return 1;
}

int CWnd::GetWindowRgn(Region* out) const {
  Lock lock(WindowSystem::Instance().treeLock);
  if (!m_hWnd || !state_.hasRegion) return RGN_ERROR;
  if (out) out->CopyRgn(&state_.region);
  return state_.region.Complexity();
}

// ---- painting ------------------------------------------------------------------------

BOOL CWnd::InvalidateRect(const RECT* rect, BOOL erase) {
  WindowSystem& ws = WindowSystem::Instance();
  Lock lock(ws.treeLock);  // before the handle: another thread may be destroying the window
  if (!m_hWnd) return FALSE;
  RECT c = ws.ClientScreenRect(this);
  RECT client{0, 0, c.right - c.left, c.bottom - c.top};
  RECT area = client;
  if (rect && !IntersectRect(&area, rect, &client)) return TRUE;
  ws.Invalidate(this, Region::FromRect(area), erase != FALSE);
  return TRUE;
}

BOOL CWnd::InvalidateRgn(const Region* region, BOOL erase) {
  if (!region) return InvalidateRect(nullptr, erase);
  WindowSystem& ws = WindowSystem::Instance();
  Lock lock(ws.treeLock);
  if (!m_hWnd) return FALSE;
  ws.Invalidate(this, *region, erase != FALSE);
  return TRUE;
}

BOOL CWnd::ValidateRect(const RECT* rect) {
  if (!m_hWnd) return FALSE;
  Lock lock(WindowSystem::Instance().treeLock);
  if (!rect) {
    state_.update = Region();
  } else {
    Region valid = Region::FromRect(*rect);
    state_.update.CombineRgn(&state_.update, &valid, RGN_DIFF);
  }
  if (state_.update.IsEmpty()) state_.erasePending = false;
  return TRUE;
}

void CWnd::UpdateWindow() {
  if (!m_hWnd) return;
  bool pending;
  {
    Lock lock(WindowSystem::Instance().treeLock);
    pending = !state_.update.IsEmpty() || state_.ncPending;
  }
  if (pending) SendMessage(WM_PAINT);
}

BOOL CWnd::GetUpdateRect(RECT* rect, BOOL erase) const {
  Lock lock(WindowSystem::Instance().treeLock);
  RECT box{0, 0, 0, 0};
  state_.update.GetRgnBox(&box);
  if (rect) *rect = box;
  return state_.update.IsEmpty() ? FALSE : TRUE;
}

CDC* CWnd::GetDC() {
  DeviceContext* dc = WindowSystem::Instance().OpenDC(this, nullptr, nullptr, false);
  return CDC::FromHandle(dc->GetSafeHdc());
}

int CWnd::ReleaseDC(CDC* dc) {
  if (!dc) return 0;
  return WindowSystem::Instance().CloseDC(DcFromHandle(dc->GetSafeHdc())) ? 1 : 0;
}

DeviceContext* CWnd::BeginPaintOn(DeviceContext* into, PAINTSTRUCT* ps) {
  WindowSystem& ws = WindowSystem::Instance();
  bool frame = false;
  {
    Lock lock(ws.treeLock);
    frame = state_.ncPending;
    state_.ncPending = false;
  }
  if (frame) SendMessage(WM_NCPAINT, 1, 0);
  Region update;
  bool erase;
  {
    Lock lock(ws.treeLock);
    update = state_.update;
    erase = state_.erasePending;
    state_.update = Region();
    state_.erasePending = false;
  }
  DeviceContext* dc = ws.OpenDC(this, into, &update, false);
  PAINTSTRUCT local{};
  if (!ps) ps = &local;
  ps->hdc = dc->GetSafeHdc();
  ps->fErase = FALSE;
  update.GetRgnBox(&ps->rcPaint);
  if (erase) ps->fErase = SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc)) == 0 ? TRUE : FALSE;
  return dc;
}

CDC* CWnd::BeginPaint(PAINTSTRUCT* ps) {
  PAINTSTRUCT local{};
  if (!ps) ps = &local;
  BeginPaintOn(nullptr, ps);
  return CDC::FromHandle(ps->hdc);
}

BOOL CWnd::EndPaint(PAINTSTRUCT* ps) {
  if (!ps || !ps->hdc) return FALSE;
  bool closed = WindowSystem::Instance().CloseDC(DcFromHandle(ps->hdc));
  ps->hdc = nullptr;
  return closed ? TRUE : FALSE;
}

// ---- messages and timers ---------------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<MessageQueue> queue;
  HWND hwnd;
  {
    Lock lock(WindowSystem::Instance().treeLock);
    if (!m_hWnd) return 0;
    hwnd = m_hWnd;
    queue = state_.queue;
  }
  if (!queue || queue->IsOwnerThread()) return WindowProc(message, wParam, lParam);
  return queue->SendFromOtherThread(MSG{hwnd, message, wParam, lParam, GetTickCount(), POINT{0, 0}});
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<MessageQueue> queue;
  HWND hwnd;
  {
    Lock lock(WindowSystem::Instance().treeLock);
    hwnd = m_hWnd;
    queue = state_.queue;
  }
  if (!hwnd || !queue) return FALSE;
  queue->Post(MSG{hwnd, message, wParam, lParam, GetTickCount(), POINT{0, 0}});
  return TRUE;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void* timerProc) {
  std::shared_ptr<MessageQueue> queue;
  HWND hwnd;
  {
    Lock lock(WindowSystem::Instance().treeLock);
    hwnd = m_hWnd;
    queue = state_.queue;
  }
  if (!hwnd || !queue) return 0;
  // Shorter periods are raised to the system minimum, as on Windows.
  constexpr UINT kMinimum = 10;
  queue->SetTimer(hwnd, id, std::max(elapse, kMinimum), GetTickCount());
  return id ? id : 1;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
  std::shared_ptr<MessageQueue> queue;
  HWND hwnd;
  {
    Lock lock(WindowSystem::Instance().treeLock);
    hwnd = m_hWnd;
    queue = state_.queue;
  }
  if (!hwnd || !queue) return FALSE;
  return queue->KillTimer(hwnd, id) ? TRUE : FALSE;
}

// ---- input --------------------------------------------------------------------------

CWnd* CWnd::SetCapture() {
  if (!m_hWnd) return nullptr;
  WindowSystem& ws = WindowSystem::Instance();
  CWnd* old;
  {
    Lock lock(ws.treeLock);
    old = ws.capture;
    ws.capture = this;
  }
  if (old && old != this) old->SendMessage(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(m_hWnd));
  return old;
}

CWnd* CWnd::GetCapture() {
  WindowSystem& ws = WindowSystem::Instance();
  Lock lock(ws.treeLock);
  return ws.capture;
}

CWnd* CWnd::SetFocus() {
  if (!m_hWnd) return nullptr;
  WindowSystem& ws = WindowSystem::Instance();
  CWnd* old;
  {
    Lock lock(ws.treeLock);
    old = ws.focus;
    if (old == this) return old;
    ws.focus = this;
  }
  if (old) old->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(m_hWnd));
  SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(old ? old->m_hWnd : nullptr));
  return old;
}

CWnd* CWnd::GetFocus() {
  WindowSystem& ws = WindowSystem::Instance();
  Lock lock(ws.treeLock);
  return ws.focus;
}

// ---- dispatch ----------------------------------------------------------------------

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CurrentMessage saved = current_;
  current_ = CurrentMessage{message, wParam, lParam};
  LRESULT result = Dispatch(message, wParam, lParam);
  current_ = saved;
  return result;
}

LRESULT CWnd::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  POINT pt = PointFromLParam(lParam);
  UINT keys = static_cast<UINT>(wParam);
  switch (message) {
    case WM_CREATE:
      return OnCreate();
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case WM_NCDESTROY:
      OnNcDestroy();
      return 0;
    case WM_MOVE:
      OnMove(pt.x, pt.y);
      return 0;
    case WM_SIZE:
      OnSize(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
             HIWORD(static_cast<std::uintptr_t>(lParam)));
      return 0;
    case WM_SHOWWINDOW:
      OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
      return 0;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_ERASEBKGND:
      return OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    case WM_TIMER:
      OnTimer(wParam);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(keys, pt);
      return 0;
    case WM_LBUTTONDOWN:
      OnLButtonDown(keys, pt);
      return 0;
    case WM_LBUTTONUP:
      OnLButtonUp(keys, pt);
      return 0;
    case WM_LBUTTONDBLCLK:
      OnLButtonDblClk(keys, pt);
      return 0;
    case WM_RBUTTONDOWN:
      OnRButtonDown(keys, pt);
      return 0;
    case WM_RBUTTONUP:
      OnRButtonUp(keys, pt);
      return 0;
    case WM_RBUTTONDBLCLK:
      OnRButtonDblClk(keys, pt);
      return 0;
    case WM_MOUSEWHEEL:
      return OnMouseWheel(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam), pt);
    case WM_MOUSELEAVE:
      OnMouseLeave();
      return 0;
    case WM_MOUSEHOVER:
      OnMouseHover(keys, pt);
      return 0;
    case WM_SETCURSOR:
      return OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(static_cast<std::uintptr_t>(lParam)),
                         HIWORD(static_cast<std::uintptr_t>(lParam)));
    case WM_CAPTURECHANGED:
      OnCaptureChanged(FromHandle(reinterpret_cast<HWND>(lParam)));
      return 0;
    case WM_SETFOCUS:
      OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
      return 0;
    case WM_KILLFOCUS:
      OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
      return 0;
    case WM_ENABLE:
      OnEnable(static_cast<BOOL>(wParam));
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_COMMAND:
      if (OnCommand(wParam, lParam)) return 0;
      return DefWindowProc(message, wParam, lParam);
    default:
      return DefWindowProc(message, wParam, lParam);
  }
}

LRESULT CWnd::Default() { return DefWindowProc(current_.message, current_.wParam, current_.lParam); }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  WindowSystem& ws = WindowSystem::Instance();
  switch (message) {
    case WM_NCCREATE:
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(&ps);
      EndPaint(&ps);
      return 0;
    }
    case WM_NCPAINT:
      PaintFrame();
      return 0;
    case WM_ERASEBKGND: {
      DeviceContext* dc = DcFromHandle(reinterpret_cast<HDC>(wParam));
      bool has;
      COLORREF color;
      {
        Lock lock(ws.treeLock);
        has = state_.hasBackground;
        color = state_.background;
      }
      if (!dc || !has) return 0;
      RECT client;
      GetClientRect(&client);
      dc->FillSolidRect(&client, color);
      return 1;
    }
    case WM_SETCURSOR: {
      // The parent chain may claim the cursor first; otherwise the window
      // under the pointer shows its class cursor.
      CWnd* parent = GetParent();
      if (parent && parent->SendMessage(WM_SETCURSOR, wParam, lParam)) return TRUE;
      if (reinterpret_cast<HWND>(wParam) == m_hWnd && LOWORD(static_cast<std::uintptr_t>(lParam)) == HTCLIENT) {
        HCURSOR cursor;
        {
          Lock lock(ws.treeLock);
          cursor = state_.classCursor;
        }
        if (cursor) {
          platform::SetCursor(cursor);
          return TRUE;
        }
      }
      return FALSE;
    }
    case WM_MOUSEWHEEL: {
      // Unhandled wheel turns go up to the parent.
      CWnd* parent = (GetStyle() & WS_CHILD) ? GetParent() : nullptr;
      return parent ? parent->SendMessage(message, wParam, lParam) : 0;
    }
    case WM_CLOSE:
      DestroyWindow();
      return 0;
    case WM_NCHITTEST:
      return HTCLIENT;
    default:
      return 0;
  }
}

void CWnd::PaintFrame() {
  WindowSystem& ws = WindowSystem::Instance();
  RECT in;
  RECT outer;
  DWORD style;
  {
    Lock lock(ws.treeLock);
    style = state_.style;
    in = WindowSystem::NonClientInsets(state_.style, state_.exStyle);
    RECT r = ws.ScreenRect(this);
    outer = RECT{0, 0, r.right - r.left, r.bottom - r.top};
  }
  if (in.left == 0 && in.top == 0 && in.right == 0 && in.bottom == 0) return;
  Region frame = Region::FromRect(outer);
  Region client = Region::FromRect(in.left, in.top, outer.right - in.right, outer.bottom - in.bottom);
  frame.CombineRgn(&frame, &client, RGN_DIFF);
  DeviceContext* dc = ws.OpenDC(this, nullptr, nullptr, true);
  dc->SelectClipRgn(&frame);
  dc->FillSolidRect(&outer, RGB(240, 240, 240));
  if ((style & WS_CAPTION) == WS_CAPTION) {
    RECT caption{in.left, in.left, outer.right - in.right, in.top};
    dc->FillSolidRect(&caption, RGB(0, 84, 153));
  }
  CBrush border(RGB(100, 100, 100));
  dc->FrameRect(&outer, border);
  ws.CloseDC(dc);
}

BOOL CWnd::OnCommand(WPARAM, LPARAM) { return FALSE; }

// ---- handlers: default processing ----------------------------------------------------

int CWnd::OnCreate() { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnMouseMove(UINT, POINT) { Default(); }
void CWnd::OnLButtonDown(UINT, POINT) { Default(); }
void CWnd::OnLButtonUp(UINT, POINT) { Default(); }
void CWnd::OnLButtonDblClk(UINT, POINT) { Default(); }
void CWnd::OnRButtonDown(UINT, POINT) { Default(); }
void CWnd::OnRButtonUp(UINT, POINT) { Default(); }
void CWnd::OnRButtonDblClk(UINT, POINT) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, POINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnMouseHover(UINT, POINT) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnClose() { Default(); }

}  // namespace platform
