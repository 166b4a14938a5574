// Popup menus: menu objects behind HMENU handles, the menu window class
// ("#32768") that draws one level of a menu, and TrackPopupMenu's modal menu
// loop, which owns the pointer and the keyboard until an item is chosen or
// the menu is dismissed.
//
// Index: menu objects - the menu calls - layout - the menu window - the menu
// loop.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/api/WinGdi.h"
#include "platform/api/WinUser.h"
#include "platform/headless/gdi/DeviceContext.h"
#include "platform/headless/gdi/GdiHandles.h"
#include "platform/headless/ui/MessageQueue.h"
#include "platform/headless/ui/Window.h"
#include "platform/headless/ui/WindowInternals.h"
#include "platform/headless/ui/WindowSystem.h"

namespace platform {
namespace {

// ---- menu objects ---------------------------------------------------------------------

struct MenuItem {
  // The flags given to AppendMenuA without MF_BYPOSITION; CheckMenuItem and EnableMenuItem change
  // the state bits later.
  UINT flags = 0;
  UINT id = 0;
  std::string text;
  // A handle, not an owning pointer: it is looked up in the table at each use, and one that is
  // gone from there counts as no menu.
  HMENU submenu = nullptr;
};

struct Menu {
  std::vector<MenuItem> items;
};

// The mutex guards the map and also the items inside each menu, so reading or changing a menu's
// items needs it too.
struct MenuTable {
  std::mutex mutex;
  // A menu is valid while its handle is in this map. The shared pointer lets a caller of Find
  // finish with a menu that is destroyed meanwhile.
  std::unordered_map<HMENU, std::shared_ptr<Menu>> menus;
  std::uintptr_t next = 0x20010;  // handles are never reused
};

MenuTable& Table() {
  // Never deleted, so a menu call made while the program's static objects are being destroyed
  // still finds the table.
  static MenuTable* table = new MenuTable();
  return *table;
}

// Takes the lock itself and releases it on return. It must not be called with the table locked,
// because the mutex is not recursive, and the caller must lock again before it reads the items.
std::shared_ptr<Menu> Find(HMENU menu) {
  MenuTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.menus.find(menu);
  return it == t.menus.end() ? nullptr : it->second;
}

bool Selectable(const MenuItem& item) {
  return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED));
}

// The item an MF_BYCOMMAND or MF_BYPOSITION reference names; by command,
// submenus are searched too, as Windows does. Called with the table locked.
MenuItem* ItemLocked(MenuTable& t, HMENU menu, UINT item, UINT flags, int depth = 0) {
  auto it = t.menus.find(menu);
  // The depth limit ends the search when menus contain each other in a ring; AppendMenuA refuses
  // only a menu placed directly in itself.
  if (it == t.menus.end() || depth > 16) return nullptr;
  std::vector<MenuItem>& items = it->second->items;
  if (flags & MF_BYPOSITION) return item < items.size() ? &items[item] : nullptr;
  // A level's own commands are tried before its submenus are entered, so an id used in both places
  // names the item nearer the root. Popups and separators are skipped, as their ids are not
  // commands.
  for (MenuItem& i : items) {
    if (!(i.flags & MF_POPUP) && !(i.flags & MF_SEPARATOR) && i.id == item) return &i;
  }
  for (MenuItem& i : items) {
    if (i.submenu) {
      if (MenuItem* found = ItemLocked(t, i.submenu, item, flags, depth + 1)) return found;
    }
  }
  return nullptr;
}

// Called with the table locked. Each handle leaves the map before its submenus are visited, so a
// menu reached a second time is simply not found. The local pointer m keeps the items alive for
// the loop after the erase.
void DestroyLocked(MenuTable& t, HMENU menu, int depth) {
  auto it = t.menus.find(menu);
  if (it == t.menus.end() || depth > 16) return;
  std::shared_ptr<Menu> m = it->second;
  t.menus.erase(it);
  for (const MenuItem& i : m->items) {
    if (i.submenu) DestroyLocked(t, i.submenu, depth + 1);
  }
}

// Declared ahead because RecordOf and RecordsOf call each other, once for each level of submenus.
MenuItemRecord RecordOf(MenuTable& t, const MenuItem& item, int depth);

// Copies the items and everything below them, so the result can be used after the lock is
// released. The caller holds the lock; an unknown handle gives an empty list.
std::vector<MenuItemRecord> RecordsOf(MenuTable& t, HMENU menu, int depth) {
  std::vector<MenuItemRecord> out;
  auto it = t.menus.find(menu);
  if (it == t.menus.end() || depth > 16) return out;
  for (const MenuItem& i : it->second->items) out.push_back(RecordOf(t, i, depth));
  return out;
}

MenuItemRecord RecordOf(MenuTable& t, const MenuItem& item, int depth) {
  MenuItemRecord r;
  r.id = (item.flags & (MF_POPUP | MF_SEPARATOR)) ? 0 : item.id;
  r.text = item.text;
  r.separator = (item.flags & MF_SEPARATOR) != 0;
  r.checked = (item.flags & MF_CHECKED) != 0;
  // Either flag makes the item unavailable, matching Selectable, so the record does not tell them
  // apart.
  r.grayed = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
  r.popup = (item.flags & MF_POPUP) != 0;
  if (item.submenu) r.submenu = RecordsOf(t, item.submenu, depth + 1);
  return r;
}

}  // namespace

// ---- the menu calls ----------------------------------------------------------------------

HMENU CreatePopupMenu() {
  MenuTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  HMENU handle = reinterpret_cast<HMENU>(t.next);
  t.next += 4;
  t.menus[handle] = std::make_shared<Menu>();
  return handle;
}

BOOL DestroyMenu(HMENU menu) {
  MenuTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  // Checked here because DestroyLocked passes over an unknown handle in silence, and the caller is
  // owed FALSE.
  if (!t.menus.count(menu)) return FALSE;
  DestroyLocked(t, menu, 0);
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return Find(menu) ? TRUE : FALSE; }

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
  MenuTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.menus.find(menu);
  if (it == t.menus.end()) return FALSE;
  MenuItem item;
  // MF_BYPOSITION says how an item is referred to, not what it is, so it is not stored with the
  // state.
  item.flags = flags & ~MF_BYPOSITION;
  if (flags & MF_POPUP) {
    // With MF_POPUP the id argument carries the submenu's handle, and the item's own id stays 0.
    HMENU sub = reinterpret_cast<HMENU>(id);
    // A menu cannot hold itself, and a submenu must be a menu.
    if (sub == menu || !t.menus.count(sub)) return FALSE;
    item.submenu = sub;
  } else {
    item.id = static_cast<UINT>(id);
  }
  if (!(flags & MF_SEPARATOR) && text) item.text = text;
  // May move the items in memory, so a pointer from ItemLocked is good only until the lock is
  // released.
  it->second->items.push_back(std::move(item));
  return TRUE;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  MenuTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  MenuItem* i = ItemLocked(t, menu, item, check);
  if (!i) return static_cast<DWORD>(-1);
  DWORD previous = i->flags & MF_CHECKED;
  // The one argument carries both the kind of reference and the new state. MF_UNCHECKED has no bit
  // of its own, so leaving out MF_CHECKED removes the mark.
  i->flags = (i->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  MenuTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  MenuItem* i = ItemLocked(t, menu, item, enable);
  if (!i) return -1;
  BOOL previous = static_cast<BOOL>(i->flags & (MF_GRAYED | MF_DISABLED));
  // Both bits are replaced together: enabling with MF_ENABLED, which is zero, clears whichever was
  // set.
  i->flags = (i->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return previous;
}

int GetMenuItemCount(HMENU menu) {
  std::shared_ptr<Menu> m = Find(menu);
  if (!m) return -1;
  // Find has released the lock by now, so it can be taken again; the shared pointer keeps the menu
  // in existence between the two.
  std::lock_guard<std::mutex> lock(Table().mutex);
  return static_cast<int>(m->items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
  MenuTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  MenuItem* i = position >= 0 ? ItemLocked(t, menu, static_cast<UINT>(position), MF_BYPOSITION) : nullptr;
  // A popup has no command id and answers like a missing item, while a separator answers 0.
  if (!i || (i->flags & MF_POPUP)) return static_cast<UINT>(-1);
  return (i->flags & MF_SEPARATOR) ? 0 : i->id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  MenuItem* i = ItemLocked(t, menu, item, flags);
  if (!i) return static_cast<UINT>(-1);
  UINT state = i->flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP);
  if (i->submenu) {
    // A submenu's state carries its item count in the high byte.
    auto sub = t.menus.find(i->submenu);
    // A submenu of 3 items adds 0x300. The count is capped at 255 to fit its eight bits.
    if (sub != t.menus.end()) state |= static_cast<UINT>(std::min<std::size_t>(sub->second->items.size(), 255)) << 8;
  }
  return state;
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR out, int size, UINT flags) {
  MenuTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  MenuItem* i = ItemLocked(t, menu, item, flags);
  if (!i) return 0;
  // Without a buffer the call only reports the length of the text.
  if (!out || size <= 0) return static_cast<int>(i->text.size());
  // Leaves room for the terminator: a size of 5 copies "Dele" of "Delete" and returns 4.
  int n = std::min(static_cast<int>(i->text.size()), size - 1);
  std::memcpy(out, i->text.data(), static_cast<std::size_t>(n));
  out[n] = '\0';
  return n;
}

HMENU GetSubMenu(HMENU menu, int position) {
  MenuTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  MenuItem* i = position >= 0 ? ItemLocked(t, menu, static_cast<UINT>(position), MF_BYPOSITION) : nullptr;
  return i ? i->submenu : nullptr;
}

std::vector<MenuItemRecord> MenuRecords(HMENU menu) {
  MenuTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  return RecordsOf(t, menu, 0);
}

namespace {

// ---- layout --------------------------------------------------------------------------------
// One level of a menu on the screen: a frame, then the items from the top,
// each with a column for the check mark on the left and one for the submenu
// arrow on the right.
constexpr int kFrame = 3;  // border and padding
constexpr int kItemHeight = 20;
constexpr int kSeparatorHeight = 9;
constexpr int kCheckColumn = 22;
constexpr int kArrowColumn = 18;
constexpr int kMinTextWidth = 60;

int TextWidth(const std::string& text) {
  HDC dc = CreateCompatibleDC(nullptr);
  SIZE size{0, 0};
  // The same font that PaintMenu selects, so the measured width is the width drawn.
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  DeleteDC(dc);
  return size.cx;
}

// One open menu of the chain. An index means the same item in items and rects, and the level's
// window holds its own copy of both for painting.
struct Level {
  HMENU menu = nullptr;
  HWND window = nullptr;
  RECT screen{0, 0, 0, 0};
  std::vector<MenuItem> items;  // a copy, so the loop never holds the table's lock
  std::vector<RECT> rects;      // item rectangles in the level's client coordinates
  int hot = -1;
};

// Works out sizes only, leaving the rectangle at the origin for Place to move. With one short item
// the row is 22 + 60 + 18 = 100 wide and runs from y 3 to 23, so the level is 106 by 26.
void Layout(Level& level) {
  level.rects.clear();
  int widest = kMinTextWidth;
  for (const MenuItem& i : level.items) widest = std::max(widest, TextWidth(i.text));
  int width = kCheckColumn + widest + kArrowColumn;
  int y = kFrame;
  for (const MenuItem& i : level.items) {
    int h = (i.flags & MF_SEPARATOR) ? kSeparatorHeight : kItemHeight;
    level.rects.push_back(RECT{kFrame, y, kFrame + width, y + h});
    y += h;
  }
  level.screen = RECT{0, 0, width + 2 * kFrame, y + kFrame};
}

// Places the level's rectangle by the alignment flags, then keeps it on the
// screen: a menu that would leave it on one side opens to the other side.
void Place(Level& level, POINT at, UINT flags) {
  int w = level.screen.right - level.screen.left;
  int h = level.screen.bottom - level.screen.top;
  int x = at.x;
  int y = at.y;
  if (flags & TPM_RIGHTALIGN) {
    x -= w;
  } else if (flags & TPM_CENTERALIGN) {
    x -= w / 2;
  }
  if (flags & TPM_BOTTOMALIGN) {
    y -= h;
  } else if (flags & TPM_VCENTERALIGN) {
    y -= h / 2;
  }
  int sw = GetSystemMetrics(SM_CXSCREEN);
  int sh = GetSystemMetrics(SM_CYSCREEN);
  // On a screen 800 wide, a menu 106 wide asked for at 750 would end at 856, so it opens leftwards
  // from 750 and starts at 644.
  if (x + w > sw) x = std::max(0, std::min(at.x, sw) - w);
  if (y + h > sh) y = std::max(0, std::min(at.y, sh) - h);
  // Catches what the alignment flags pushed past the left or top edge. A menu larger than the
  // screen thus shows its beginning.
  x = std::max(0, x);
  y = std::max(0, y);
  level.screen = RECT{x, y, x + w, y + h};
}

// ---- the menu window -------------------------------------------------------------------------

struct MenuWindow {
  // Copies filled in by MenuLoop::Open, so that painting needs neither the loop nor the table's
  // lock.
  std::vector<MenuItem> items;
  std::vector<RECT> rects;
  int hot = -1;
};

void PaintMenu(HWND hwnd, const MenuWindow& m) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_MENU));
  FillRect(dc, &client, face);
  DeleteObject(face);
  HBRUSH edge = CreateSolidBrush(RGB(150, 150, 150));
  FrameRect(dc, &client, edge);
  DeleteObject(edge);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  for (std::size_t n = 0; n < m.items.size(); ++n) {
    const MenuItem& item = m.items[n];
    // Relies on one rectangle for each item, which Layout makes and Open copies along with the
    // items.
    RECT r = m.rects[n];
    if (item.flags & MF_SEPARATOR) {
      RECT line{r.left + 2, (r.top + r.bottom) / 2, r.right - 2, (r.top + r.bottom) / 2 + 1};
      HBRUSH b = CreateSolidBrush(RGB(200, 200, 200));
      FillRect(dc, &line, b);
      DeleteObject(b);
      continue;
    }
    bool hot = static_cast<int>(n) == m.hot && Selectable(item);
    bool grayed = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    COLORREF ink = grayed ? GetSysColor(COLOR_GRAYTEXT) : hot ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                            : GetSysColor(COLOR_MENUTEXT);
    if (static_cast<int>(n) == m.hot && !grayed) {
      HBRUSH b = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
      FillRect(dc, &r, b);
      DeleteObject(b);
    }
    // Made from the text colour, so the tick and the arrow change with the text when the item is
    // highlighted or grayed.
    HBRUSH mark = CreateSolidBrush(ink);
    if (item.flags & MF_CHECKED) {
      // A tick: two strokes, each a run of small squares.
      int cx = r.left + 7;
      int cy = (r.top + r.bottom) / 2;
      for (int i = 0; i < 3; ++i) {
        RECT s{cx + i, cy + i - 1, cx + i + 2, cy + i + 1};
        FillRect(dc, &s, mark);
      }
      // The long stroke starts beside the last square of the short one and climbs one pixel a
      // step.
      for (int i = 0; i < 6; ++i) {
        RECT s{cx + 3 + i, cy + 1 - i, cx + 5 + i, cy + 3 - i};
        FillRect(dc, &s, mark);
      }
    }
    if (item.flags & MF_POPUP) {
      // The submenu arrow: a small triangle pointing right.
      int ax = r.right - kArrowColumn / 2 - 2;
      int ay = (r.top + r.bottom) / 2;
      // Four columns, 7, 5, 3 and 1 pixels high.
      for (int i = 0; i < 4; ++i) {
        RECT s{ax + i, ay - 3 + i, ax + i + 1, ay + 4 - i};
        FillRect(dc, &s, mark);
      }
    }
    DeleteObject(mark);
    SetTextColor(dc, ink);
    // The text keeps clear of both side columns. DT_NOPREFIX draws an ampersand as it stands,
    // which agrees with the width measured in TextWidth.
    RECT text{r.left + kCheckColumn, r.top, r.right - kArrowColumn, r.bottom};
    DrawTextA(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  EndPaint(hwnd, &ps);
}

// The menu loop running on this thread: the menu windows hand it the
// pointer and the keys.
class MenuLoop;
// Lets the window procedure, defined before the class is complete, reach the loop through
// LoopHandles.
thread_local MenuLoop* currentLoop = nullptr;
bool LoopHandles(UINT message, WPARAM wParam, POINT screen);

}  // namespace

LRESULT MenuWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_KEYDOWN || message == WM_KEYUP ||
      message == WM_CHAR) {
    POINT screen{0, 0};
    // The captured pointer reports to the root window even over a submenu, so the position is
    // taken on the screen, where HitTest can compare it with every level.
    GetCursorPos(&screen);
    if (LoopHandles(message, wParam, screen)) return 0;
  }
  switch (message) {
    case WM_NCCREATE: {
      // The state is attached empty under the tree lock; Open fills it once the window exists.
      WindowSystem& ws = WindowSystem::Instance();
      std::lock_guard<std::recursive_mutex> lock(ws.treeLock);
      if (Window* w = ws.Lookup(hwnd)) w->control = std::make_shared<MenuWindow>();
      return TRUE;
    }
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT: {
      std::shared_ptr<MenuWindow> m = ControlStateOf<MenuWindow>(hwnd);
      if (m) PaintMenu(hwnd, *m);
      return 0;
    }
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

namespace {

// ---- the menu loop ---------------------------------------------------------------------------

thread_local bool inMenuLoop = false;
// Set by EndMenu and polled by the stop condition in Run.
thread_local bool endMenuRequested = false;

class MenuLoop {
 public:
  MenuLoop(UINT flags, HWND owner) : flags_(flags), owner_(owner) {}
  ~MenuLoop() {
    while (!levels_.empty()) CloseDeepest();
  }

  bool Open(HMENU menu, POINT at, UINT alignFlags) {
    Level level;
    level.menu = menu;
    std::shared_ptr<Menu> m = Find(menu);
    if (!m) return false;
    {
      // The items are copied under the lock, so later changes to the menu do not show in a level
      // that is already open.
      std::lock_guard<std::mutex> lock(Table().mutex);
      level.items = m->items;
    }
    Layout(level);
    Place(level, at, alignFlags);
    level.window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "#32768", "", WS_POPUP | WS_BORDER,
                                   level.screen.left, level.screen.top, level.screen.right - level.screen.left,
                                   level.screen.bottom - level.screen.top, nullptr, nullptr, nullptr, nullptr);
    if (!level.window) return false;
    // Filled before ShowWindow, so the first paint already has the items.
    if (std::shared_ptr<MenuWindow> state = ControlStateOf<MenuWindow>(level.window)) {
      state->items = level.items;
      state->rects = level.rects;
    }
    ShowWindow(level.window, SW_SHOWNOACTIVATE);
    levels_.push_back(std::move(level));
    return true;
  }

  // Needs an open root level, so TrackPopupMenu calls it only after Open succeeds. The root then
  // stays until the destructor, as the keys and CloseAbove remove only levels above it, which
  // keeps front() valid throughout.
  void Run() {
    // The pointer and the keys go to the menu while it is up.
    SetCapture(levels_.front().window);
    HWND focus = SetFocus(levels_.front().window);
    MenuLoop* outer = currentLoop;
    currentLoop = this;
    RunModalLoop([&] { return done_ || levels_.empty() || endMenuRequested; }, [&] {
      std::function<long(const MenuRecord&)> responder;
      {
        WindowSystem& ws = WindowSystem::Instance();
        // The responder is copied under the tree lock and called after its release, so the lock is
        // not held while it runs.
        std::lock_guard<std::recursive_mutex> lock(ws.treeLock);
        responder = ws.menuResponder;
      }
      if (!responder) return false;
      MenuRecord record{owner_, POINT{levels_.front().screen.left, levels_.front().screen.top}, flags_,
                        MenuRecords(levels_.front().menu)};
      long answer = responder(record);
      // An answer of zero or more is a command id, with 0 dismissing the menu. A negative answer
      // other than kMenuNoAnswer leaves the menu up.
      if (answer >= 0) {
        Choose(static_cast<UINT>(answer));
      } else if (answer == WindowSystem::kMenuNoAnswer && MessageQueue::ForCurrentThread()->Idle()) {
        // A driven screen has nobody else to answer: an unscripted menu is
        // dismissed rather than left open forever.
        Choose(0);
      }
      return true;
    });
    currentLoop = outer;
    // Released only if the root still has the capture, so that a window which took it meanwhile
    // keeps it.
    if (GetCapture() == levels_.front().window) ReleaseCapture();
    if (IsWindow(focus)) SetFocus(focus);
  }

  UINT chosen() const { return chosen_; }

  // A pointer or key message that reached a menu window.
  bool Handle(UINT message, WPARAM wParam, POINT pt) {
    // Once the choice is made, messages still under way are swallowed and cannot alter it.
    if (done_ || levels_.empty()) return true;
    switch (message) {
      case WM_MOUSEMOVE: {
        auto [l, item] = HitTest(pt);
        if (l < 0) return true;
        // The hot item is set first because OpenSubmenu works from it. Over the frame it becomes
        // -1 and open submenus stay.
        SetHot(l, item);
        if (item >= 0) {
          const MenuItem& i = levels_[static_cast<std::size_t>(l)].items[static_cast<std::size_t>(item)];
          if (i.flags & MF_POPUP) {
            OpenSubmenu(l);
          } else {
            CloseAbove(l);
          }
        }
        return true;
      }
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
      case WM_RBUTTONDBLCLK:
      case WM_MBUTTONDBLCLK:
        // A press outside every level dismisses the menu; the press itself
        // goes nowhere else.
        if (HitTest(pt).first < 0) Choose(0);
        return true;
      case WM_LBUTTONUP:
      case WM_RBUTTONUP: {
        if (message == WM_RBUTTONUP && !(flags_ & TPM_RIGHTBUTTON)) return true;
        auto [l, item] = HitTest(pt);
        // A release off the items is ignored, so letting go of the button that brought the menu up
        // does not dismiss it.
        if (l < 0 || item < 0) return true;
        const MenuItem& i = levels_[static_cast<std::size_t>(l)].items[static_cast<std::size_t>(item)];
        if (i.flags & MF_POPUP) {
          OpenSubmenu(l);
        } else if (Selectable(i)) {
          Choose(i.id);
        }
        return true;
      }
      case WM_KEYDOWN:
        Key(static_cast<UINT>(wParam));
        return true;
      default:
        return true;  // the wheel, the middle button's release, key releases, characters
    }
  }

 private:
  // The choice of a person or a script: only a selectable command item counts.
  void Choose(UINT id) {
    // The loop ends even if the id is then refused, and the result is 0 as for a dismissal.
    done_ = true;
    chosen_ = 0;
    if (id == 0) return;
    MenuTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    // Looked up from the root in the live table, which covers every submenu. An item grayed or
    // removed since its level opened is therefore not chosen.
    MenuItem* item = ItemLocked(t, levels_.front().menu, id, MF_BYCOMMAND);
    if (item && Selectable(*item)) chosen_ = id;
  }

  // Which level and item lie under a screen point; -1 for none.
  std::pair<int, int> HitTest(POINT p) const {
    // The deepest level is tried first, because a submenu overlaps its parent's edge and lies on
    // top.
    for (int l = static_cast<int>(levels_.size()) - 1; l >= 0; --l) {
      const Level& level = levels_[static_cast<std::size_t>(l)];
      if (!PtInRect(&level.screen, p)) continue;
      POINT c{p.x - level.screen.left, p.y - level.screen.top};
      for (std::size_t i = 0; i < level.rects.size(); ++i) {
        if (PtInRect(&level.rects[i], c)) return {l, static_cast<int>(i)};
      }
      // On the frame but on no item: the point counts as inside the menu, so a press there does
      // not dismiss it.
      return {l, -1};
    }
    return {-1, -1};
  }

  void SetHot(int l, int item) {
    Level& level = levels_[static_cast<std::size_t>(l)];
    // Without this each pointer move inside an item would repaint the level.
    if (level.hot == item) return;
    level.hot = item;
    if (std::shared_ptr<MenuWindow> state = ControlStateOf<MenuWindow>(level.window)) state->hot = item;
    InvalidateRect(level.window, nullptr, FALSE);
  }

  void CloseDeepest() {
    DestroyWindow(levels_.back().window);
    levels_.pop_back();
  }

  void CloseAbove(int l) {
    while (static_cast<int>(levels_.size()) > l + 1) CloseDeepest();
  }

  // Opens the submenu of the hot item of level l beside it.
  void OpenSubmenu(int l) {
    const Level& level = levels_[static_cast<std::size_t>(l)];
    if (level.hot < 0) return;
    const MenuItem& item = level.items[static_cast<std::size_t>(level.hot)];
    if (!item.submenu || !Selectable(item)) return;
    // The submenu is already open beside this level, so moving the pointer along its item does not
    // close and reopen it.
    if (static_cast<int>(levels_.size()) > l + 1 && levels_[static_cast<std::size_t>(l) + 1].menu == item.submenu) {
      return;
    }
    CloseAbove(l);
    const RECT& r = level.rects[static_cast<std::size_t>(level.hot)];
    // Raised by the frame so that the first submenu item lines up with its parent: for an item at
    // 43 the submenu starts at 40, and its first item is 3 below that. The point is worked out
    // before Open, whose push_back may move the levels that these references point into.
    POINT at{level.screen.right - 2, level.screen.top + r.top - kFrame};
    // Sent before Open copies the items, so the owner can still change the submenu in its handler.
    SendMessageA(owner_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(item.submenu), level.hot);
    Open(item.submenu, at, TPM_LEFTALIGN | TPM_TOPALIGN);
  }

  int Step(const Level& level, int from, int direction) const {
    int n = static_cast<int>(level.items.size());
    for (int k = 1; k <= n; ++k) {
      // Adding twice the count keeps the sum from going negative: from item 0 of 5, one step up
      // gives (0 - 1 + 10) % 5 = 4. With no hot item, down starts at the first and up at the last.
      // An empty menu never enters the loop, so there is no division by zero.
      int i = ((from < 0 ? (direction > 0 ? -1 : 0) : from) + direction * k + n * 2) % n;
      // The keys pass over separators and items that cannot be chosen.
      if (Selectable(level.items[static_cast<std::size_t>(i)])) return i;
    }
    return -1;
  }

  void Key(UINT key) {
    // The keys act on the deepest open level.
    int l = static_cast<int>(levels_.size()) - 1;
    Level& level = levels_[static_cast<std::size_t>(l)];
    switch (key) {
      case VK_DOWN:
        SetHot(l, Step(level, level.hot, 1));
        return;
      case VK_UP:
        SetHot(l, Step(level, level.hot, -1));
        return;
      case VK_RIGHT:
        OpenSubmenu(l);
        // The size tells whether a submenu is open, as a command or a grayed item opens none. It
        // is reached through levels_ again because the reference level may no longer hold after
        // Open.
        if (static_cast<int>(levels_.size()) > l + 1) SetHot(l + 1, Step(levels_.back(), -1, 1));
        return;
      case VK_LEFT:
        if (l > 0) CloseDeepest();
        return;
      case VK_ESCAPE:
        if (l > 0) {
          CloseDeepest();
        } else {
          Choose(0);
        }
        return;
      case VK_RETURN: {
        if (level.hot < 0) return;
        const MenuItem& i = level.items[static_cast<std::size_t>(level.hot)];
        if (i.flags & MF_POPUP) {
          OpenSubmenu(l);
        } else if (Selectable(i)) {
          Choose(i.id);
        }
        return;
      }
      default:
        return;
    }
  }

  UINT flags_;
  HWND owner_;
  // The root is at the front and the deepest submenu at the back; windows are destroyed from the
  // back.
  std::vector<Level> levels_;
  bool done_ = false;
  UINT chosen_ = 0;
};

// False only when no loop runs on this thread, since Handle takes every message; the window
// procedure then goes on by itself.
bool LoopHandles(UINT message, WPARAM wParam, POINT screen) {
  return currentLoop && currentLoop->Handle(message, wParam, screen);
}

}  // namespace

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  // One menu loop at a time on a thread, as on Windows.
  if (inMenuLoop || !IsMenu(menu) || !IsWindow(owner)) return FALSE;
  inMenuLoop = true;
  // Cleared so that a request left from an earlier menu does not end this one at once.
  endMenuRequested = false;
  SendMessageA(owner, WM_ENTERMENULOOP, TRUE, 0);
  // Sent before Open takes its copy, so the owner can fill or update the menu here.
  SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  UINT chosen = 0;
  bool shown;
  {
    // The inner scope destroys the loop, and with it the menu windows, before the owner hears
    // WM_EXITMENULOOP.
    MenuLoop loop(flags, owner);
    shown = loop.Open(menu, POINT{x, y}, flags);
    if (shown) {
      loop.Run();
      chosen = loop.chosen();
    }
  }
  // The owner may have been destroyed while the menu was up, so it is tested again. inMenuLoop is
  // still set here, so a handler that tries to open another menu gets FALSE.
  if (IsWindow(owner)) SendMessageA(owner, WM_EXITMENULOOP, TRUE, 0);
  inMenuLoop = false;
  if (!shown) return FALSE;
  // The caller gets the id itself, 0 after a dismissal, and no WM_COMMAND is posted.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  // Posted, not sent, so the command is handled after this call has returned.
  if (chosen && !(flags & TPM_NONOTIFY) && IsWindow(owner)) PostMessageA(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  return TRUE;
}

// Only raises a flag: the loop on this thread closes the menu when it next tests its stop
// condition.
BOOL EndMenu() {
  if (!inMenuLoop) return FALSE;
  endMenuRequested = true;
  return TRUE;
}

}  // namespace platform
