// The window functions of the headless window system: creation and
// destruction, the tree, geometry, showing, regions, painting, messages,
// timers, input and the default window procedure. Each works on the window
// record behind the handle, under the window system's locks, and calls
// window procedures only with no lock held.
//
// Index: helpers - classes and hooks - creation - destruction - window data -
// tree and text - geometry - showing and regions - painting - messages and
// timers - input - default processing - system values and message boxes.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>

#include "platform/api/WinBase.h"
#include "platform/api/WinGdi.h"
#include "platform/api/WinUser.h"
#include "platform/headless/gdi/GdiHandles.h"
#include "platform/headless/gdi/DeviceContext.h"
#include "platform/headless/ui/Controls.h"
#include "platform/headless/ui/MessageQueue.h"
#include "platform/headless/ui/Window.h"
#include "platform/headless/ui/WindowInternals.h"
#include "platform/headless/ui/WindowSystem.h"

namespace platform {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

WindowSystem& WS() { return WindowSystem::Instance(); }

// Structural changes repaint the screen, so they take both locks in order.
struct StructureLock {
  // Locks are taken in declaration order, screen before tree, and released in reverse. Code that
  // holds only the tree lock must not build one of these, or it could deadlock with a thread that
  // holds the screen lock and waits for the tree. Both mutexes are recursive, so a thread that
  // already has the pair may nest it.
  StructureLock() : screen(WS().screenLock), tree(WS().treeLock) {}
  Lock screen;
  Lock tree;
};

// A top-level window has no parent and sits in the system's own list. The list comes back by
// reference, so callers edit the z-order in place and must hold the tree lock.
std::vector<Window*>& SiblingList(Window* parent) { return parent ? parent->children : WS().topLevels; }

// The list is chosen from w->parent, so this has to run before the parent pointer changes;
// afterwards the window would be searched for in the wrong list and stay linked in the old one.
void Unlink(Window* w) {
  std::vector<Window*>& list = SiblingList(w->parent);
  list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

// New windows go on top of their siblings; topmost top-level windows stay
// above the others.
void LinkOnTop(Window* w) {
  std::vector<Window*>& list = SiblingList(w->parent);
  // A child or a topmost window goes to index 0. An ordinary top-level window skips the leading
  // topmost ones: with [T1, T2, A], where T1 and T2 are topmost, it is inserted at index 2, above
  // A.
  auto at = list.begin();
  if (!w->parent && !(w->exStyle & WS_EX_TOPMOST)) {
    while (at != list.end() && ((*at)->exStyle & WS_EX_TOPMOST)) ++at;
  }
  list.insert(at, w);
}

// Climbs from w towards the top until it meets root. A window counts as part of its own subtree,
// and a null w gives false.
bool InSubtree(const Window* root, const Window* w) {
  for (; w; w = w->parent) {
    if (w == root) return true;
  }
  return false;
}

// A window that does not show yields an empty region, so callers can join the shape before a
// change with the shape after it and expose the result without treating hidden windows apart.
Region VisibleShape(const Window* w) { return WS().VisibleChain(w) ? WS().Shape(w) : Region(); }

HWND HandleOf(const Window* w) { return w ? w->hwnd : nullptr; }

// The client rectangle moved to its own origin: screen edges 100, 50, 300, 200 become 0, 0, 200,
// 150.
RECT ClientRectOf(const Window* w) {
  RECT c = WS().ClientScreenRect(w);
  return RECT{0, 0, c.right - c.left, c.bottom - c.top};
}

// Where w's client area starts in its parent's client coordinates (screen
// for a top-level window), as WM_MOVE reports it: in a mirrored parent the
// client area's edge nearest the parent's right edge, as the rectangle
// MapWindowPoints gives.
POINT PositionInParent(const Window* w) {
  // In a plain parent starting at screen x 100, a client area starting at 130 gives x 30. In a
  // mirrored parent ending at 500, one that ends at 480 gives x 20, counted leftwards from the
  // right edge.
  const RECT c = WS().ClientScreenRect(w);
  if (!w->parent) return POINT{c.left, c.top};
  const RECT p = WS().ClientScreenRect(w->parent);
  const LONG x = WindowSystem::Mirrored(w->parent) ? p.right - c.right : c.left - p.left;
  return POINT{x, c.top - p.top};
}

// Window procedures and CBT hooks of this thread.
struct ThreadHooks {
  // One list per thread, so no lock guards it, and a hook hears only of windows created by the
  // thread that installed it.
  std::vector<std::pair<HHOOK, HOOKPROC>> cbt;  // latest first
};
thread_local ThreadHooks threadHooks;
// Hook handles are plain counter values, not pointers. The atomic step keeps them distinct across
// threads.
std::atomic<std::uintptr_t> nextHook{0x7000};

LRESULT RunCbtHooks(int code, WPARAM wParam, LPARAM lParam) {
  std::vector<std::pair<HHOOK, HOOKPROC>> hooks = threadHooks.cbt;  // a hook may unhook itself
  for (auto& h : hooks) {
    // The first nonzero answer ends the walk and hides the event from older hooks. For
    // HCBT_CREATEWND it also makes CreateWindowInternal give the window up.
    if (LRESULT r = h.second(code, wParam, lParam)) return r;
  }
  return 0;
}

}  // namespace

// ---- helpers shared with the message queue and the dialog manager -------------

LRESULT CallWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The held reference keeps the record alive for the whole call, even when the procedure destroys
  // its own window.
  std::shared_ptr<Window> w = WS().Hold(hwnd);
  if (!w) return 0;
  WNDPROC proc;
  {
    Lock lock(WS().treeLock);
    // The procedure is read afresh for each message, so one replaced through SetWindowLongPtrA
    // takes effect from the next message. The call itself happens after the lock is gone, because
    // a procedure may send messages that wait for other threads.
    proc = w->proc;
  }
  return proc ? proc(hwnd, message, wParam, lParam) : DefWindowProcA(hwnd, message, wParam, lParam);
}

// ---- classes and hooks ---------------------------------------------------------------

ATOM RegisterClassA(const WNDCLASSA* wndClass) {
  if (!wndClass || !wndClass->lpszClassName || !wndClass->lpfnWndProc) return 0;
  WindowSystem& ws = WS();
  Lock lock(ws.treeLock);
  // A second registration under the same name fails and leaves the first one in force.
  if (ws.FindClass(wndClass->lpszClassName)) return 0;  // already registered
  WindowClassInfo info;
  info.proc = wndClass->lpfnWndProc;
  info.style = wndClass->style;
  info.cursor = wndClass->hCursor;
  std::uintptr_t brush = reinterpret_cast<std::uintptr_t>(wndClass->hbrBackground);
  // Small values are not handles but a system color index plus one, which keeps index 0 distinct
  // from no brush. COLOR_WINDOW + 1 becomes COLOR_WINDOW again and gives white. The color is fixed
  // here; later changes to a system color do not reach the class.
  if (brush != 0 && brush <= 31) {
    info.hasBackground = true;
    info.background = GetSysColor(static_cast<int>(brush - 1));
  } else if (brush != 0) {
    LOGBRUSH lb{};
    // Of real brushes only solid ones give a background, since the record stores a single color.
    // With any other kind hasBackground stays false and the default WM_ERASEBKGND paints nothing.
    info.hasBackground = GetObjectA(wndClass->hbrBackground, sizeof lb, &lb) == sizeof lb && lb.lbStyle == BS_SOLID;
    info.background = lb.lbColor;
  }
  ws.classes[wndClass->lpszClassName] = info;
  // The count is taken after the insertion, so a third class gets 0xC003 and the result cannot be
  // mistaken for the 0 of a failure.
  return static_cast<ATOM>(0xC000 + ws.classes.size());
}

BOOL GetClassInfoA(HINSTANCE, LPCSTR className, WNDCLASSA* out) {
  if (!className || !out) return FALSE;
  WindowSystem& ws = WS();
  Lock lock(ws.treeLock);
  const WindowClassInfo* info = ws.FindClass(className);
  if (!info) return FALSE;
  *out = WNDCLASSA{};
  // The fields not set here, the background brush among them, stay zero from the reset above.
  out->style = info->style;
  out->lpfnWndProc = info->proc;
  out->hCursor = info->cursor;
  // This is the caller's own pointer, so it is valid only as long as the string passed in.
  out->lpszClassName = className;
  return TRUE;
}

HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE, DWORD threadId) {
  // Only the CBT hook of the calling thread: what a class library needs to
  // meet its windows at their creation.
  if (idHook != WH_CBT || !proc || (threadId != 0 && threadId != GetCurrentThreadId())) return nullptr;
  HHOOK hook = reinterpret_cast<HHOOK>(nextHook.fetch_add(4));
  // Added at the front, because RunCbtHooks goes through the list in order and the latest hook
  // must be asked first.
  threadHooks.cbt.insert(threadHooks.cbt.begin(), {hook, proc});
  return hook;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  // Only the calling thread's list is searched; a hook installed by another thread gives FALSE.
  auto& list = threadHooks.cbt;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& h) { return h.first == hook; });
  if (it == list.end()) return FALSE;
  list.erase(it);
  return TRUE;
}

// RunCbtHooks walks the chain itself, so there is nothing to pass on here. A hook that returns
// this 0 lets the next one run.
LRESULT CallNextHookEx(HHOOK, int, WPARAM, LPARAM) { return 0; }

// ---- creation ----------------------------------------------------------------------------

HWND CreateWindowInternal(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                          int height, HWND parentHandle, HMENU menu, HINSTANCE instance, void* param,
                          const std::function<void(Window&)>& prepare) {
  // The record is built and linked under the locks while still hidden; then the hooks and creation
  // messages run with no lock held, and the window is shown last. Any of those calls may destroy
  // the window, so its handle is tested again between steps, while the held reference keeps the
  // record readable.
  WindowSystem& ws = WS();
  std::string cls = className ? className : "";
  WindowClassInfo info;
  {
    Lock lock(ws.treeLock);
    const WindowClassInfo* found = ws.FindClass(cls);
    if (!found) return nullptr;
    // Copied so that the class data can be used after the lock is released.
    info = *found;
  }
  Window* parent = ws.Lookup(parentHandle);
  // Only WS_CHILD links a window under its parent. Without it a given parent handle is merely
  // passed on in the creation structure and the window becomes top-level.
  if ((style & WS_CHILD) && !parent) return nullptr;
  // The default mark in x settles y as well, and the one in width settles height; whatever the
  // caller put in the second value is dropped.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) width = height = 0;
  std::shared_ptr<Window> w;
  {
    StructureLock lock;
    w = ws.AddWindow();
    w->proc = info.proc;
    w->instance = instance;
    w->parent = (style & WS_CHILD) ? parent : nullptr;
    w->className = cls;
    w->text = windowName ? windowName : "";
    w->classStyle = info.style;
    w->hasBackground = info.hasBackground;
    w->background = info.background;
    w->classCursor = info.cursor;
    // The window becomes visible only once it is fully created.
    w->style = style & ~WS_VISIBLE;
    // A child takes its parent's layout unless the parent keeps it to itself.
    if (w->parent && (w->parent->exStyle & WS_EX_LAYOUTRTL) && !(w->parent->exStyle & WS_EX_NOINHERITLAYOUT))
      exStyle |= WS_EX_LAYOUTRTL;
    w->exStyle = exStyle;
    // For a child the menu argument carries the control id, the one GetDlgItem looks for. A
    // top-level window gets id 0.
    w->id = (style & WS_CHILD) ? static_cast<UINT>(reinterpret_cast<std::uintptr_t>(menu)) : 0;
    w->rect = RectFromSize(x, y, width, height);
    // The creating thread becomes the owner: messages from other threads are routed through this
    // queue, and DestroyWindow refuses any other thread.
    w->queue = MessageQueue::ForCurrentThread();
    // Runs before the window is linked and before its first message, so what it sets is in place
    // by WM_NCCREATE. It is called with both locks held and therefore must not call window
    // procedures.
    if (prepare) prepare(*w);
    LinkOnTop(w.get());
  }
  HWND hwnd = w->hwnd;
  // The structure shows the style as asked for, WS_VISIBLE included, although the record has that
  // bit cleared for now. The extended style already contains a mirrored layout taken from the
  // parent.
  CREATESTRUCTA cs{param,  instance, menu, parentHandle, height, width, y, x, static_cast<LONG>(style),
                   windowName, className, exStyle};
  CBT_CREATEWNDA cbt{&cs, HwndTop()};
  // The order matters: a hook may replace the window procedure before the first message arrives.
  // Each step can refuse, the hook with nonzero, WM_NCCREATE with zero and WM_CREATE with -1, and
  // a refusal skips the steps after it.
  if (RunCbtHooks(HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&cbt)) ||
      !SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
      SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!IsWindow(hwnd)) return nullptr;  // destroyed while being created
  RECT client;
  GetClientRect(hwnd, &client);
  // The new window hears its size and then its position even if nobody changes them later, so a
  // procedure can do its layout in WM_SIZE alone.
  SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  POINT origin;
  {
    Lock lock(ws.treeLock);
    origin = PositionInParent(w.get());
  }
  SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  // Made visible: told so after it is made, before it is shown.
  if (IsWindow(hwnd) && (style & WS_VISIBLE)) SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
  if (IsWindow(hwnd) && (style & WS_VISIBLE)) {  // the message may have destroyed it
    Region area;
    {
      StructureLock lock;
      // The bit is set before the shape is taken; while it is clear VisibleShape would be empty
      // and nothing would be drawn.
      w->style |= WS_VISIBLE;
      area = VisibleShape(w.get());
    }
    ws.Expose(area);
  }
  return IsWindow(hwnd) ? hwnd : nullptr;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  return CreateWindowInternal(exStyle, className, windowName, style, x, y, width, height, parent, menu, instance,
                              param, nullptr);
}

// ---- destruction ----------------------------------------------------------------------------

namespace {

// WM_DESTROY goes from the top down, so a parent hears it while its children still exist. For a
// window A with child B, A hears WM_DESTROY before B; FinishDestroy then sends WM_NCDESTROY to B
// before A.
void SendDestroy(HWND hwnd) {
  if (!IsWindow(hwnd)) return;
  SendMessageA(hwnd, WM_DESTROY, 0, 0);
  std::vector<HWND> children;
  {
    Lock lock(WS().treeLock);
    if (Window* w = WS().Lookup(hwnd)) {
      // Handles are collected, not pointers: a procedure may destroy some of the children
      // meanwhile, and the handle test at the start of the next call passes over those.
      for (Window* c : w->children) children.push_back(c->hwnd);
    }
  }
  for (HWND c : children) SendDestroy(c);
}

// Takes the tree apart from the bottom up, so each child can still unlink itself from a parent
// whose record and list exist.
void FinishDestroy(HWND hwnd) {
  WindowSystem& ws = WS();
  std::shared_ptr<Window> w = ws.Hold(hwnd);
  if (!w) return;
  std::vector<HWND> children;
  {
    Lock lock(ws.treeLock);
    for (Window* c : w->children) children.push_back(c->hwnd);
  }
  for (HWND c : children) FinishDestroy(c);
  SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
  // Timers are kept in the queue under the handle and would outlive the window if they were not
  // removed here.
  if (w->queue) w->queue->KillTimers(hwnd);
  StructureLock lock;
  Unlink(w.get());
  for (Window* c : w->children) c->parent = nullptr;  // destroyed already; defensive
  w->children.clear();
  w->update = Region();
  // Capture and focus are raw pointers to records. They have to be cleared before the record is
  // removed, or they would dangle once the last reference is dropped.
  if (ws.capture == w.get()) ws.capture = nullptr;
  if (ws.focus == w.get()) ws.focus = nullptr;
  ws.RemoveWindow(hwnd);
}

}  // namespace

BOOL DestroyWindow(HWND hwnd) {
  WindowSystem& ws = WS();
  std::shared_ptr<Window> w = ws.Hold(hwnd);
  if (!w) return FALSE;
  // Only the thread that created the window may destroy it, because the messages below must run
  // its procedure on that thread.
  if (w->queue && !w->queue->IsOwnerThread()) return FALSE;
  Region uncovered;
  bool releaseCapture = false;
  bool hideChild;
  bool focusInside;
  HWND parent;
  {
    StructureLock lock;
    // Tested and set under one lock. The handlers called below may call DestroyWindow on the same
    // window again; that call finds the flag and returns FALSE instead of starting a second
    // teardown.
    if (w->destroying) return FALSE;
    w->destroying = true;
    // Both bits must be set: a top-level window or an already hidden child does not get the hiding
    // message.
    hideChild = (w->style & (WS_VISIBLE | WS_CHILD)) == (WS_VISIBLE | WS_CHILD);
    focusInside = ws.focus && InSubtree(w.get(), ws.focus);
    parent = HandleOf(w->parent);
  }
  // The focus leaves for the parent (a top-level window's goes nowhere),
  // and a visible child hears that it is hidden, before it is destroyed.
  if (focusInside) SetFocus(parent);
  if (hideChild) SendMessageA(hwnd, WM_SHOWWINDOW, FALSE, 0);
  {
    StructureLock lock;
    // Taken while WS_VISIBLE is still set, since the shape is empty once the bit is cleared. It is
    // the area that the windows below must fill.
    uncovered = VisibleShape(w.get());
    w->style &= ~WS_VISIBLE;
    // Only noted here: ReleaseCapture sends a message, which has to wait until the locks are
    // released.
    releaseCapture = ws.capture && InSubtree(w.get(), ws.capture);
    // A handler of the messages just sent may have moved the focus back into the subtree, so it is
    // looked at again and dropped without further messages.
    if (ws.focus && InSubtree(w.get(), ws.focus)) ws.focus = nullptr;
  }
  if (releaseCapture) ReleaseCapture();
  ws.Expose(uncovered);
  SendDestroy(hwnd);
  FinishDestroy(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return WS().Lookup(hwnd) ? TRUE : FALSE; }

// ---- window data ------------------------------------------------------------------------------

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
  Lock lock(WS().treeLock);
  Window* w = WS().Lookup(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_ID:
      return static_cast<LONG_PTR>(w->id);
    case GWL_STYLE:
      // The cast through LONG extends the sign as a 64-bit caller expects: a style with the top
      // bit set, such as WS_POPUP, comes back negative.
      return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWLP_USERDATA:
      return w->userData;
    default:
      break;
  }
  // The dialog slots exist only for windows marked as dialogs; for others these indexes read as 0.
  if (w->isDialog) {
    if (index == DWLP_MSGRESULT) return w->dlgMsgResult;
    if (index == DWLP_DLGPROC) return reinterpret_cast<LONG_PTR>(w->dlgProc);
    if (index == DWLP_USER) return w->dlgUser;
  }
  return 0;
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  Lock lock(WS().treeLock);
  Window* w = WS().Lookup(hwnd);
  if (!w) return 0;
  LONG_PTR old = 0;
  switch (index) {
    case GWLP_WNDPROC:
      old = reinterpret_cast<LONG_PTR>(w->proc);
      // A zero value leaves the current procedure in place, though the old one is still returned.
      if (value) w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_ID:
      old = static_cast<LONG_PTR>(w->id);
      w->id = static_cast<UINT>(value);
      return old;
    case GWL_STYLE:
      // Visibility and the enabled state change through their own calls.
      old = static_cast<LONG_PTR>(static_cast<LONG>(w->style));
      // Takes all bits from the new value except these two, which stay as they are. Writing 0 to a
      // visible window clears the rest but leaves it visible, so no change of state goes by
      // without its message and repaint.
      w->style = (static_cast<DWORD>(value) & ~(WS_VISIBLE | WS_DISABLED)) | (w->style & (WS_VISIBLE | WS_DISABLED));
      return old;
    case GWL_EXSTYLE:
      old = static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
      // Only the record changes; nothing is repainted or moved in the z-order.
      w->exStyle = static_cast<DWORD>(value);
      return old;
    case GWLP_USERDATA:
      old = w->userData;
      w->userData = value;
      return old;
    default:
      break;
  }
  if (w->isDialog) {
    // old is 0 at this point: the swap hands the previous value out and leaves 0 in the field, and
    // the second half of the expression then stores the new value.
    if (index == DWLP_MSGRESULT) std::swap(old, w->dlgMsgResult), w->dlgMsgResult = value;
    if (index == DWLP_DLGPROC) {
      old = reinterpret_cast<LONG_PTR>(w->dlgProc);
      w->dlgProc = reinterpret_cast<DLGPROC>(value);
    }
    if (index == DWLP_USER) std::swap(old, w->dlgUser), w->dlgUser = value;
  }
  return old;
}

// ---- tree and text ----------------------------------------------------------------------------------

HWND GetParent(HWND hwnd) {
  Lock lock(WS().treeLock);
  Window* w = WS().Lookup(hwnd);
  return w ? HandleOf(w->parent) : nullptr;
}

// A visible window is hidden for the move and shown again after it, as the
// system does: it hears WM_SHOWWINDOW (FALSE), WM_MOVE from its new parent's
// corner, then WM_SHOWWINDOW (TRUE); a hidden one only WM_MOVE.
HWND SetParent(HWND hwnd, HWND newParentHandle) {
  WindowSystem& ws = WS();
  std::shared_ptr<Window> held = ws.Hold(hwnd);
  // The window and its new parent, when the move can be made (a window
  // cannot go under itself); the structure lock is held by the caller.
  auto movable = [&](Window*& w, Window*& newParent) {
    // Both handles are looked up anew on each call, because pointers found before the hiding may
    // belong to records that are gone. A null new parent is allowed and makes the window
    // top-level; a handle that names no window is not.
    w = ws.Lookup(hwnd);
    newParent = ws.Lookup(newParentHandle);
    return w && w != newParent && (!newParentHandle || newParent) && !(newParent && InSubtree(w, newParent));
  };
  bool visible;
  {
    StructureLock lock;
    Window *w, *newParent;
    // Checked before anything is hidden, so an impossible move sends no messages at all.
    if (!movable(w, newParent)) return nullptr;
    visible = (w->style & WS_VISIBLE) != 0;
  }
  if (visible) ShowWindow(hwnd, SW_HIDE);
  Region area;
  HWND old;
  POINT origin;
  {
    StructureLock lock;
    // The window or the new parent may have gone, or the new parent moved
    // under it, while it heard of the hiding.
    Window *w, *newParent;
    if (!movable(w, newParent)) return nullptr;
    old = HandleOf(w->parent);
    area = VisibleShape(w);
    // Unlinking comes before the pointer changes and linking after it, since both pick their
    // sibling list from w->parent. The window arrives on top of its new siblings.
    Unlink(w);
    w->parent = newParent;
    LinkOnTop(w);
    Region now = VisibleShape(w);
    area.CombineRgn(&area, &now, RGN_OR);
    origin = PositionInParent(w);
  }
  ws.Expose(area);
  SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  if (visible && IsWindow(hwnd)) ShowWindow(hwnd, SW_SHOWNORMAL);
  return old;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  Lock lock(WS().treeLock);
  Window* w = WS().Lookup(hwnd);
  if (!w) return nullptr;
  // Any flag other than GA_PARENT climbs to the top-level window, which for a top-level window is
  // itself.
  if (flags == GA_PARENT) return HandleOf(w->parent);
  while (w->parent) w = w->parent;
  return w->hwnd;
}

HWND GetWindow(HWND hwnd, UINT command) {
  Lock lock(WS().treeLock);
  Window* w = WS().Lookup(hwnd);
  if (!w) return nullptr;
  if (command == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->hwnd;
  // The record keeps no owner, so there is none to report.
  if (command == GW_OWNER) return nullptr;
  const std::vector<Window*>& list = SiblingList(w->parent);
  auto it = std::find(list.begin(), list.end(), w);
  switch (command) {
    case GW_HWNDFIRST:
      return list.empty() ? nullptr : list.front()->hwnd;
    case GW_HWNDLAST:
      return list.empty() ? nullptr : list.back()->hwnd;
    case GW_HWNDNEXT:
      // The list runs from the top of the z-order down: next is the window just below, previous
      // the one just above, and both ends give null.
      return (it == list.end() || it + 1 == list.end()) ? nullptr : (*(it + 1))->hwnd;
    case GW_HWNDPREV:
      return (it == list.end() || it == list.begin()) ? nullptr : (*(it - 1))->hwnd;
    default:
      return nullptr;
  }
}

HWND GetDlgItem(HWND dialog, int id) {
  Lock lock(WS().treeLock);
  Window* w = WS().Lookup(dialog);
  if (!w) return nullptr;
  // Looks at direct children only, not deeper. When ids repeat, the child highest in the z-order
  // wins.
  for (Window* c : w->children) {
    if (static_cast<int>(c->id) == id) return c->hwnd;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  Lock lock(WS().treeLock);
  Window* w = WS().Lookup(hwnd);
  return w ? static_cast<int>(w->id) : 0;
}

BOOL IsChild(HWND parentHandle, HWND hwnd) {
  Lock lock(WS().treeLock);
  Window* parent = WS().Lookup(parentHandle);
  Window* w = WS().Lookup(hwnd);
  // InSubtree counts a window as inside itself, so the equal case is ruled out first.
  if (!parent || !w || parent == w) return FALSE;
  return InSubtree(parent, w) ? TRUE : FALSE;
}

namespace {

// Text goes through WM_SETTEXT and WM_GETTEXT on the owner thread, so
// controls keep their own; another thread reads and writes the record and
// never waits for the owner.
bool OnOwnerThread(HWND hwnd) {
  Lock lock(WS().treeLock);
  Window* w = WS().Lookup(hwnd);
  // An unknown handle counts as not owned, which sends the callers down the record path, where
  // their own lookup fails and gives the failure result.
  return w && (!w->queue || w->queue->IsOwnerThread());
}

}  // namespace

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  if (OnOwnerThread(hwnd)) return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
  Lock lock(WS().treeLock);
  Window* w = WS().Lookup(hwnd);
  if (!w) return FALSE;
  w->text = text ? text : "";
  return TRUE;
}

namespace {

int CopyOut(const std::string& text, LPSTR out, int size) {
  if (!out || size <= 0) return 0;
  // One byte is kept for the terminator. "Hello" into a buffer of 4 copies min(5, 3) = 3
  // characters, leaves "Hel" and returns 3, the terminator not counted.
  int n = std::min(static_cast<int>(text.size()), size - 1);
  std::memcpy(out, text.data(), static_cast<std::size_t>(n));
  out[n] = '\0';
  return n;
}

}  // namespace

int GetWindowTextA(HWND hwnd, LPSTR out, int size) {
  // Emptied first, so the buffer holds a valid string even when the window is unknown or its
  // procedure writes nothing.
  if (out && size > 0) out[0] = '\0';
  if (OnOwnerThread(hwnd)) return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, size, reinterpret_cast<LPARAM>(out)));
  Lock lock(WS().treeLock);
  Window* w = WS().Lookup(hwnd);
  return w ? CopyOut(w->text, out, size) : 0;
}

int GetWindowTextLengthA(HWND hwnd) {
  if (OnOwnerThread(hwnd)) return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
  Lock lock(WS().treeLock);
  Window* w = WS().Lookup(hwnd);
  return w ? static_cast<int>(w->text.size()) : 0;
}

int GetClassNameA(HWND hwnd, LPSTR out, int size) {
  Lock lock(WS().treeLock);
  Window* w = WS().Lookup(hwnd);
  return w ? CopyOut(w->className, out, size) : 0;
}

// ---- geometry ---------------------------------------------------------------------------------------

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  Lock lock(WS().treeLock);
  Window* w = WS().Lookup(hwnd);
  if (!w || !rect) return FALSE;
  *rect = WS().ScreenRect(w);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  Lock lock(WS().treeLock);
  Window* w = WS().Lookup(hwnd);
  if (!w || !rect) return FALSE;
  *rect = ClientRectOf(w);
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* p) {
  Lock lock(WS().treeLock);
  Window* w = WS().Lookup(hwnd);
  if (!w || !p) return FALSE;
  *p = WS().ClientToScreenPoint(w, *p);
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* p) {
  Lock lock(WS().treeLock);
  Window* w = WS().Lookup(hwnd);
  if (!w || !p) return FALSE;
  *p = WS().ScreenToClientPoint(w, *p);
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  WindowSystem& ws = WS();
  Lock lock(ws.treeLock);
  Window* source = from ? ws.Lookup(from) : nullptr;
  Window* target = to ? ws.Lookup(to) : nullptr;
  if ((from && !source) || (to && !target)) return 0;
  // Every point goes through screen coordinates; a null handle on either side stands for the
  // screen itself and skips that half.
  auto map = [&](POINT p) {
    if (source) p = ws.ClientToScreenPoint(source, p);
    return target ? ws.ScreenToClientPoint(target, p) : p;
  };
  // True when exactly one side is mirrored, which reverses the x axis. Two mirrored sides cancel
  // out.
  const bool flips = WindowSystem::Mirrored(source) != WindowSystem::Mirrored(target);
  // The offset added before the sign change, as the result reports it.
  POINT zero = map(POINT{0, 0});
  // If the origin maps to x 500 across one mirrored side, a point maps as -(x - 500), so the
  // reported offset is -500; x 20 then lands at 480.
  LONG dx = flips ? -zero.x : zero.x;
  for (UINT i = 0; points && i < count; ++i) points[i] = map(points[i]);
  // Two points are a rectangle: across one mirrored side its edges trade
  // places so that left stays left of right.
  if (points && count == 2 && flips) std::swap(points[0].x, points[1].x);
  // The horizontal offset goes in the low word and the vertical one in the high word, each cut to
  // 16 bits.
  return static_cast<int>(static_cast<DWORD>(static_cast<WORD>(dx)) | (static_cast<DWORD>(static_cast<WORD>(zero.y)) << 16));
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WindowSystem& ws = WS();
  std::shared_ptr<Window> w = ws.Hold(hwnd);
  if (!w) return FALSE;
  Region area;
  bool moved = false;
  bool sized = false;
  {
    StructureLock lock;
    area = VisibleShape(w.get());
    RECT old = w->rect;
    RECT next = old;
    if (!(flags & SWP_NOMOVE)) next = RectFromSize(x, y, old.right - old.left, old.bottom - old.top);
    // Builds on the position chosen above, so moving and sizing work alone or together. With
    // SWP_NOMOVE the old corner stays and only the far edges change.
    if (!(flags & SWP_NOSIZE)) next = RectFromSize(next.left, next.top, cx, cy);
    moved = next.left != old.left || next.top != old.top;
    sized = (next.right - next.left) != (old.right - old.left) || (next.bottom - next.top) != (old.bottom - old.top);
    w->rect = next;
    if (!(flags & SWP_NOZORDER)) {
      std::vector<Window*>& list = SiblingList(w->parent);
      Window* after = ws.Lookup(insertAfter);
      // The window leaves the list before its new place is sought: erasing shifts the positions,
      // so an iterator found earlier would be wrong.
      Unlink(w.get());
      if (insertAfter == HwndBottom()) {
        list.push_back(w.get());
      } else if (after && after != w.get() && std::find(list.begin(), list.end(), after) != list.end()) {
        list.insert(std::find(list.begin(), list.end(), after) + 1, w.get());
      } else {
        LinkOnTop(w.get());
      }
    }
    if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    Region now = VisibleShape(w.get());
    // Joins where the window was with where it is now, so both the uncovered and the newly covered
    // parts are redrawn.
    area.CombineRgn(&area, &now, RGN_OR);
  }
  if (!(flags & SWP_NOREDRAW)) ws.Expose(area);
  if (moved) {
    POINT origin;
    {
      Lock lock(ws.treeLock);
      origin = PositionInParent(w.get());
    }
    SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  }
  // WM_MOVE may have destroyed the window, so it is checked again before its client size is read.
  if (sized && IsWindow(hwnd)) {
    RECT client;
    GetClientRect(hwnd, &client);
    SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  }
  return TRUE;
}

// ---- showing, enabling, regions -------------------------------------------------------------------

BOOL ShowWindow(HWND hwnd, int command) {
  WindowSystem& ws = WS();
  std::shared_ptr<Window> w = ws.Hold(hwnd);
  if (!w) return FALSE;
  bool show = command != SW_HIDE;
  bool was;
  {
    Lock lock(ws.treeLock);
    was = (w->style & WS_VISIBLE) != 0;
  }
  // Any command but SW_HIDE means show. When the state already matches, no message is sent and
  // nothing is redrawn; the result tells whether the window was visible before.
  if (show == was) return was ? TRUE : FALSE;
  SendMessageA(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  if (!IsWindow(hwnd)) return was ? TRUE : FALSE;
  if (!show) {
    // A hidden child's focus (its own or a descendant's) goes to its parent.
    HWND parent = nullptr;
    {
      Lock lock(ws.treeLock);
      if ((w->style & WS_CHILD) && w->parent && ws.focus && InSubtree(w.get(), ws.focus)) parent = w->parent->hwnd;
    }
    if (parent) SetFocus(parent);
  }
  Region area;
  {
    StructureLock lock;
    // Hiding needs the shape from before the bit is cleared, showing the one from after it is set.
    // In the opposite order both would be empty.
    if (!show) area = VisibleShape(w.get());
    if (show) {
      w->style |= WS_VISIBLE;
      area = VisibleShape(w.get());
    } else {
      w->style &= ~WS_VISIBLE;
    }
  }
  ws.Expose(area);
  return was ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  Lock lock(WS().treeLock);
  Window* w = WS().Lookup(hwnd);
  return w && WS().VisibleChain(w) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  WindowSystem& ws = WS();
  bool wasDisabled;
  bool releaseCapture = false;
  {
    Lock lock(ws.treeLock);
    Window* w = ws.Lookup(hwnd);
    if (!w) return FALSE;
    wasDisabled = (w->style & WS_DISABLED) != 0;
    // The window is already in the wanted state, for example enable is TRUE and it was not
    // disabled, so no WM_ENABLE is sent.
    if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
    if (enable) {
      w->style &= ~WS_DISABLED;
    } else {
      w->style |= WS_DISABLED;
      // The capture may lie with a descendant, which cannot go on holding the pointer below a
      // disabled window.
      releaseCapture = ws.capture && InSubtree(w, ws.capture);
    }
  }
  // A disabled window gives up the pointer it held.
  if (releaseCapture) ReleaseCapture();
  SendMessageA(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Lock lock(WS().treeLock);
  Window* w = WS().Lookup(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
  WindowSystem& ws = WS();
  Region area;
  {
    StructureLock lock;
    Window* w = ws.Lookup(hwnd);
    if (!w) return 0;
    const Region* given = RegionFromHandle(region);
    // A null handle removes the window's region, while a handle that names no region is an error
    // and changes nothing.
    if (region && !given) return 0;
    area = VisibleShape(w);
    w->hasRegion = given != nullptr;
    // Copied into the record, so deleting the caller's handle below does not affect it. The flag
    // tells a window without a region from one whose region is empty.
    w->region = given ? *given : Region();
    Region now = VisibleShape(w);
    area.CombineRgn(&area, &now, RGN_OR);
  }
  // The system owns the region from now on.
  if (region) DeleteObject(region);
  if (redraw) ws.Expose(area);
  return 1;
}

int GetWindowRgn(HWND hwnd, HRGN region) {
  Lock lock(WS().treeLock);
  Window* w = WS().Lookup(hwnd);
  if (!w || !w->hasRegion) return RGN_ERROR;
  if (!SetRgnFromRegion(region, w->region)) return RGN_ERROR;
  return w->region.Complexity();
}

// ---- painting --------------------------------------------------------------------------------------------

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  WindowSystem& ws = WS();
  Lock lock(ws.treeLock);  // before the lookup: another thread may be destroying the window
  Window* w = ws.Lookup(hwnd);
  if (!w) return FALSE;
  RECT client = ClientRectOf(w);
  RECT area = client;
  if (rect) {
    RECT device = ws.ClientRectToDevice(w, *rect);
    // Clipped to the client area: in a client 200 wide, 150 to 250 becomes 150 to 200. A rectangle
    // wholly outside marks nothing and still counts as success.
    if (!IntersectRect(&area, &device, &client)) return TRUE;
  }
  ws.Invalidate(w, Region::FromRect(area), erase != FALSE);
  return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
  // No region means the whole client area.
  if (!region) return InvalidateRect(hwnd, nullptr, erase);
  WindowSystem& ws = WS();
  Lock lock(ws.treeLock);
  Window* w = ws.Lookup(hwnd);
  const Region* r = RegionFromHandle(region);
  if (!w || !r) return FALSE;
  ws.Invalidate(w, ws.ClientRegionToDevice(w, *r), erase != FALSE);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Lock lock(WS().treeLock);
  Window* w = WS().Lookup(hwnd);
  if (!w) return FALSE;
  if (!rect) {
    w->update = Region();
  } else {
    Region valid = Region::FromRect(WS().ClientRectToDevice(w, *rect));
    w->update.CombineRgn(&w->update, &valid, RGN_DIFF);
  }
  // With nothing left to paint, no background erase is owed either. A pending frame repaint is not
  // affected.
  if (w->update.IsEmpty()) w->erasePending = false;
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  bool pending;
  {
    Lock lock(WS().treeLock);
    Window* w = WS().Lookup(hwnd);
    if (!w) return FALSE;
    // A frame that needs painting counts too, because the default WM_PAINT reaches it through
    // BeginPaint. The message goes straight to the procedure without waiting for the message loop.
    pending = !w->update.IsEmpty() || w->ncPending;
  }
  if (pending) SendMessageA(hwnd, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
  Lock lock(WS().treeLock);
  Window* w = WS().Lookup(hwnd);
  RECT box{0, 0, 0, 0};
  // The update region is stored in the coordinates ClientRectToDevice produces; the same
  // conversion brings its box back to the caller's.
  if (w && w->update.GetRgnBox(&box) != NULLREGION) box = WS().ClientRectToDevice(w, box);
  if (rect) *rect = box;
  return w && !w->update.IsEmpty() ? TRUE : FALSE;
}

HDC GetDC(HWND hwnd) {
  WindowSystem& ws = WS();
  Lock lock(ws.treeLock);
  Window* w = ws.Lookup(hwnd);
  if (!w) return nullptr;
  return ws.OpenDC(w, nullptr, false);
}

HDC GetWindowDC(HWND hwnd) {
  WindowSystem& ws = WS();
  Lock lock(ws.treeLock);
  Window* w = ws.Lookup(hwnd);
  if (!w) return nullptr;
  return ws.OpenDC(w, nullptr, true);
}

int ReleaseDC(HWND, HDC dc) { return WS().CloseDC(dc) ? 1 : 0; }

// Paints in a fixed order: frame, then background, then whatever the caller draws. Messages are
// sent with no lock held, so each piece of pending state is taken and cleared under the lock
// before it is acted on.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  WindowSystem& ws = WS();
  std::shared_ptr<Window> w = ws.Hold(hwnd);
  if (!w || !ps) return nullptr;
  bool frame;
  {
    Lock lock(ws.treeLock);
    frame = w->ncPending;
    // Cleared before the message goes out, so a request for the frame that arrives while it is
    // being painted is kept for the next round.
    w->ncPending = false;
  }
  if (frame) SendMessageA(hwnd, WM_NCPAINT, 1, 0);
  Region update;
  bool erase;
  {
    Lock lock(ws.treeLock);
    update = w->update;
    erase = w->erasePending;
    // Read and cleared under one lock. An area invalidated from here on starts a new update region
    // and leads to another paint; clearing it in EndPaint would lose such areas.
    w->update = Region();
    w->erasePending = false;
  }
  HDC dc;
  {
    Lock lock(ws.treeLock);
    dc = ws.OpenDC(w.get(), &update, false);
  }
  *ps = PAINTSTRUCT{};
  ps->hdc = dc;
  if (update.GetRgnBox(&ps->rcPaint) != NULLREGION) {
    Lock lock(ws.treeLock);
    ps->rcPaint = ws.ClientRectToDevice(w.get(), ps->rcPaint);
  }
  // fErase tells the caller that the background is still its job: it is TRUE when an erase was due
  // and WM_ERASEBKGND returned 0.
  if (erase) ps->fErase = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0 ? TRUE : FALSE;
  return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
  if (!ps || !ps->hdc) return FALSE;
  // Only the context is closed; the update region was already emptied in BeginPaint.
  return WS().CloseDC(ps->hdc) ? TRUE : FALSE;
}

// ---- messages and timers ------------------------------------------------------------------------------

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<MessageQueue> queue;
  {
    Lock lock(WS().treeLock);
    Window* w = WS().Lookup(hwnd);
    if (!w) return 0;
    queue = w->queue;
  }
  // On the owner thread the procedure runs at once as a plain call. From another thread the
  // message is handed to the owner's queue, with the tree lock already released so that the owner
  // can take it while handling the message.
  if (!queue || queue->IsOwnerThread()) return CallWindowProcedure(hwnd, message, wParam, lParam);
  return queue->SendFromOtherThread(MSG{hwnd, message, wParam, lParam, GetTickCount(), POINT{0, 0}});
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Without a window the message goes to the calling thread's own queue. DispatchMessageA drops
  // such messages, so the message loop has to pick them out itself.
  if (!hwnd) {
    MessageQueue::ForCurrentThread()->Post(MSG{nullptr, message, wParam, lParam, GetTickCount(), POINT{0, 0}});
    return TRUE;
  }
  // The window may be destroyed by its owner at any moment; the lookup and
  // the queue reference are taken together under the tree lock.
  std::shared_ptr<MessageQueue> queue;
  {
    Lock lock(WS().treeLock);
    Window* w = WS().Lookup(hwnd);
    if (!w) return FALSE;
    queue = w->queue;
  }
  if (!queue) return FALSE;
  queue->Post(MSG{hwnd, message, wParam, lParam, GetTickCount(), POINT{0, 0}});
  return TRUE;
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT, UINT) {
  if (!msg) return FALSE;
  // Only the window filter is honored; the message range is ignored.
  return MessageQueue::ForCurrentThread()->Get(msg, hwnd) ? TRUE : FALSE;
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT, UINT, UINT removeFlags) {
  if (!msg) return FALSE;
  return MessageQueue::ForCurrentThread()->Peek(msg, hwnd, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

// The input system here posts characters itself (the desktop driver's Char),
// so there is nothing left to translate.
BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  // Runs the procedure on the calling thread, past the owner check of SendMessageA, so a message
  // should be dispatched by the thread that fetched it.
  return CallWindowProcedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) { MessageQueue::ForCurrentThread()->PostQuit(exitCode); }

BOOL WaitMessage() {
  MessageQueue::ForCurrentThread()->WaitForWork();
  return TRUE;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC) {
  std::shared_ptr<MessageQueue> queue;
  {
    Lock lock(WS().treeLock);
    Window* w = WS().Lookup(hwnd);
    if (!w) return 0;
    queue = w->queue;
  }
  if (!queue) return 0;
  // Shorter periods are raised to the system minimum, as on Windows.
  constexpr UINT kMinimum = 10;
  // A period of 1 ms becomes 10, while 50 stays 50. The callback argument is not used.
  queue->SetTimer(hwnd, id, std::max(elapse, kMinimum), GetTickCount());
  // 0 means failure, so a timer with id 0 reports 1. It is still kept under id 0, which is the id
  // KillTimer needs.
  return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  std::shared_ptr<MessageQueue> queue;
  {
    Lock lock(WS().treeLock);
    Window* w = WS().Lookup(hwnd);
    if (!w) return FALSE;
    queue = w->queue;
  }
  return queue && queue->KillTimer(hwnd, id) ? TRUE : FALSE;
}

// ---- input ----------------------------------------------------------------------------------------------------

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
  if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) return FALSE;
  WindowSystem& ws = WS();
  Lock lock(ws.treeLock);
  Window* w = ws.Lookup(track->hwndTrack);
  if (!w) return FALSE;
  auto& list = ws.leaveTracking;
  auto it = std::find(list.begin(), list.end(), track->hwndTrack);
  if (track->dwFlags & TME_CANCEL) {
    if ((track->dwFlags & TME_LEAVE) && it != list.end()) list.erase(it);
    return TRUE;
  }
  // Leaving is the only thing tracked; other requests are accepted without effect.
  if (!(track->dwFlags & TME_LEAVE)) return TRUE;
  if (ws.WindowFromPoint(ws.pointer) != w) {
    // Asked while the pointer is elsewhere: the notification comes at once.
    w->queue->Post(MSG{track->hwndTrack, WM_MOUSELEAVE, 0, 0, GetTickCount(), ws.pointer});
    // The notification has just been posted, so an earlier request is dropped to keep it from
    // being answered twice.
    if (it != list.end()) list.erase(it);
    return TRUE;
  }
  // Asking again while already tracked adds no second entry, so one departure is not listed twice.
  if (it == list.end()) list.push_back(track->hwndTrack);
  return TRUE;
}

HWND SetCapture(HWND hwnd) {
  WindowSystem& ws = WS();
  HWND old;
  {
    Lock lock(ws.treeLock);
    Window* w = ws.Lookup(hwnd);
    if (!w) return nullptr;
    old = HandleOf(ws.capture);
    ws.capture = w;
  }
  // Sent after the change and outside the lock, so a handler that calls GetCapture already sees
  // the new holder. Capturing again for the same window sends nothing.
  if (old && old != hwnd) SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL ReleaseCapture() {
  WindowSystem& ws = WS();
  HWND old;
  {
    Lock lock(ws.treeLock);
    old = HandleOf(ws.capture);
    // Cleared before the message: a handler of WM_CAPTURECHANGED that releases the capture again
    // finds no holder, which ends the recursion.
    ws.capture = nullptr;
  }
  if (old) SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  Lock lock(WS().treeLock);
  return HandleOf(WS().capture);
}

HWND SetFocus(HWND hwnd) {
  WindowSystem& ws = WS();
  HWND old;
  if (hwnd == nullptr) {
    // No window has the focus: keys go nowhere until one takes it.
    {
      Lock lock(ws.treeLock);
      old = HandleOf(ws.focus);
      ws.focus = nullptr;
    }
    if (old) SendMessageA(old, WM_KILLFOCUS, 0, 0);
    return old;
  }
  {
    Lock lock(ws.treeLock);
    Window* w = ws.Lookup(hwnd);
    if (!w) return nullptr;
    old = HandleOf(ws.focus);
    // Setting the focus where it already is sends no messages.
    if (old == hwnd) return old;
    // The focus changes before either window is told, so a handler of WM_KILLFOCUS that asks
    // GetFocus gets the new window.
    ws.focus = w;
  }
  if (old) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  // The dialog manager hears of the move last, after the window has handled WM_SETFOCUS. The
  // parent is looked up now because the handlers may have moved or destroyed the window.
  if (HWND parent = GetParent(hwnd)) DialogFocusMoved(parent, hwnd);
  return old;
}

HWND GetFocus() {
  Lock lock(WS().treeLock);
  return HandleOf(WS().focus);
}

HWND WindowFromPoint(POINT screenPoint) {
  Lock lock(WS().treeLock);
  return HandleOf(WS().WindowFromPoint(screenPoint));
}

UINT GetDoubleClickTime() {
  Lock lock(WS().treeLock);
  return WS().doubleClickTime;
}

BOOL SetDoubleClickTime(UINT ms) {
  Lock lock(WS().treeLock);
  WS().doubleClickTime = ms == 0 ? 500 : ms;  // 0 restores the default, as on Windows
  return TRUE;
}

// ---- default processing --------------------------------------------------------------------------------------

namespace {

// The caption font of the non-client metrics, as Windows 10 sets it:
// 9-point Segoe UI (the font mapper stands in for it where it is missing).
HFONT CreateCaptionFont() {
  LOGFONTA lf{};
  // A negative height asks for the size of the characters without internal leading: 9 points at 96
  // dots per inch are 9 * 96 / 72 = 12 pixels.
  lf.lfHeight = -12;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::strcpy(lf.lfFaceName, "Segoe UI");
  return CreateFontIndirectA(&lf);
}

// The window's text in its caption bar: white, left-aligned a few pixels in,
// cut short with an ellipsis when it does not fit. A mirrored window's
// context is mirrored too, so there the same text box sits at the right,
// and its text reads right to left, as a mirrored caption shows.
void PaintCaptionText(HDC dc, const RECT& bar, const std::string& text, bool mirrored) {
  if (text.empty()) return;
  constexpr int kMargin = 5;
  RECT box{bar.left + kMargin, bar.top, bar.right - kMargin, bar.bottom};
  // Margins of 5 on each side leave no room in a bar 10 pixels wide or less.
  if (box.right <= box.left) return;
  HFONT font = CreateCaptionFont();
  HGDIOBJ before = SelectObject(dc, font);
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkMode(dc, TRANSPARENT);
  // DT_NOPREFIX shows an ampersand in a title as it is instead of underlining the next letter.
  UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
  if (mirrored) format |= DT_RTLREADING;
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
  // The earlier font goes back first, since a font must not be deleted while it is selected into a
  // context.
  SelectObject(dc, before);
  DeleteObject(font);
}

// Copies what it needs under the lock and draws from the copies, so the lock is not held while
// painting.
void PaintFrame(HWND hwnd) {
  WindowSystem& ws = WS();
  RECT in;
  RECT outer;
  DWORD style;
  DWORD exStyle;
  std::string text;
  {
    Lock lock(ws.treeLock);
    Window* w = ws.Lookup(hwnd);
    if (!w) return;
    style = w->style;
    exStyle = w->exStyle;
    text = w->text;
    in = WindowSystem::NonClientInsets(w->style, w->exStyle);
    RECT r = ws.ScreenRect(w);
    outer = RECT{0, 0, r.right - r.left, r.bottom - r.top};
  }
  // A window without borders or caption has no frame to draw.
  if (in.left == 0 && in.top == 0 && in.right == 0 && in.bottom == 0) return;
  Region frame = Region::FromRect(outer);
  Region client = Region::FromRect(in.left, in.top, outer.right - in.right, outer.bottom - in.bottom);
  // The frame is the window rectangle minus the client area. Used as the clip, it keeps the fill
  // below from painting over the client's contents.
  frame.CombineRgn(&frame, &client, RGN_DIFF);
  HDC handle = GetWindowDC(hwnd);
  DeviceContext* dc = DcFromHandle(handle);
  if (!dc) return;
  dc->SelectClipRgn(&frame);
  dc->FillSolidRect(&outer, RGB(240, 240, 240));
  // WS_CAPTION consists of two bits, one of them WS_BORDER, so the comparison is needed: a window
  // with only a border would pass a plain bit test.
  if ((style & WS_CAPTION) == WS_CAPTION) {
    // The left inset also serves as the thickness of the border above the bar. With insets of 8 at
    // the left and 31 at the top, the caption runs from y 8 to 31.
    RECT caption{in.left, in.left, outer.right - in.right, in.top};
    dc->FillSolidRect(&caption, RGB(0, 84, 153));
    PaintCaptionText(handle, caption, text, (exStyle & WS_EX_LAYOUTRTL) != 0);
  }
  const COLORREF border = RGB(100, 100, 100);
  // The outline is drawn last as four strips one pixel thick, so the fills above cannot cover it.
  dc->FillSolidRect(0, 0, outer.right, 1, border);
  dc->FillSolidRect(0, outer.bottom - 1, outer.right, 1, border);
  dc->FillSolidRect(0, 0, 1, outer.bottom, border);
  dc->FillSolidRect(outer.right - 1, 0, 1, outer.bottom, border);
  ReleaseDC(hwnd, handle);
}

}  // namespace

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowSystem& ws = WS();
  switch (message) {
    case WM_NCCREATE:
      // Zero here would make CreateWindowInternal abandon the window.
      return TRUE;
    case WM_SETTEXT: {
      bool caption;
      {
        Lock lock(ws.treeLock);
        Window* w = ws.Lookup(hwnd);
        if (!w) return FALSE;
        w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        // A hidden window, or one without a full caption, has no title on the screen to refresh.
        caption = (w->style & WS_CAPTION) == WS_CAPTION && (w->style & WS_VISIBLE);
      }
      // The caption shows the new text at once, as on Windows.
      if (caption) PaintFrame(hwnd);
      return TRUE;
    }
    case WM_GETTEXT: {
      Lock lock(ws.treeLock);
      Window* w = ws.Lookup(hwnd);
      return w ? CopyOut(w->text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam)) : 0;
    }
    case WM_GETTEXTLENGTH: {
      Lock lock(ws.treeLock);
      Window* w = ws.Lookup(hwnd);
      return w ? static_cast<LRESULT>(w->text.size()) : 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Nothing is drawn by hand, yet this pair paints the frame and the background and empties
      // the update region. Without it the window would stay marked for painting.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_NCPAINT:
      PaintFrame(hwnd);
      return 0;
    case WM_ERASEBKGND: {
      DeviceContext* dc = DcFromHandle(reinterpret_cast<HDC>(wParam));
      bool has;
      COLORREF color;
      RECT client;
      {
        Lock lock(ws.treeLock);
        Window* w = ws.Lookup(hwnd);
        if (!w) return 0;
        has = w->hasBackground;
        color = w->background;
        client = ClientRectOf(w);
      }
      // 0 reports that nothing was erased, which BeginPaint passes on to the caller in fErase.
      if (!dc || !has) return 0;
      dc->FillSolidRect(&client, color);
      return 1;
    }
    case WM_SETCURSOR: {
      // The parent chain may claim the cursor first; otherwise the window
      // under the pointer shows its class cursor.
      HWND parent = GetParent(hwnd);
      // Through their own default processing the ancestors ask their parents in turn, so the
      // outermost window gets the first say.
      if (parent && SendMessageA(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      // wParam still names the window under the pointer while the message climbs, so an ancestor's
      // default processing fails this test and does not set its own cursor.
      if (reinterpret_cast<HWND>(wParam) == hwnd && LOWORD(static_cast<std::uintptr_t>(lParam)) == HTCLIENT) {
        HCURSOR cursor = nullptr;
        {
          Lock lock(ws.treeLock);
          if (Window* w = ws.Lookup(hwnd)) cursor = w->classCursor;
        }
        if (cursor) {
          SetCursor(cursor);
          return TRUE;
        }
      }
      return FALSE;
    }
    case WM_MOUSEWHEEL: {
      // Unhandled wheel turns go up to the parent.
      HWND parent = (static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)) & WS_CHILD) ? GetParent(hwnd) : nullptr;
      // Only a child passes the wheel on; at a top-level window the message ends with 0.
      return parent ? SendMessageA(parent, message, wParam, lParam) : 0;
    }
    case WM_CLOSE:
      // Closing means destroying by default. A procedure that wants to keep its window handles
      // WM_CLOSE itself and does not pass it here.
      DestroyWindow(hwnd);
      return 0;
    case WM_NCHITTEST:
      return HTCLIENT;
    default:
      return 0;
  }
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Calls the given procedure directly and not the window's current one, which is how a
  // replacement procedure hands messages to the one it replaced.
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// ---- system values and message boxes -------------------------------------------------------------------------------

int GetSystemMetrics(int index) {
  WindowSystem& ws = WS();
  Lock lock(ws.treeLock);
  switch (index) {
    case SM_CXSCREEN:
      return ws.screen.width();
    case SM_CYSCREEN:
      return ws.screen.height();
    case SM_CXDOUBLECLK:
      return ws.doubleClickCx;
    case SM_CYDOUBLECLK:
      return ws.doubleClickCy;
    default:
      return 0;
  }
}

COLORREF GetSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW:
      return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
    case COLOR_INFOTEXT:
    case COLOR_MENUTEXT:
      return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT:
      return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT:
      return RGB(255, 255, 255);
    case COLOR_GRAYTEXT:
      return RGB(109, 109, 109);
    case COLOR_MENU:
    case COLOR_BTNFACE:
      return RGB(240, 240, 240);
    case COLOR_INFOBK:
      return RGB(255, 255, 225);
    case COLOR_DESKTOP: {
      // The desktop color is the one entry kept in the window system's state, so only this case
      // takes the lock. RegisterClassA may come here with the lock already held, which works
      // because the mutex is recursive.
      Lock lock(WS().treeLock);
      return WS().desktopColor;
    }
    default:
      return RGB(0, 0, 0);
  }
}

namespace {

int DefaultButton(UINT type) {
  // The mask removes the icon and default-button flags, so only the set of buttons decides the
  // answer recorded for the box.
  switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return IDYES;
    default:
      return IDOK;
  }
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  MessageBoxRecord record{owner, text ? text : "", caption ? caption : "Error", type, DefaultButton(type)};
  // The owner cannot be used while the box is up, as with a real modal box.
  HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  // The whole top-level window is disabled, even when the owner is a child inside it. The result
  // tells whether it was disabled already.
  BOOL wasDisabled = top ? EnableWindow(top, FALSE) : FALSE;
  int result = RunMessageBox(top, record);
  // Only the call that disabled the window enables it again. A second box opened over the first
  // finds it disabled and leaves it so, and the owner stays blocked until the first box ends.
  if (top && !wasDisabled) EnableWindow(top, TRUE);
  return result;
}

}  // namespace platform
