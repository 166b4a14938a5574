/*
 * Keeps the tree of windows on one emulated screen and works out where each window lies, which of
 * its pixels show, what needs painting and who receives pointer input. Geometry runs from a window
 * up through its parents, and visibility, invalidation, hit testing and drawing contexts are built
 * on it. Exposure records update regions in the windows; a message queue later finds them through
 * FindWindowToPaint. The tree lists run from front to back, and the clipping and hit tests rely on
 * that order. Where both locks are needed, screenLock is taken before treeLock.
 */
#include "platform/headless/ui/WindowSystem.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/api/WinBase.h"
#include "platform/headless/gdi/GdiHandles.h"
#include "platform/headless/gdi/DeviceContext.h"
#include "platform/api/RectOps.h"
#include "platform/headless/ui/Controls.h"
#include "platform/headless/ui/Cursor.h"
#include "platform/headless/ui/MessageQueue.h"
#include "platform/headless/ui/WindowInternals.h"

namespace platform {
namespace {

constexpr int kCaptionHeight = 20;
constexpr int kDialogFrame = 3;

// Window positions come from hosts, so the sums near the ends of the
// integer range saturate instead of wrapping.
RECT Offset(RECT r, int dx, int dy) {
  // Each edge saturates on its own, so a rectangle pushed past the end of the range shrinks,
  // possibly to nothing, but its edges do not change order.
  return RECT{SaturatedAdd(r.left, dx), SaturatedAdd(r.top, dy), SaturatedAdd(r.right, dx), SaturatedAdd(r.bottom, dy)};
}

// The negative of INT_MIN does not fit in an int, so it becomes INT_MAX, one short of the exact
// value.
int Negated(LONG v) { return v == INT_MIN ? INT_MAX : -v; }

}  // namespace

WindowSystem& WindowSystem::Instance() {
  static WindowSystem* instance = new WindowSystem();  // outlives every static window
  return *instance;
}

WindowSystem::WindowSystem() {
  screen.Resize(1920, 1080);
  // The desktop colour is a COLORREF and has to be converted before it is written as pixels;
  // Expose converts it in the same way.
  screen.Fill(XrgbFromColorref(desktopColor));
  HCURSOR arrow = LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_ARROW));
  cursor = arrow;
  // The dialog class takes double clicks, as the system's dialog class does.
  classes["#32770"] = WindowClassInfo{DefDlgProcA, CS_DBLCLKS | CS_SAVEBITS, true, RGB(240, 240, 240), arrow};
  classes["Window"] = WindowClassInfo{DefWindowProcA, CS_DBLCLKS, true, RGB(255, 255, 255), arrow};
  classes["Static"] = WindowClassInfo{StaticWindowProc, 0, true, RGB(240, 240, 240), arrow};
  classes["Button"] = WindowClassInfo{ButtonWindowProc, CS_DBLCLKS, true, RGB(240, 240, 240), arrow};
  classes["ComboBox"] = WindowClassInfo{ComboBoxWindowProc, CS_DBLCLKS, true, RGB(255, 255, 255), arrow};
  classes["ComboLBox"] = WindowClassInfo{ComboListWindowProc, CS_DBLCLKS | CS_SAVEBITS, true, RGB(255, 255, 255), arrow};
  classes["ListBox"] = WindowClassInfo{ListBoxWindowProc, CS_DBLCLKS, true, RGB(255, 255, 255), arrow};
  classes["Edit"] = WindowClassInfo{EditWindowProc, CS_DBLCLKS, true, RGB(255, 255, 255),
                                    LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_IBEAM))};
  classes["#32770Box"] = WindowClassInfo{MessageBoxWindowProc, CS_DBLCLKS | CS_SAVEBITS, true, GetSysColor(COLOR_WINDOW), arrow};
  classes["#32770Color"] = WindowClassInfo{ColorChooserWindowProc, CS_DBLCLKS | CS_SAVEBITS, true, GetSysColor(COLOR_BTNFACE), arrow};
  classes["#32768"] = WindowClassInfo{MenuWindowProc, CS_SAVEBITS, true, GetSysColor(COLOR_MENU), arrow};
  classes["tooltips_class32"] = WindowClassInfo{ToolTipWindowProc, CS_DBLCLKS | CS_SAVEBITS, true, RGB(255, 255, 225), arrow};
}

// ---- handles ---------------------------------------------------------------

std::shared_ptr<Window> WindowSystem::AddWindow() {
  std::lock_guard<std::recursive_mutex> lock(treeLock);
  // Handles are never reused, so a stale handle never names a new window.
  auto w = std::make_shared<Window>();
  // The handle is taken and registered under the same lock, so two threads creating windows cannot
  // get the same one. The map keeps one reference to the record and the caller gets another.
  w->hwnd = reinterpret_cast<HWND>(nextHandle_);
  nextHandle_ += 4;
  handles_[w->hwnd] = w;
  return w;
}

// The returned reference keeps the record alive even if RemoveWindow runs meanwhile. Use this
// rather than Lookup when the record must outlast the tree lock.
std::shared_ptr<Window> WindowSystem::Hold(HWND hwnd) {
  if (!hwnd) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(treeLock);
  auto it = handles_.find(hwnd);
  return it == handles_.end() ? nullptr : it->second;
}

// Drops the map's reference, so the record lives on while somebody still holds it. Leave tracking
// and the last click are cleared as well, but topLevels, the parent's child list and the capture
// are not touched here.
void WindowSystem::RemoveWindow(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(treeLock);
  handles_.erase(hwnd);
  leaveTracking.erase(std::remove(leaveTracking.begin(), leaveTracking.end(), hwnd), leaveTracking.end());
  if (lastClick.hwnd == hwnd) lastClick.valid = false;
}

// The plain pointer does not keep the record alive; it is good only while the map or another
// holder still owns the window.
Window* WindowSystem::Lookup(HWND hwnd) {
  if (!hwnd) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(treeLock);
  auto it = handles_.find(hwnd);
  return it == handles_.end() ? nullptr : it->second.get();
}

// Class names match without regard to case, which a direct key lookup would not do, hence the
// scan. The result points into the table, so it is valid only while that entry stays there.
const WindowClassInfo* WindowSystem::FindClass(const std::string& name) {
  for (auto& entry : classes) {
    // std::equal reads as many characters from name as the entry has, so the lengths must agree
    // first.
    if (entry.first.size() != name.size()) continue;
    bool same = std::equal(entry.first.begin(), entry.first.end(), name.begin(),
                           [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                       std::tolower(static_cast<unsigned char>(b)); });
    if (same) return &entry.second;
  }
  return nullptr;
}

void WindowSystem::ResetScreen(int width, int height) {
  std::lock_guard<std::recursive_mutex> screenGuard(screenLock);
  std::lock_guard<std::recursive_mutex> treeGuard(treeLock);
  screen.Resize(width, height);
  // Exposing the whole new area repaints the bare desktop and marks the visible windows for
  // painting. Expose takes both locks again, which works because they are recursive.
  Expose(Region::FromRect(screen.bounds()));
}

// ---- geometry --------------------------------------------------------------

RECT WindowSystem::NonClientInsets(DWORD style, DWORD exStyle) {
  RECT in{0, 0, 0, 0};
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together, so the whole mask is compared;
  // testing for any bit would give a caption to a window with only a border.
  if ((style & WS_CAPTION) == WS_CAPTION) {
    in = RECT{kDialogFrame, kDialogFrame + kCaptionHeight, kDialogFrame, kDialogFrame};
  } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
    in = RECT{kDialogFrame, kDialogFrame, kDialogFrame, kDialogFrame};
  } else if (style & WS_BORDER) {
    in = RECT{1, 1, 1, 1};
  }
  // The client edge comes on top of the frame: a captioned window goes from insets of 3, 23, 3, 3
  // to 5, 25, 5, 5.
  if (exStyle & WS_EX_CLIENTEDGE) {
    in.left += 2;
    in.top += 2;
    in.right += 2;
    in.bottom += 2;
  }
  return in;
}

// Calls ScreenRect, which calls back here for the parent, so the two climb the tree together until
// a window without a parent ends the recursion.
POINT WindowSystem::ClientOrigin(const Window* w) const {
  RECT r = ScreenRect(w);
  RECT in = NonClientInsets(w->style, w->exStyle);
  return POINT{SaturatedAdd(r.left, in.left), SaturatedAdd(r.top, in.top)};
}

RECT WindowSystem::ScreenRect(const Window* w) const {
  RECT r = w->rect;
  if (!w->parent) return r;
  if (Mirrored(w->parent)) {
    // The child's rectangle is in the parent's mirrored client coordinates:
    // its left edge lies that far in from the parent's right edge.
    RECT c = ClientScreenRect(w->parent);
    // Left and right change places so that left stays the smaller. With the parent's client right
    // edge at 500, a child from 10 to 60 lies at 440 to 490 on the screen.
    return RECT{SaturatedAdd(c.right, Negated(r.right)), SaturatedAdd(r.top, c.top),
                SaturatedAdd(c.right, Negated(r.left)), SaturatedAdd(r.bottom, c.top)};
  }
  POINT o = ClientOrigin(w->parent);
  return Offset(r, o.x, o.y);
}

POINT WindowSystem::ClientToScreenPoint(const Window* w, POINT p) const {
  if (!Mirrored(w)) {
    POINT o = ClientOrigin(w);
    return POINT{SaturatedAdd(p.x, o.x), SaturatedAdd(p.y, o.y)};
  }
  RECT c = ClientScreenRect(w);
  return POINT{SaturatedAdd(c.right, Negated(p.x)), SaturatedAdd(p.y, c.top)};
}

// Undoes ClientToScreenPoint. When mirrored, x uses the same formula both ways, since subtracting
// from the right edge twice gives back the start.
POINT WindowSystem::ScreenToClientPoint(const Window* w, POINT p) const {
  if (!Mirrored(w)) {
    POINT o = ClientOrigin(w);
    return POINT{SaturatedAdd(p.x, Negated(o.x)), SaturatedAdd(p.y, Negated(o.y))};
  }
  RECT c = ClientScreenRect(w);
  return POINT{SaturatedAdd(c.right, Negated(p.x)), SaturatedAdd(p.y, Negated(c.top))};
}

POINT WindowSystem::ScreenPixelToClient(const Window* w, POINT p) const {
  POINT c = ScreenToClientPoint(w, p);
  // Points name the lines between pixels, and mirroring swaps the two sides of a pixel. With the
  // client's right edge at 500, screen column 499 gives 1, and taking off one makes it client
  // column 0.
  if (Mirrored(w)) c.x = SaturatedAdd(c.x, -1);
  return c;
}

POINT WindowSystem::ClientPixelToScreen(const Window* w, POINT p) const {
  POINT s = ClientToScreenPoint(w, p);
  // The same correction the other way: client column 0 maps to 500, and one less gives 499, the
  // last column inside the client area.
  if (Mirrored(w)) s.x = SaturatedAdd(s.x, -1);
  return s;
}

// Device coordinates count from the client area's upper-left corner even in a mirrored window. In
// a client area 200 wide, 10 to 60 becomes 140 to 190.
RECT WindowSystem::ClientRectToDevice(const Window* w, const RECT& r) const {
  if (!Mirrored(w)) return r;
  RECT c = ClientScreenRect(w);
  LONG width = c.right - c.left;
  return RECT{SaturatedAdd(width, Negated(r.right)), r.top, SaturatedAdd(width, Negated(r.left)), r.bottom};
}

Region WindowSystem::ClientRegionToDevice(const Window* w, const Region& r) const {
  if (!Mirrored(w)) return r;
  RECT c = ClientScreenRect(w);
  return r.Mirrored(c.right - c.left);
}

RECT WindowSystem::ClientScreenRect(const Window* w) const {
  RECT r = ScreenRect(w);
  RECT in = NonClientInsets(w->style, w->exStyle);
  RECT c{SaturatedAdd(r.left, in.left), SaturatedAdd(r.top, in.top), SaturatedAdd(r.right, -in.right),
         SaturatedAdd(r.bottom, -in.bottom)};
  // A window smaller than its frame would give crossed edges; it gets an empty client area
  // instead. A captioned window 4 wide at x 0 has left 3 and right 1, and right is raised to 3.
  if (c.right < c.left) c.right = c.left;
  if (c.bottom < c.top) c.bottom = c.top;
  return c;
}

// A window shows only if it and all its ancestors have WS_VISIBLE. Null counts as visible, so
// VisibleRegion tests for it beforehand.
bool WindowSystem::VisibleChain(const Window* w) const {
  for (; w; w = w->parent) {
    if (!(w->style & WS_VISIBLE)) return false;
  }
  return true;
}

Region WindowSystem::Shape(const Window* w) const {
  RECT r = ScreenRect(w);
  Region shape = Region::FromRect(r);
  if (w->hasRegion) {
    // A mirrored window's region counts from its upper-right corner.
    Region region = Mirrored(w) ? w->region.Mirrored(r.right - r.left) : w->region;
    region.OffsetRgn(r.left, r.top);
    // The intersection keeps a region that reaches beyond the window from adding pixels outside
    // its rectangle.
    shape.CombineRgn(&shape, &region, RGN_AND);
  }
  return shape;
}

// Starts with the window's own area in screen coordinates and cuts away whatever hides it, level
// by level up to the top. Null or hidden windows give an empty region.
Region WindowSystem::VisibleRegion(const Window* w, bool clientOnly) const {
  if (!w || !VisibleChain(w)) return Region();
  Region visible = Region::FromRect(clientOnly ? ClientScreenRect(w) : ScreenRect(w));
  Region shape = Shape(w);
  visible.CombineRgn(&visible, &shape, RGN_AND);
  for (const Window* x = w; x; x = x->parent) {
    const Window* parent = x->parent;
    const std::vector<Window*>& siblings = parent ? parent->children : topLevels;
    // Top-level windows always clip each other; children only on request.
    bool clipSiblings = !parent || (x->style & WS_CLIPSIBLINGS);
    if (clipSiblings) {
      for (const Window* s : siblings) {
        // Siblings listed before x lie in front of it; those from x onward cannot cover it, so the
        // loop stops there.
        if (s == x) break;
        if (!(s->style & WS_VISIBLE)) continue;
        Region above = Shape(s);
        visible.CombineRgn(&visible, &above, RGN_DIFF);
      }
    }
    // Each ancestor confines the result to its client area and its own region, so a child cannot
    // show over a parent's frame.
    if (parent) {
      Region parentClient = Region::FromRect(ClientScreenRect(parent));
      visible.CombineRgn(&visible, &parentClient, RGN_AND);
      if (parent->hasRegion) {
        Region parentShape = Shape(parent);
        visible.CombineRgn(&visible, &parentShape, RGN_AND);
      }
    }
  }
  Region screenArea = Region::FromRect(screen.bounds());
  visible.CombineRgn(&visible, &screenArea, RGN_AND);
  // Children are cut out only for client drawing and only on request; without WS_CLIPCHILDREN the
  // parent paints across them.
  if (clientOnly && (w->style & WS_CLIPCHILDREN)) {
    for (const Window* c : w->children) {
      if (!(c->style & WS_VISIBLE)) continue;
      Region child = Shape(c);
      visible.CombineRgn(&visible, &child, RGN_DIFF);
    }
  }
  return visible;
}

// ---- exposure and invalidation ----------------------------------------------

void WindowSystem::Invalidate(Window* w, const Region& clientArea, bool erase) {
  // The area counts from the client's upper-left corner, unmirrored, and the update region is
  // stored the same way. Only the part that is visible now is recorded.
  if (!w->hwnd || w->destroying) return;
  POINT o = ClientOrigin(w);
  Region area = clientArea;
  area.OffsetRgn(o.x, o.y);
  Region visible = VisibleRegion(w, true);
  Region added;
  added.CombineRgn(&area, &visible, RGN_AND);
  if (!added.IsEmpty()) {
    added.OffsetRgn(Negated(o.x), Negated(o.y));
    w->update.CombineRgn(&w->update, &added, RGN_OR);
    if (erase) w->erasePending = true;
    // No paint message is posted; the update region itself is what FindWindowToPaint looks for
    // once the queue is awake.
    if (w->queue) w->queue->Wake();
  }
  // With WS_CLIPCHILDREN the parent's painting leaves the children alone. Otherwise it draws over
  // them, so they must be repainted too. They receive the full area and clip it for themselves.
  if (w->style & WS_CLIPCHILDREN) return;
  for (Window* c : w->children) {
    if (!(c->style & WS_VISIBLE)) continue;
    POINT co = ClientOrigin(c);
    Region childArea = area;
    childArea.OffsetRgn(Negated(co.x), Negated(co.y));
    Invalidate(c, childArea, erase);
  }
}

void WindowSystem::ExposeWindow(Window* w, const Region& screenArea) {
  if (!(w->style & WS_VISIBLE)) return;
  Region visible = VisibleRegion(w, false);
  Region hit;
  hit.CombineRgn(&visible, &screenArea, RGN_AND);
  if (!hit.IsEmpty()) {
    Region client = Region::FromRect(ClientScreenRect(w));
    Region frame;
    // Whatever was hit outside the client area belongs to the frame, which is flagged as a whole
    // rather than by region.
    frame.CombineRgn(&hit, &client, RGN_DIFF);
    if (!frame.IsEmpty()) {
      w->ncPending = true;
      if (w->queue) w->queue->Wake();
    }
    POINT o = ClientOrigin(w);
    hit.OffsetRgn(Negated(o.x), Negated(o.y));
    Invalidate(w, hit, true);
  }
  // Without WS_CLIPCHILDREN, Invalidate may already have reached these children. Adding the same
  // area to an update region twice changes nothing.
  for (Window* c : w->children) ExposeWindow(c, screenArea);
}

void WindowSystem::Expose(const Region& screenArea) {
  std::lock_guard<std::recursive_mutex> screenGuard(screenLock);
  std::lock_guard<std::recursive_mutex> treeGuard(treeLock);
  Region uncovered = screenArea;
  Region bounds = Region::FromRect(screen.bounds());
  // Clipping to the screen comes first because the fill below writes straight into pixel rows and
  // must stay inside them.
  uncovered.CombineRgn(&uncovered, &bounds, RGN_AND);
  for (Window* w : topLevels) {
    ExposeWindow(w, screenArea);
    if (w->style & WS_VISIBLE) {
      Region shape = Shape(w);
      uncovered.CombineRgn(&uncovered, &shape, RGN_DIFF);
    }
  }
  // The desktop itself has no thread to paint it; it is painted here.
  std::uint32_t fill = XrgbFromColorref(desktopColor);
  for (const RECT& r : uncovered.Rects()) {
    for (int y = r.top; y < r.bottom; ++y) std::fill(screen.Row(y) + r.left, screen.Row(y) + r.right, fill);
  }
  // Windows may have appeared, gone or moved under a resting pointer.
  PointerMayHaveChanged();
}

void WindowSystem::PointerMayHaveChanged() {
  std::lock_guard<std::recursive_mutex> lock(treeLock);
  Window* under = WindowFromPoint(pointer);
  // Without this test every exposure would post a mouse move, even with the same window still
  // under the pointer.
  if ((under ? under->hwnd : nullptr) == lastUnder) return;
  DeliverPointer(WM_MOUSEMOVE, 0);
}

namespace {

// Looks at a window before its children, so a parent is painted first. A hidden window ends the
// search of its whole subtree.
Window* FindPaintable(Window* w, const MessageQueue* queue) {
  if (!(w->style & WS_VISIBLE)) return nullptr;
  if (w->queue.get() == queue && (!w->update.IsEmpty() || w->ncPending)) return w;
  for (Window* c : w->children) {
    if (Window* found = FindPaintable(c, queue)) return found;
  }
  return nullptr;
}

}  // namespace

HWND WindowSystem::FindWindowToPaint(const MessageQueue* queue) {
  std::lock_guard<std::recursive_mutex> lock(treeLock);
  for (Window* w : topLevels) {
    if (Window* found = FindPaintable(w, queue)) return found->hwnd;
  }
  return nullptr;
}

// ---- hit testing -------------------------------------------------------------

Window* WindowSystem::ChildFromPoint(Window* parent, POINT p) const {
  RECT client = ClientScreenRect(parent);
  // A point on the frame belongs to the window itself; no child is asked.
  if (!PtInRect(&client, p)) return parent;
  for (Window* c : parent->children) {
    if (!(c->style & WS_VISIBLE) || (c->exStyle & WS_EX_TRANSPARENT) || c->hitTransparent) continue;
    if (!Shape(c).PtInRegion(p)) continue;
    // A disabled child does not take the pointer; its parent gets it.
    if (c->style & WS_DISABLED) return parent;
    // The frontmost child that was hit decides, and the search continues inside it without trying
    // the siblings behind.
    return ChildFromPoint(c, p);
  }
  return parent;
}

Window* WindowSystem::WindowFromPoint(POINT p) const {
  for (Window* w : topLevels) {
    if (!(w->style & WS_VISIBLE) || (w->exStyle & WS_EX_TRANSPARENT)) continue;
    if (!Shape(w).PtInRegion(p)) continue;
    // A disabled top-level window still blocks those behind it, so the input goes to nobody unless
    // a window holds the capture.
    if (w->style & WS_DISABLED) return nullptr;
    return ChildFromPoint(w, p);
  }
  return nullptr;
}

// ---- pointer input --------------------------------------------------------------

void WindowSystem::PostLeaveNotifications(Window* under) {
  // Only the exact window under the pointer keeps its tracking, so moving from a parent onto its
  // child counts as leaving the parent. Handles whose window or queue is gone are dropped
  // silently.
  HWND underHandle = under ? under->hwnd : nullptr;
  std::vector<HWND> keep;
  for (HWND tracked : leaveTracking) {
    if (tracked == underHandle) {
      keep.push_back(tracked);
      continue;
    }
    Window* w = Lookup(tracked);
    if (!w || !w->queue) continue;
    // Tracking ends with the notification; the window asks again on its next move.
    w->queue->Post(MSG{tracked, WM_MOUSELEAVE, 0, 0, GetTickCount(), pointer});
  }
  leaveTracking.swap(keep);
}

void WindowSystem::DeliverPointer(UINT message, short wheelDelta) {
  std::lock_guard<std::recursive_mutex> lock(treeLock);
  Window* under = WindowFromPoint(pointer);
  // Records the window under the pointer, not the capture target, because PointerMayHaveChanged
  // compares against that.
  lastUnder = under ? under->hwnd : nullptr;
  PostLeaveNotifications(under);
  Window* target = capture ? capture : under;
  if (!target || !target->queue) return;

  DWORD now = GetTickCount();
  if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) {
    bool takesDouble = (target->classStyle & CS_DBLCLKS) != 0;
    // The unsigned difference stays right when the tick count wraps. The distance limits are half
    // the width and height to either side: a doubleClickCx of 4 allows 2 pixels left or right.
    bool isDouble = takesDouble && lastClick.valid && lastClick.message == message &&
                    lastClick.hwnd == target->hwnd && now - lastClick.time <= doubleClickTime &&
                    std::abs(pointer.x - lastClick.pt.x) <= doubleClickCx / 2 &&
                    std::abs(pointer.y - lastClick.pt.y) <= doubleClickCy / 2;
    if (isDouble) {
      lastClick.valid = false;  // a third click starts over
      // The down and double-click messages of the three buttons are the same distance apart, 2, so
      // one sum serves them all: 0x0204 becomes 0x0206 for the right button.
      message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
    } else {
      lastClick = LastClick{message, target->hwnd, now, pointer, true};
    }
  }

  MSG msg{target->hwnd, message, buttons, 0, now, pointer};
  if (message == WM_MOUSEWHEEL) {
    msg.wParam = MAKEWPARAM(static_cast<int>(buttons), wheelDelta);
    // Wheel messages carry screen coordinates, unlike the other pointer messages, which carry
    // client coordinates.
    msg.lParam = MAKELPARAM(pointer.x, pointer.y);
  } else {
    POINT c = ScreenPixelToClient(target, pointer);
    msg.lParam = MAKELPARAM(c.x, c.y);
  }
  target->queue->Post(msg, MessageQueue::Source::Pointer);
}

}  // namespace platform

namespace platform {

// ---- window DCs ----------------------------------------------------------------

HDC WindowSystem::OpenDC(Window* w, const Region* clientClip, bool wholeWindow) {
  std::lock_guard<std::recursive_mutex> tree(treeLock);
  Region visible;
  POINT origin{0, 0};
  // A null or dying window still gets a context, but with an empty visible region. It is listed
  // like the others and must also go back through CloseDC.
  if (w && w->hwnd && !w->destroying) {
    visible = VisibleRegion(w, !wholeWindow);
    if (wholeWindow) {
      RECT r = ScreenRect(w);
      origin = POINT{r.left, r.top};
    } else {
      origin = ClientOrigin(w);
    }
    if (clientClip) {
      // The caller's clip counts from the same origin as the context and is moved to the screen
      // before it is intersected.
      Region clip = *clientClip;
      clip.OffsetRgn(origin.x, origin.y);
      visible.CombineRgn(&visible, &clip, RGN_AND);
    }
  }
  auto* dc = new DeviceContext(&screen, origin, visible);
  dc->SetSurfaceLock(&screenLock);
  if (w) {
    // A program may mirror any window's context itself (SetLayout).
    RECT area = wholeWindow ? ScreenRect(w) : ClientScreenRect(w);
    dc->SetMirrored(Mirrored(w), area.right - area.left);
  }
  HDC handle = dc->GetSafeHdc();
  windowDCs.push_back(WindowDC{handle, dc});
  return handle;
}

bool WindowSystem::CloseDC(HDC handle) {
  DeviceContext* dc = nullptr;
  {
    std::lock_guard<std::recursive_mutex> tree(treeLock);
    auto it = std::find_if(windowDCs.begin(), windowDCs.end(), [&](const WindowDC& d) { return d.handle == handle; });
    if (it == windowDCs.end()) return false;
    dc = it->dc;
    // The entry leaves the list under the lock before the context is deleted, so a second close of
    // the same handle finds nothing and returns false. The deletion itself runs after this
    // function's lock is released.
    windowDCs.erase(it);
  }
  delete dc;
  return true;
}

}  // namespace platform
