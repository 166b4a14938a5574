#pragma once
// The state every window shares: the handle table, the top-level z-order, the
// screen surface, capture, focus, the cursor, pointer tracking and the window
// classes. Internal to the platform; the desktop driver works on it directly.
//
// Two recursive locks, always taken in this order:
//   screenLock: held while the tree changes shape, the desktop background is
//               painted or the screen is read or resized; scoped, never held
//               while a window procedure runs or a program draws;
//   treeLock:   guards the tree and every window record; held briefly, never
//               while a window procedure runs.
// Window DCs hold neither: a program draws through them (a host's frame
// callbacks may run meanwhile) without any window-system lock held, each
// window into the pixels of its own visible region.
// Posting and invalidating take only treeLock, so they never wait for a paint.
//
// Index: handles - geometry - visible regions - exposure and invalidation -
// hit testing - pointer input - hooks.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/api/PlatformApi.h"
#include "platform/headless/gdi/Region.h"
#include "platform/image/Surface.h"
#include "platform/headless/gdi/DeviceContext.h"
#include "platform/headless/ui/Window.h"
#include "platform/api/WinUser.h"

namespace platform {

class MessageQueue;

struct WindowClassInfo {
  WNDPROC proc = nullptr;
  UINT style = 0;
  bool hasBackground = false;
  COLORREF background = 0;
  HCURSOR cursor = nullptr;
};

// What a message box showed, and how it was answered.
struct MessageBoxRecord {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
  int result;
};

// One item of a popup menu as it was shown.
struct MenuItemRecord {
  UINT id = 0;  // 0 for separators and submenus
  std::string text;
  bool separator = false;
  bool checked = false;
  bool grayed = false;
  bool popup = false;
  std::vector<MenuItemRecord> submenu;
};

// A popup menu as TrackPopupMenu showed it.
struct MenuRecord {
  HWND owner;
  POINT at;  // the top-left corner of the menu on the screen
  UINT flags;
  std::vector<MenuItemRecord> items;
};

// A colour chooser as ChooseColorA showed it.
struct ColorDialogRecord {
  HWND owner;
  COLORREF initial;
  std::array<COLORREF, 16> custom;
};

// The items of a menu, submenus included.
PLATFORM_API std::vector<MenuItemRecord> MenuRecords(HMENU menu);

class PLATFORM_API WindowSystem {
 public:
  static WindowSystem& Instance();

  std::recursive_mutex screenLock;
  std::recursive_mutex treeLock;

  // ---- handles -------------------------------------------------------------
  // A new record with a handle that was never used before.
  std::shared_ptr<Window> AddWindow();
  void RemoveWindow(HWND hwnd);
  Window* Lookup(HWND hwnd);  // treeLock held by the caller or taken here
  // Keeps the record alive while a window procedure runs without the lock.
  std::shared_ptr<Window> Hold(HWND hwnd);

  std::vector<Window*> topLevels;  // top of the z-order first
  std::map<std::string, WindowClassInfo> classes;
  const WindowClassInfo* FindClass(const std::string& name);

  // ---- screen --------------------------------------------------------------
  Surface screen;
  COLORREF desktopColor = RGB(0, 96, 128);
  // Replaces the screen (a desktop is made); every window is exposed again.
  void ResetScreen(int width, int height);

  // ---- geometry (treeLock held) ---------------------------------------------
  static RECT NonClientInsets(DWORD style, DWORD exStyle);
  RECT ScreenRect(const Window* w) const;        // window rectangle
  RECT ClientScreenRect(const Window* w) const;  // client rectangle
  // Where the client area's left edge lies on the screen, whatever the
  // layout: regions and contexts are kept in these unmirrored device units.
  POINT ClientOrigin(const Window* w) const;
  // WS_EX_LAYOUTRTL: the client x axis starts at the right edge and grows
  // leftwards, and children are placed from that edge.
  static bool Mirrored(const Window* w) { return w && (w->exStyle & WS_EX_LAYOUTRTL); }
  // Client coordinates and screen coordinates, as ClientToScreen converts
  // them: a mirrored window's x is reflected about its client area's right
  // edge (screen x = right - x), so a mapped rectangle keeps its pixels.
  POINT ClientToScreenPoint(const Window* w, POINT client) const;
  POINT ScreenToClientPoint(const Window* w, POINT screenPoint) const;
  // The client pixel under a screen pixel (pointer messages), and back: in a
  // mirrored window pixel x lies at right - 1 - x.
  POINT ScreenPixelToClient(const Window* w, POINT screenPixel) const;
  POINT ClientPixelToScreen(const Window* w, POINT clientPixel) const;
  // A rectangle or region between the program's client coordinates and the
  // unmirrored device units of the client area (the same map both ways).
  RECT ClientRectToDevice(const Window* w, const RECT& r) const;
  Region ClientRegionToDevice(const Window* w, const Region& r) const;
  bool VisibleChain(const Window* w) const;  // WS_VISIBLE on it and every ancestor
  // The window rectangle cut by its window region, screen coordinates.
  Region Shape(const Window* w) const;
  // What the window may paint, screen coordinates: its client area (or whole
  // window) cut by its region, its ancestors' client areas and regions, the
  // siblings above it where clipping applies, the screen, and with
  // WS_CLIPCHILDREN its visible children.
  Region VisibleRegion(const Window* w, bool clientOnly) const;

  // ---- exposure and invalidation (treeLock held) ----------------------------
  // Adds client-coordinate `area` to the update region of w, cut to what w can
  // show; spreads to children when w does not clip them, as Windows does
  // without an explicit choice.
  void Invalidate(Window* w, const Region& clientArea, bool erase);
  // Something changed over `screenArea`: every window showing part of it has
  // that part invalidated and the uncovered desktop is repainted. Takes
  // screenLock itself (before treeLock).
  void Expose(const Region& screenArea);
  // The first window of `queue` that waits for WM_PAINT, parents before
  // children, or null.
  HWND FindWindowToPaint(const MessageQueue* queue);

  // ---- hit testing (treeLock held) ------------------------------------------
  // The deepest visible, enabled window under a screen point, honouring
  // window regions; transparent windows (tooltips) are passed through. A
  // disabled child gives its parent; a disabled top-level window gives null.
  Window* WindowFromPoint(POINT screenPoint) const;

  // ---- pointer input --------------------------------------------------------
  Window* capture = nullptr;
  Window* focus = nullptr;
  HCURSOR cursor = nullptr;
  POINT pointer{0, 0};
  bool clipActive = false;
  RECT clipRect{0, 0, 0, 0};
  UINT doubleClickTime = 500;
  int doubleClickCx = 4;
  int doubleClickCy = 4;
  WPARAM buttons = 0;  // MK_ flags of the buttons held
  // Keys as delivered so far: 0x80 while down, 0x01 toggled by each press.
  unsigned char keyState[256] = {};
  struct LastClick {
    UINT message = 0;
    HWND hwnd = nullptr;
    DWORD time = 0;
    POINT pt{0, 0};
    bool valid = false;
  };
  LastClick lastClick;
  std::vector<HWND> leaveTracking;  // windows that asked for WM_MOUSELEAVE
  HWND lastUnder = nullptr;         // the window under the pointer at the last delivery

  // Delivers one pointer event at the current pointer position, as the
  // input system does: picks the capture window or the window under the
  // pointer, turns a second press into a double click, posts WM_MOUSELEAVE
  // to tracked windows the pointer left, and posts the message.
  // `message` is a WM_ mouse message (down messages, never DBLCLK).
  void DeliverPointer(UINT message, short wheelDelta);
  void PostLeaveNotifications(Window* under);
  // Windows appeared, went or moved under a resting pointer: the window now
  // under it hears of the pointer with a move, as if it had moved, and a
  // tracking window that is no longer under it gets its leave notice.
  void PointerMayHaveChanged();

  // ---- hooks of the desktop driver ------------------------------------------
  // Answers a message box; unset: the default button.
  // Answers a message box once its loop is idle: the button's id, or
  // kMessageBoxKeepOpen when it delivered input and the box goes on.
  static constexpr int kMessageBoxKeepOpen = -2;
  // Answers a colour chooser once its loop is idle: the colour chosen with
  // OK, kColorCancel, or kColorKeepOpen when it delivered input.
  static constexpr long long kColorCancel = -1;
  static constexpr long long kColorKeepOpen = -2;
  std::function<long long(const ColorDialogRecord&)> colorResponder;
  std::function<int(const MessageBoxRecord&)> messageBoxResponder;
  // Runs when a modal loop has nothing to do; returns true when it acted.
  // Unset: the loop waits for messages, as on a real screen.
  std::function<bool(HWND dialog)> modalIdleResponder;
  // Runs when a menu loop has nothing to do. It answers the id of the item
  // chosen (0 to dismiss the menu), kMenuKeepOpen when it delivered input and
  // the loop goes on, or kMenuNoAnswer when it has nothing to say (the menu
  // is then dismissed once nothing else waits). Unset: the loop waits for
  // input, as on a real screen.
  static constexpr long kMenuKeepOpen = -2;
  static constexpr long kMenuNoAnswer = -1;
  std::function<long(const MenuRecord&)> menuResponder;

  // Window DCs handed out by GetDC, GetWindowDC and BeginPaint, to check
  // ReleaseDC. Each draws on the screen, clipped to the window's visible
  // region as it was when the context was made.
  struct WindowDC {
    HDC handle;
    DeviceContext* dc;
  };
  std::vector<WindowDC> windowDCs;
  // A context on the screen for w (treeLock held): clipped to the visible
  // region, and to `clientClip` (client coordinates) when given.
  HDC OpenDC(Window* w, const Region* clientClip, bool wholeWindow);
  bool CloseDC(HDC dc);

 private:
  WindowSystem();
  void ExposeWindow(Window* w, const Region& screenArea);
  Window* ChildFromPoint(Window* parent, POINT screenPoint) const;

  std::unordered_map<HWND, std::shared_ptr<Window>> handles_;
  std::uintptr_t nextHandle_ = 0x10010;
};

// The state of a built-in window class (a control, a tooltip, a menu level,
// a message box), made at WM_NCCREATE and released with the record.
template <class T>
std::shared_ptr<T> ControlStateOf(HWND hwnd) {
  WindowSystem& ws = WindowSystem::Instance();
  std::lock_guard<std::recursive_mutex> lock(ws.treeLock);
  Window* w = ws.Lookup(hwnd);
  return w ? std::static_pointer_cast<T>(w->control) : nullptr;
}

template <class T>
std::shared_ptr<T> MakeControlState(HWND hwnd) {
  auto state = std::make_shared<T>();
  WindowSystem& ws = WindowSystem::Instance();
  std::lock_guard<std::recursive_mutex> lock(ws.treeLock);
  if (Window* w = ws.Lookup(hwnd)) w->control = state;
  return state;
}

}  // namespace platform
