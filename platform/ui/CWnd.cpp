/*
 * Ties C++ objects to window handles and turns window messages into virtual handler calls. An
 * object meets its window through CreateEx, where a creation hook attaches it, or through
 * SubclassWindow; both enter it in a shared, locked handle map and save the procedure they
 * replace. From then on a message goes from StandardWindowProc through the map to WindowProc, then
 * Dispatch, then a handler, whose default ends in the saved procedure. WM_NCDESTROY undoes the tie
 * and calls PostNcDestroy last. The remaining members forward to platform functions on m_hWnd, and
 * the pending creation and the temporary wrappers are kept per thread.
 */
#include "platform/ui/CWnd.h"

#include <climits>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/api/WinBase.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CRgn.h"

namespace platform {
namespace {

// The handle map: which object stands for which window. Host threads look
// windows up too (FromHandle), so it has a lock of its own.
struct HandleMap {
  std::mutex mutex;
  // Pointers are borrowed: Attach enters them and Detach removes them, and the map never deletes
  // an object.
  std::unordered_map<HWND, CWnd*> objects;
};

HandleMap& Map() {
  static HandleMap* map = new HandleMap();  // outlives every static window
  return *map;
}

// The object whose window is being created on this thread.
thread_local CWnd* creating = nullptr;

// Windows made without an object (a dialog's controls) still get one when a
// program asks for them: a temporary object of this thread that only wraps
// the handle. Temporaries of windows that are gone are dropped as new ones
// are made, so there are never more than live windows asked for.
struct TemporaryObjects {
  std::unordered_map<HWND, std::unique_ptr<CWnd>> objects;
};
thread_local TemporaryObjects temporaries;

CWnd* Wrap(HWND hwnd) {
  if (!hwnd) return nullptr;
  // An attached object wins over a cached wrapper, so once a control is subclassed, lookups give
  // the real object even if a wrapper was handed out before.
  if (CWnd* permanent = CWnd::FromHandle(hwnd)) return permanent;
  if (!IsWindow(hwnd)) return nullptr;
  auto& objects = temporaries.objects;
  auto it = objects.find(hwnd);
  // Repeated requests for a live window give the same pointer on this thread.
  if (it != objects.end()) return it->second.get();
  // Erasing here deletes the wrappers of dead windows, so a pointer obtained earlier must not be
  // used once its window is gone. The iterator comes from erase when an entry is dropped, because
  // the old one is no longer valid then.
  for (auto i = objects.begin(); i != objects.end();) {
    i = IsWindow(i->first) ? std::next(i) : objects.erase(i);
  }
  auto wrapper = std::make_unique<CWnd>();
  // Set directly instead of through Attach: the wrapper stays out of the handle map, so FromHandle
  // still reports no object and SubclassWindow can still attach one. With no entry for the handle,
  // the destructor leaves the window alone.
  wrapper->m_hWnd = hwnd;
  CWnd* result = wrapper.get();
  objects.emplace(hwnd, std::move(wrapper));
  return result;
}

// The macros sign-extend each 16-bit half, so a point left of or above the origin stays negative:
// a low word of 0xFFFF gives x = -1, not 65535.
POINT PointFromLParam(LPARAM lp) { return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

// The width or height of a rectangle, for rectangles a host may stretch over
// the whole integer range.
int Extent(LONG from, LONG to) {
  // Subtracting in 64 bits avoids overflow before clamping. From -2147483648 to 2147483647 the
  // difference is 4294967295 and INT_MAX is returned; from 10 to 4 it is -6 and 0 is returned.
  long long d = static_cast<long long>(to) - from;
  return static_cast<int>(d > INT_MAX ? INT_MAX : d < 0 ? 0 : d);
}

#if defined(_WIN32)
// Windows has no class named "Window", which windows made without a class
// name get (and which hosts of the platform name): the class layer registers one in the module that holds it, with
// the traits the platform's own has (double clicks, a white background, the
// arrow), once, and creates such windows with that module's instance.
HINSTANCE ClassLayerInstance() {
  HMODULE self = nullptr;
  // The address of this very function selects the module, so the result is right whether the code
  // sits in a DLL or in the executable. The reference count is left unchanged, so no FreeLibrary
  // is due.
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&ClassLayerInstance), &self);
  return self;
}

HINSTANCE DefaultClassInstance() {
  // Initialising a function-local static runs the lambda once even when several threads arrive
  // together; later calls just return the stored instance.
  static const HINSTANCE instance = [] {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    // Once an object takes over such a window, this is the procedure saved in superProc_, so
    // Default() ends in the system's default processing.
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = ClassLayerInstance();
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "Window";
    RegisterClassA(&wc);
    return wc.hInstance;
  }();
  return instance;
}
#endif

}  // namespace

CWnd::CWnd() = default;

CWnd::~CWnd() {
  // The frames live on the stacks of WindowProc calls still in progress. Marking each one tells
  // those calls not to write to this object as they return.
  for (HandlingFrame* f = handling_; f; f = f->outer) f->objectGone = true;
  if (m_hWnd && !FromHandle(m_hWnd)) return;  // a temporary wrapper owns nothing
  // Messages sent from here reach the handlers of CWnd itself, since the derived part is already
  // destroyed. On success WM_NCDESTROY has run Detach, so m_hWnd is null afterwards.
  if (m_hWnd) DestroyWindow();
  // Deleted on a thread that may not destroy it: the window stays, but no
  // message reaches the object any more.
  if (m_hWnd) {
    // Must precede Detach, which clears superProc_. Without it the window would keep
    // StandardWindowProc, find no object and skip its class's own processing.
    if (superProc_) SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(superProc_));
    Detach();
  }
}

// Finds attached objects but not temporary wrappers, which Wrap adds. The lock covers the lookup
// alone, so a caller on another thread must itself make sure the object outlives its use of the
// pointer.
CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  HandleMap& map = Map();
  std::lock_guard<std::mutex> lock(map.mutex);
  auto it = map.objects.find(hwnd);
  return it == map.objects.end() ? nullptr : it->second;
}

void CWnd::Attach(HWND hwnd) {
  m_hWnd = hwnd;
  HandleMap& map = Map();
  std::lock_guard<std::mutex> lock(map.mutex);
  // Replaces an existing entry without asking, so callers check first that the window has no
  // object, as SubclassWindow does.
  map.objects[hwnd] = this;
}

void CWnd::Detach() {
  HandleMap& map = Map();
  {
    std::lock_guard<std::mutex> lock(map.mutex);
    auto it = map.objects.find(m_hWnd);
    // The entry goes only if it is this object's own, so another object attached to the same
    // handle keeps its place. The lookup needs m_hWnd, hence it is cleared afterwards.
    if (it != map.objects.end() && it->second == this) map.objects.erase(it);
  }
  m_hWnd = nullptr;
  superProc_ = nullptr;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  // Keeps the pairing one to one: an object holds at most one window, and a window that already
  // has an object is refused.
  if (m_hWnd || !hwnd || !IsWindow(hwnd) || FromHandle(hwnd)) return FALSE;
  // Entered in the map before the procedure is swapped, because StandardWindowProc finds its
  // object there; a message arriving in between would otherwise go to DefWindowProcA.
  Attach(hwnd);
  superProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::StandardWindowProc)));
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!parent || !parent->m_hWnd) return FALSE;
  // A missing control yields a null handle, which SubclassWindow refuses.
  return SubclassWindow(platform::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

HWND CWnd::UnsubclassWindow() {
  HWND hwnd = m_hWnd;
  if (!hwnd) return nullptr;
  // The procedure goes back while superProc_ still holds it; Detach clears it. The window itself
  // lives on and its handle is returned to the caller.
  if (superProc_) SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(superProc_));
  Detach();
  return hwnd;
}

// ---- attaching at creation -------------------------------------------------------

CWnd::CreationScope::CreationScope(CWnd* wnd) : previous_(creating) {
  creating = wnd;
  // With this thread's id the hook sees windows created on this thread alone, so creations on
  // other threads are never mistaken for this one.
  hook_ = SetWindowsHookExA(WH_CBT, &CWnd::CreationHook, nullptr, GetCurrentThreadId());
}

CWnd::CreationScope::~CreationScope() {
  if (hook_) UnhookWindowsHookEx(hook_);
  // Also withdraws the object when no window was made, for instance for an unknown class name;
  // otherwise the next window created under a hook could be claimed for it.
  creating = previous_;
}

LRESULT CWnd::CreationHook(int code, WPARAM wParam, LPARAM lParam) {
  // Only the first window made while the scope is open is the object's;
  // controls a dialog makes afterwards keep their own procedures.
  if (code == HCBT_CREATEWND && creating) {
    CWnd* wnd = creating;
    creating = nullptr;
    HWND hwnd = reinterpret_cast<HWND>(wParam);
    wnd->Attach(hwnd);
    wnd->superProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::StandardWindowProc)));
  }
  // With nested scopes the inner hook runs first and has cleared `creating`, so the outer hook
  // reached from here attaches nothing a second time.
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CWnd::StandardWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = FromHandle(hwnd);
  if (!wnd) return platform::DefWindowProcA(hwnd, message, wParam, lParam);
  // The handler may delete the object, so wnd is not touched after this call except for
  // WM_NCDESTROY.
  LRESULT result = wnd->WindowProc(message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // The handle is gone with this message; the object may delete itself.
    wnd->Detach();
    // Has to be the last use of wnd, since an override may delete it; the result is already in a
    // local variable.
    wnd->PostNcDestroy();
  }
  return result;
}

// ---- creation and destruction ------------------------------------------------

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id) {
  if (m_hWnd) return FALSE;
  HWND parentHandle = parent ? parent->m_hWnd : nullptr;
  // A child window needs a parent that already has its window, so parents must be created first.
  if ((style & WS_CHILD) && !parentHandle) return FALSE;
  HINSTANCE instance = nullptr;
#if defined(_WIN32)
  // Fetching the instance also registers the class, so this must happen before the creation call.
  // Other class names go with a null instance.
  if (!className || std::string(className) == "Window") instance = DefaultClassInstance();
#endif
  HWND hwnd;
  {
    CreationScope scope(this);
    // Edges become a position and a size: {10, 20, 110, 70} gives x = 10, y = 20, width 100 and
    // height 50. For a child window the menu argument carries the control id.
    hwnd = CreateWindowExA(exStyle, className ? className : "Window", windowName, style, rect.left, rect.top,
                           Extent(rect.left, rect.right), Extent(rect.top, rect.bottom), parentHandle,
                           reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), instance, nullptr);
  }
  // The hook sets m_hWnd during the call, so equality proves the object was attached to this very
  // window. If creation is aborted after that, WM_NCDESTROY has cleared m_hWnd again and the
  // object can be used for another attempt.
  return hwnd && m_hWnd == hwnd ? TRUE : FALSE;
}

// m_hWnd is cleared by StandardWindowProc during the call, not here. An object whose PostNcDestroy
// deletes it is gone when this returns.
BOOL CWnd::DestroyWindow() { return m_hWnd ? platform::DestroyWindow(m_hWnd) : FALSE; }

// Doing nothing leaves the object alive without a window; Detach has reset its state, so CreateEx
// or SubclassWindow can be called on it again.
void CWnd::PostNcDestroy() {}

// ---- tree and styles ----------------------------------------------------------

CWnd* CWnd::GetParent() const { return FromHandle(platform::GetParent(m_hWnd)); }

CWnd* CWnd::SetParent(CWnd* newParent) {
  if (!m_hWnd) return nullptr;
  // Null can also mean that the previous parent has no attached object, so it does not by itself
  // signal failure.
  return FromHandle(platform::SetParent(m_hWnd, newParent ? newParent->m_hWnd : nullptr));
}

CWnd* CWnd::GetTopLevelParent() const { return FromHandle(GetAncestor(m_hWnd, GA_ROOT)); }

std::vector<CWnd*> CWnd::GetChildren() const {
  std::vector<CWnd*> children;
  for (HWND c = GetWindow(m_hWnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    // Children without an object, such as a dialog's controls, appear as temporary wrappers, which
    // belong to the calling thread and must not be deleted by the caller.
    if (CWnd* w = Wrap(c)) children.push_back(w);
  }
  return children;
}

CWnd* CWnd::GetDlgItem(int id) const { return Wrap(platform::GetDlgItem(m_hWnd, id)); }

int CWnd::GetDlgCtrlID() const { return platform::GetDlgCtrlID(m_hWnd); }

BOOL CWnd::IsChild(const CWnd* other) const {
  return other && m_hWnd ? platform::IsChild(m_hWnd, other->m_hWnd) : FALSE;
}

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(GetWindowLongPtrA(m_hWnd, GWL_STYLE)); }

DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE)); }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  if (!m_hWnd) return FALSE;
  DWORD style = GetStyle();
  // A bit in both masks ends up set, because add is applied last. With style 0b0110, remove 0b0010
  // and add 0b1000 the result is 0b1100.
  DWORD next = (style & ~remove) | add;
  if (next == style) return FALSE;
  SetWindowLongPtrA(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(static_cast<LONG>(next)));
  // Read back because the system may not take over every requested bit; the answer reflects what
  // really changed.
  return GetStyle() != style ? TRUE : FALSE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
  if (!m_hWnd) return FALSE;
  DWORD style = GetExStyle();
  DWORD next = (style & ~remove) | add;
  if (next == style) return FALSE;
  SetWindowLongPtrA(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(static_cast<LONG>(next)));
  return TRUE;
}

std::string CWnd::GetClassName() const {
  char name[256];
  int n = platform::GetClassNameA(m_hWnd, name, sizeof name);
  // A failed call gives n = 0 and so an empty string; a name longer than 255 characters is cut to
  // fit the buffer.
  return std::string(name, static_cast<std::size_t>(n > 0 ? n : 0));
}

void CWnd::SetWindowText(const char* text) { platform::SetWindowTextA(m_hWnd, text); }

std::string CWnd::GetWindowText() const {
  int length = platform::GetWindowTextLengthA(m_hWnd);
  // One extra character holds the terminator: for "hello" the length is 5, the buffer 6 and n is
  // 5. The reported length may exceed the real one, so the string is cut to the count actually
  // copied.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  int n = platform::GetWindowTextA(m_hWnd, &text[0], length + 1);
  text.resize(static_cast<std::size_t>(n > 0 ? n : 0));
  return text;
}

// ---- geometry ------------------------------------------------------------------

void CWnd::GetWindowRect(RECT* rect) const {
  if (rect) platform::GetWindowRect(m_hWnd, rect);
}

void CWnd::GetClientRect(RECT* rect) const {
  if (rect) platform::GetClientRect(m_hWnd, rect);
}

void CWnd::ClientToScreen(POINT* p) const {
  if (p) platform::ClientToScreen(m_hWnd, p);
}

// Both corners are mapped, so that in a mirrored window (whose client x
// runs from its right edge) the rectangle still covers the client area it
// names; the system swaps the edges so that left stays left of right.
void CWnd::ClientToScreen(RECT* r) const {
  if (!r) return;
  POINT corners[2] = {{r->left, r->top}, {r->right, r->bottom}};
  platform::MapWindowPoints(m_hWnd, nullptr, corners, 2);
  *r = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void CWnd::ScreenToClient(POINT* p) const {
  if (p) platform::ScreenToClient(m_hWnd, p);
}

void CWnd::ScreenToClient(RECT* r) const {
  if (!r) return;
  POINT corners[2] = {{r->left, r->top}, {r->right, r->bottom}};
  // Both points go in one call, because a count of two is what makes the system treat them as a
  // rectangle and keep left and right in order for a mirrored window.
  platform::MapWindowPoints(nullptr, m_hWnd, corners, 2);
  *r = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

BOOL CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  return m_hWnd ? platform::MoveWindow(m_hWnd, x, y, width, height, repaint) : FALSE;
}

BOOL CWnd::MoveWindow(const RECT* rect, BOOL repaint) {
  if (!rect) return FALSE;
  // A rectangle whose right edge lies left of its left edge gets width 0 instead of a negative
  // one; the height works likewise.
  return MoveWindow(rect->left, rect->top, Extent(rect->left, rect->right), Extent(rect->top, rect->bottom), repaint);
}

BOOL CWnd::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return m_hWnd ? platform::SetWindowPos(m_hWnd, insertAfter, x, y, cx, cy, flags) : FALSE;
}

// ---- showing, enabling, regions --------------------------------------------------

BOOL CWnd::ShowWindow(int cmdShow) { return m_hWnd ? platform::ShowWindow(m_hWnd, cmdShow) : FALSE; }

BOOL CWnd::IsWindowVisible() const { return platform::IsWindowVisible(m_hWnd); }

BOOL CWnd::EnableWindow(BOOL enable) { return m_hWnd ? platform::EnableWindow(m_hWnd, enable) : FALSE; }

BOOL CWnd::IsWindowEnabled() const { return platform::IsWindowEnabled(m_hWnd); }

// Without a window the region is not handed over and 0 is returned, so it remains the caller's to
// delete.
int CWnd::SetWindowRgn(HRGN region, BOOL redraw) {
  // The system owns the region from now on, as on Windows.
  return m_hWnd ? platform::SetWindowRgn(m_hWnd, region, redraw) : 0;
}

int CWnd::GetWindowRgn(CRgn* out) const {
  // The system copies into an existing region, so `out` must already hold one.
  if (!out || !out->GetSafeHandle()) return RGN_ERROR;
  return platform::GetWindowRgn(m_hWnd, static_cast<HRGN>(out->GetSafeHandle()));
}

// ---- painting ----------------------------------------------------------------------

BOOL CWnd::InvalidateRect(const RECT* rect, BOOL erase) { return platform::InvalidateRect(m_hWnd, rect, erase); }

BOOL CWnd::ValidateRect(const RECT* rect) { return platform::ValidateRect(m_hWnd, rect); }

void CWnd::UpdateWindow() { platform::UpdateWindow(m_hWnd); }

BOOL CWnd::GetUpdateRect(RECT* rect, BOOL erase) const { return platform::GetUpdateRect(m_hWnd, rect, erase); }

CDC* CWnd::GetDC() {
  HDC handle = platform::GetDC(m_hWnd);
  if (!handle) return nullptr;
  auto* dc = new CDC();
  dc->Attach(handle);
  return dc;
}

int CWnd::ReleaseDC(CDC* dc) {
  if (!dc) return 0;
  // The handle is taken out of the object and given back before the object is deleted. The CDC
  // must come from GetDC of this same window and must not be used afterwards.
  int released = platform::ReleaseDC(m_hWnd, dc->Detach());
  delete dc;
  return released;
}

// ---- messages and timers -----------------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_hWnd ? platform::SendMessageA(m_hWnd, message, wParam, lParam) : 0;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_hWnd ? platform::PostMessageA(m_hWnd, message, wParam, lParam) : FALSE;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void*) {
  // The null callback makes ticks arrive as WM_TIMER messages, and so in OnTimer.
  return m_hWnd ? platform::SetTimer(m_hWnd, id, elapse, nullptr) : 0;
}

BOOL CWnd::KillTimer(UINT_PTR id) { return m_hWnd ? platform::KillTimer(m_hWnd, id) : FALSE; }

// ---- input --------------------------------------------------------------------------

CWnd* CWnd::SetCapture() { return m_hWnd ? FromHandle(platform::SetCapture(m_hWnd)) : nullptr; }

// Null when nothing on this thread has the capture, and also when the window that has it has no
// attached object.
CWnd* CWnd::GetCapture() { return FromHandle(platform::GetCapture()); }

CWnd* CWnd::SetFocus() { return m_hWnd ? FromHandle(platform::SetFocus(m_hWnd)) : nullptr; }

CWnd* CWnd::GetFocus() { return FromHandle(platform::GetFocus()); }

// ---- dispatch ----------------------------------------------------------------------

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Restored however the handler ends, a throw included (a frame left on
  // the list would be written to by the destructor after its call ended),
  // unless the handler deleted this object.
  struct Scope {
    CWnd* wnd;
    HandlingFrame frame;
    // Handlers nest: if OnLButtonDown moves the window, WM_SIZE is handled inside it and replaces
    // current_. Restoring the saved copy makes a later Default() in OnLButtonDown process
    // WM_LBUTTONDOWN again.
    CurrentMessage saved;
    ~Scope() {
      // The frame is on this call's stack, so it can be read even after the object has been
      // deleted; wnd then cannot.
      if (frame.objectGone) return;
      wnd->current_ = saved;
      wnd->handling_ = frame.outer;
    }
  } scope{this, HandlingFrame{handling_, false}, current_};
  handling_ = &scope.frame;
  current_ = CurrentMessage{message, wParam, lParam};
  return Dispatch(message, wParam, lParam);
}

// Unpacks the raw parameters for each handler. Handlers without a result make the message return
// 0, whatever their default processing returned.
LRESULT CWnd::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  // Decoded up front for every message, but meaningful only where lParam holds a packed point, as
  // in the mouse cases and WM_MOVE.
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
      // Sizes are read as unsigned words, unlike the signed position in WM_MOVE: a width of 40000
      // stays 40000 and does not become -25536.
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
      // wParam packs two values here, so `keys` would carry the delta as well: 0x00780008 splits
      // into flags 0x0008 and a delta of 120. The delta is signed.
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
      // Messages without a handler end here; a class that wants one of them overrides WindowProc.
      return DefWindowProc(message, wParam, lParam);
  }
}

// Uses the parameters as they arrived, so calling a base handler with altered arguments does not
// alter the default processing.
LRESULT CWnd::Default() { return DefWindowProc(current_.message, current_.wParam, current_.lParam); }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // After Detach there is no window left to process for.
  if (!m_hWnd) return 0;
  // A saved procedure has to be called through CallWindowProcA, since the value may be a special
  // handle instead of a plain function address.
  if (superProc_) return platform::CallWindowProcA(superProc_, m_hWnd, message, wParam, lParam);
  return platform::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM, LPARAM) { return FALSE; }

// ---- handlers: default processing ----------------------------------------------------

int CWnd::OnCreate() { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
// The default processing validates the update region. An override that neither does so itself nor
// calls this one gets WM_PAINT again and again.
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
// TRUE tells the system to stop further cursor processing, so an override that sets its own cursor
// returns TRUE without calling this one.
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
// The system's default processing destroys the window, so an override should not touch a
// self-deleting object after calling this.
void CWnd::OnClose() { Default(); }

}  // namespace platform
