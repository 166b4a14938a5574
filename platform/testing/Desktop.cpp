/*
 * Plays the user of the headless window system: input calls change the pointer, button and key
 * state in the shared WindowSystem under its tree lock, deliver or post the matching message, and
 * then pump the calling thread's queue when auto-pumping is on. Reads go the other way, from the
 * composed screen under the screen lock. The constructor hangs responders into WindowSystem that
 * route message boxes, colour choosers, menus and idle modal dialogs back to this object, where
 * queued scripts answer them first in, first out. A script must therefore be queued before the
 * input that opens its dialog. Where both locks are needed, the screen lock is taken first.
 */
#include "platform/testing/Desktop.h"

#include <algorithm>

#include "platform/api/WinBase.h"
#include "platform/image/Png.h"
#include "platform/ui/CDialog.h"
#include "platform/headless/ui/Cursor.h"
#include "platform/headless/ui/MessageQueue.h"
#include "platform/api/WinUser.h"
#include "platform/headless/ui/WindowSystem.h"
#include "platform/testing/TestSwitches.h"

namespace platform {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Recurses through the submenus, so the result is a complete tree that a test can keep after the
// menu has closed.
ShownMenuItem Shown(const MenuItemRecord& r) {
  ShownMenuItem item{r.id, r.text, r.separator, r.checked, r.grayed, r.popup, {}};
  for (const MenuItemRecord& s : r.submenu) item.submenu.push_back(Shown(s));
  return item;
}

UINT DownMessage(MouseButton b) {
  switch (b) {
    case MouseButton::Right:
      return WM_RBUTTONDOWN;
    case MouseButton::Middle:
      return WM_MBUTTONDOWN;
    default:
      return WM_LBUTTONDOWN;
  }
}

// The bit this button has in WindowSystem::buttons, which Press sets and Release clears.
WPARAM ButtonFlag(MouseButton b) {
  switch (b) {
    case MouseButton::Right:
      return MK_RBUTTON;
    case MouseButton::Middle:
      return MK_MBUTTON;
    default:
      return MK_LBUTTON;
  }
}

// The result has the full size of `area` even where that hangs off the screen; only the visible
// part is copied, at its offset. With area.left at -10, clipped.left is 0 and the first copied
// pixel of a row lands in column 10. An area wholly off the screen gives an empty surface.
Surface Copy(const Surface& screen, RECT area) {
  RECT bounds = screen.bounds();
  RECT clipped;
  if (!IntersectRect(&clipped, &area, &bounds)) return Surface();
  Surface out(area.right - area.left, area.bottom - area.top);
  for (int y = clipped.top; y < clipped.bottom; ++y) {
    const std::uint32_t* src = screen.Row(y) + clipped.left;
    std::copy(src, src + (clipped.right - clipped.left), out.Row(y - area.top) + (clipped.left - area.left));
  }
  return out;
}

// Relies on WM_KEYDOWN, WM_KEYUP and WM_CHAR having consecutive values.
bool IsKeyboardMessage(UINT message) { return message >= WM_KEYDOWN && message <= WM_CHAR; }

// The nearest dialog holding the window (or the window itself).
HWND DialogOf(HWND hwnd) {
  WindowSystem& ws = WindowSystem::Instance();
  Lock lock(ws.treeLock);
  for (Window* w = ws.Lookup(hwnd); w; w = w->parent) {
    if (w->isDialog) return w->hwnd;
  }
  return nullptr;
}

}  // namespace

// Resets the input state a previous desktop may have left in the process-wide WindowSystem, then
// installs the responders. These capture `this`, so they must not outlive the object; the
// destructor takes them out.
Desktop::Desktop(int width, int height, DWORD startTick) {
  UseManualClock(startTick);
  WindowSystem& ws = WindowSystem::Instance();
  {
    // Screen before tree, the order the capture methods also use; taking them the other way round
    // on another thread could deadlock.
    Lock screen(ws.screenLock);
    Lock tree(ws.treeLock);
    ws.pointer = POINT{0, 0};
    ws.buttons = 0;
    ws.capture = nullptr;
    ws.clipActive = false;
    ws.lastClick = WindowSystem::LastClick{};
    ws.leaveTracking.clear();
    std::fill(std::begin(ws.keyState), std::end(ws.keyState), 0);
    ws.cursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_ARROW));
    ws.messageBoxResponder = [this](const MessageBoxRecord& r) {
      return AnswerMessageBox(r.text, r.caption, r.owner, r.type, r.result);
    };
    ws.colorResponder = [this](const ColorDialogRecord& r) -> long long {
      // With a live frame the chooser is shown first, and without a script it stays open and is
      // not recorded.
      if (modalFrame_) {
        modalFrame_();
        if (colorScripts_.empty()) return WindowSystem::kColorKeepOpen;
      }
      // Starts as cancelled, which stands when no script is waiting.
      ShownColorDialog shown{r.owner, r.initial, r.custom, kColorCancelled};
      if (!colorScripts_.empty()) {
        auto script = std::move(colorScripts_.front());
        colorScripts_.pop_front();
        shown.answer = script(shown);
      }
      colorDialogs_.push_back(shown);
      // The record keeps kColorByInput as the script returned it; only the value handed back is
      // translated to the window system's own.
      return shown.answer == kColorByInput ? WindowSystem::kColorKeepOpen : shown.answer;
    };
    ws.menuResponder = [this](const MenuRecord& r) {
      ShownMenu menu{r.owner, r.at, r.flags, {}, 0, false};
      for (const MenuItemRecord& i : r.items) menu.items.push_back(Shown(i));
      return MenuIdle(menu);
    };
    ws.modalIdleResponder = [this](HWND d) {
      // A modal window that is not a CDialog cannot be given to a script, so the answer for it is
      // false.
      auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandle(d));
      return dialog ? ModalIdle(*dialog) : false;
    };
  }
  ws.ResetScreen(width, height);
  MessageQueue::ForCurrentThread()->DiscardPosted();
}

Desktop::~Desktop() {
  WindowSystem& ws = WindowSystem::Instance();
  {
    Lock tree(ws.treeLock);
    // Cleared under the tree lock, as they were set, because each of them points at this object.
    ws.messageBoxResponder = nullptr;
    ws.modalIdleResponder = nullptr;
    ws.menuResponder = nullptr;
    ws.colorResponder = nullptr;
    ws.clipActive = false;
    ws.buttons = 0;
  }
  UseSystemClock();
}

// ---- clock and pump --------------------------------------------------------------

DWORD Desktop::Now() const { return GetTickCount(); }

void Desktop::Advance(DWORD ms) {
  AdvanceManualClock(ms);
  if (autoPump_) PumpUntilIdle();
}

// Pumps after each step even when auto-pumping is off. The last step is cut to what remains: 250
// ms in steps of 100 runs as 100, 100 and 50.
void Desktop::AdvanceInSteps(DWORD total, DWORD step) {
  // A step of 0 would never move `done` forward, and the loop would not end.
  if (step == 0) step = 1;
  for (DWORD done = 0; done < total;) {
    DWORD now = std::min(step, total - done);
    AdvanceManualClock(now);
    PumpUntilIdle();
    done += now;
  }
}

// The limit applies to this call alone; a handler that pumps again from inside a dispatch starts
// its own count.
int Desktop::PumpUntilIdle(int limit) {
  std::shared_ptr<MessageQueue> queue = MessageQueue::ForCurrentThread();
  int count = 0;
  MSG msg;
  while (count < limit && queue->Peek(&msg, nullptr, true)) {
    // The quit message is put back with its exit code, and is neither recorded nor counted.
    // Pumping has to stop here, or the next Peek could meet the same message again.
    if (msg.message == WM_QUIT) {
      // Left for the loop that owns it.
      queue->PostQuit(static_cast<int>(msg.wParam));
      break;
    }
    // Recorded before it is dispatched, so messages run by a nested pump come after the one that
    // caused them.
    if (record_) dispatched_.push_back(msg);
    HWND dialog = IsKeyboardMessage(msg.message) ? DialogOf(msg.hwnd) : nullptr;
    // IsDialogMessageA returns nonzero when it has handled the message itself; dispatching it as
    // well would process the key twice.
    if (!dialog || !IsDialogMessageA(dialog, &msg)) DispatchMessageA(&msg);
    ++count;
  }
  return count;
}

// Switching recording off also empties the list, so read Dispatched() first.
void Desktop::RecordMessages(bool on) {
  record_ = on;
  if (!on) dispatched_.clear();
}

// ---- pointer -------------------------------------------------------------------------

void Desktop::Deliver(UINT message, short wheel) {
  WindowSystem::Instance().DeliverPointer(message, wheel);
}

void Desktop::AfterInput() {
  if (autoPump_) PumpUntilIdle();
}

void Desktop::MovePointer(int x, int y) {
  WindowSystem& ws = WindowSystem::Instance();
  {
    Lock lock(ws.treeLock);
    POINT p{x, y};
    if (ws.clipActive) {
      // The right and bottom edges of the clip rectangle are exclusive: with left 0 and right 100,
      // x is held to 0 through 99.
      p.x = std::max(ws.clipRect.left, std::min(p.x, ws.clipRect.right - 1));
      p.y = std::max(ws.clipRect.top, std::min(p.y, ws.clipRect.bottom - 1));
    }
    ws.pointer = p;
  }
  // The tree lock is released by now, so the handlers run by the pump do not hold up other threads
  // that need it.
  Deliver(WM_MOUSEMOVE, 0);
  AfterInput();
}

// Moves the pointer first if needed, and that move is delivered before the button's bit is set, so
// during it `buttons` still shows the state before the press.
void Desktop::Press(POINT p, MouseButton button) {
  WindowSystem& ws = WindowSystem::Instance();
  {
    Lock lock(ws.treeLock);
    // A press comes where the pointer is; move there first as a hand would.
    bool moved = ws.pointer.x != p.x || ws.pointer.y != p.y;
    if (moved) {
      ws.pointer = p;
      Deliver(WM_MOUSEMOVE, 0);
    }
    ws.buttons |= ButtonFlag(button);
  }
  Deliver(DownMessage(button), 0);
  AfterInput();
}

// The reverse of Press: a move to the release point is delivered while the button still counts as
// down, as at the end of a drag, and only then is the bit cleared.
void Desktop::Release(POINT p, MouseButton button) {
  WindowSystem& ws = WindowSystem::Instance();
  {
    Lock lock(ws.treeLock);
    if (ws.pointer.x != p.x || ws.pointer.y != p.y) {
      ws.pointer = p;
      Deliver(WM_MOUSEMOVE, 0);
    }
    ws.buttons &= ~ButtonFlag(button);
  }
  Deliver(DownMessage(button) + 1, 0);  // WM_xBUTTONUP follows its down message
  AfterInput();
}

void Desktop::Click(POINT p, MouseButton button) {
  Press(p, button);
  Release(p, button);
}

// The clock is not advanced between the two clicks, so under the manual clock no double-click time
// is used up here.
void Desktop::DoubleClick(POINT p, MouseButton button) {
  Click(p, button);
  Click(p, button);
}

void Desktop::Wheel(POINT p, int delta) {
  WindowSystem& ws = WindowSystem::Instance();
  {
    Lock lock(ws.treeLock);
    if (ws.pointer.x != p.x || ws.pointer.y != p.y) {
      ws.pointer = p;
      Deliver(WM_MOUSEMOVE, 0);
    }
  }
  // The delta is narrowed to 16 bits, so it must lie between -32768 and 32767.
  Deliver(WM_MOUSEWHEEL, static_cast<short>(delta));
  AfterInput();
}

POINT Desktop::Pointer() const {
  POINT p;
  GetCursorPos(&p);
  return p;
}

POINT Desktop::ScreenPoint(const CWnd* wnd, int clientX, int clientY) {
  POINT p{clientX, clientY};
  // Without a window the point comes back unchanged, so WindowPixel with a null window reads plain
  // screen coordinates.
  if (!wnd || !wnd->m_hWnd) return p;
  // A pixel, as a hand points at it: in a mirrored window client pixel x
  // is the one the window draws at x and reports in its mouse messages.
  WindowSystem& ws = WindowSystem::Instance();
  Lock tree(ws.treeLock);
  Window* w = ws.Lookup(wnd->m_hWnd);
  return w ? ws.ClientPixelToScreen(w, p) : p;
}

HCURSOR Desktop::CurrentCursor() const { return GetCursor(); }

// ---- keyboard ------------------------------------------------------------------------

void Desktop::PostToFocus(UINT message, WPARAM wParam, LPARAM lParam) {
  WindowSystem& ws = WindowSystem::Instance();
  {
    // Keys are input: they queue behind the pointer's messages and after
    // whatever windows post.
    Lock lock(ws.treeLock);
    if (ws.focus && ws.focus->queue)
      ws.focus->queue->Post(MSG{ws.focus->hwnd, message, wParam, lParam, GetTickCount(), ws.pointer},
                            MessageQueue::Source::Keyboard);
  }
  // Pumps even when no window had the focus and the key was dropped.
  AfterInput();
}

// lParam: repeat count 1; bit 30 the key's previous state, bit 31 set for a
// release.
void Desktop::KeyDown(UINT virtualKey, bool repeat) {
  {
    WindowSystem& ws = WindowSystem::Instance();
    Lock lock(ws.treeLock);
    unsigned char& state = ws.keyState[virtualKey & 0xFF];
    // Bit 0x80 means down and 0x01 is the toggle, which flips only when the key goes from up to
    // down, so auto-repeat leaves it alone. From 0x00 a press gives 0x81 and KeyUp 0x01; the next
    // press gives 0x80 and KeyUp 0x00.
    if (!(state & 0x80)) state ^= 0x01;
    state |= 0x80;
  }
  PostToFocus(WM_KEYDOWN, virtualKey, repeat ? 0x40000001 : 0x00000001);
}

void Desktop::KeyUp(UINT virtualKey) {
  {
    WindowSystem& ws = WindowSystem::Instance();
    Lock lock(ws.treeLock);
    // Keeps the toggle bit and drops the down bit.
    ws.keyState[virtualKey & 0xFF] &= 0x01;
  }
  PostToFocus(WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
}

void Desktop::Char(unsigned char ch) { PostToFocus(WM_CHAR, ch, 0x00000001); }

// For the keys listed, the virtual-key code equals the character code (VK_RETURN is 13, a carriage
// return), so it can be passed on as it is. Other keys, letters included, produce no WM_CHAR here;
// use Type for text.
void Desktop::PressKey(UINT virtualKey) {
  KeyDown(virtualKey);
  switch (virtualKey) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_SPACE:
      Char(static_cast<unsigned char>(virtualKey));
      break;
    default:
      break;
  }
  KeyUp(virtualKey);
}

void Desktop::Type(const std::string& text) {
  // The cast keeps bytes above 0x7F positive where char is signed: 0xE9 arrives as 233. With
  // auto-pumping each character is handled before the next is posted.
  for (char c : text) Char(static_cast<unsigned char>(c));
}

// ---- eyes --------------------------------------------------------------------------------

COLORREF Desktop::ScreenPixel(int x, int y) const {
  WindowSystem& ws = WindowSystem::Instance();
  Lock lock(ws.screenLock);
  // Off the screen the result is 0xFFFFFFFF, which no RGB colour equals because a COLORREF colour
  // has a zero high byte.
  if (!ws.screen.Contains(x, y)) return 0xFFFFFFFFu;
  return ColorrefFromXrgb(ws.screen.Pixel(x, y));
}

COLORREF Desktop::WindowPixel(const CWnd* wnd, int clientX, int clientY) const {
  // ScreenPoint has released the tree lock before ScreenPixel takes the screen lock, so the two
  // are never held in the wrong order here.
  POINT p = ScreenPoint(wnd, clientX, clientY);
  return ScreenPixel(p.x, p.y);
}

// Copies from the composed screen, not from the window itself, so a window covering this one shows
// up in the result. Empty when there is no live window.
Surface Desktop::CaptureClient(const CWnd* wnd) const {
  if (!wnd || !wnd->m_hWnd) return Surface();
  WindowSystem& ws = WindowSystem::Instance();
  Lock screen(ws.screenLock);
  Lock tree(ws.treeLock);
  Window* w = ws.Lookup(wnd->m_hWnd);
  return w ? Copy(ws.screen, ws.ClientScreenRect(w)) : Surface();
}

Surface Desktop::CaptureWindow(const CWnd* wnd) const {
  if (!wnd || !wnd->m_hWnd) return Surface();
  WindowSystem& ws = WindowSystem::Instance();
  Lock screen(ws.screenLock);
  Lock tree(ws.treeLock);
  Window* w = ws.Lookup(wnd->m_hWnd);
  return w ? Copy(ws.screen, ws.ScreenRect(w)) : Surface();
}

bool Desktop::SaveWindowPng(const CWnd* wnd, const std::string& path) const {
  Surface s = CaptureWindow(wnd);
  return !s.empty() && WritePng(path, s);
}

bool Desktop::SaveScreenPng(const std::string& path) const {
  WindowSystem& ws = WindowSystem::Instance();
  Lock screen(ws.screenLock);
  // The lock is held while the file is written, so the picture cannot change halfway.
  return WritePng(path, ws.screen);
}

Surface Desktop::CaptureScreen() const {
  WindowSystem& ws = WindowSystem::Instance();
  Lock lock(ws.screenLock);
  return ws.screen;
}

void Desktop::ResizeScreen(int width, int height) {
  if (width <= 0 || height <= 0) return;
  WindowSystem::Instance().ResetScreen(width, height);
}

// ---- scripted answers ----------------------------------------------------------------------

void Desktop::AnswerNextMessageBox(int result) { messageBoxAnswers_.push_back(result); }

// Only waiting answers go; the records of what was shown, the modal frame and the hook for
// unscripted dialogs stay.
void Desktop::ClearScriptedAnswers() {
  colorScripts_.clear();
  messageBoxAnswers_.clear();
  messageBoxScripts_.clear();
  modalScripts_.clear();
  menuScripts_.clear();
}

// Function scripts go before fixed answers, whatever order they were queued in: after
// AnswerNextMessageBox(IDYES) and then OnNextMessageBox(f), the first box gets f and the second
// IDYES. With neither waiting, the default answer stands, or the box stays open when a modal frame
// is set.
int Desktop::AnswerMessageBox(const std::string& text, const std::string& caption, HWND owner, UINT type,
                              int defaultAnswer) {
  if (modalFrame_) {
    // A person answers it on the live screen, unless a script does.
    modalFrame_();
    if (messageBoxScripts_.empty() && messageBoxAnswers_.empty()) return WindowSystem::kMessageBoxKeepOpen;
  }
  ShownMessageBox shown{owner, text, caption, type, defaultAnswer};
  if (!messageBoxScripts_.empty()) {
    std::function<int(const ShownMessageBox&)> script = std::move(messageBoxScripts_.front());
    // Taken off the queue before it runs, so a box opened from inside the script gets the next
    // answer and not this one again. The inner box is then also recorded first.
    messageBoxScripts_.pop_front();
    int answer = script(shown);
    shown.answer = answer;
    messageBoxes_.push_back(shown);
    return answer == kMessageBoxByInput ? WindowSystem::kMessageBoxKeepOpen : answer;
  }
  if (!messageBoxAnswers_.empty()) {
    shown.answer = messageBoxAnswers_.front();
    messageBoxAnswers_.pop_front();
  }
  messageBoxes_.push_back(shown);
  return shown.answer;
}

void Desktop::OnNextColorDialog(std::function<long long(const ShownColorDialog&)> answer) {
  colorScripts_.push_back(std::move(answer));
}

void Desktop::OnNextMessageBox(std::function<int(const ShownMessageBox&)> answer) {
  messageBoxScripts_.push_back(std::move(answer));
}

void Desktop::OnNextMenu(std::function<UINT(const ShownMenu&)> choose) { menuScripts_.push_back(std::move(choose)); }

void Desktop::ChooseInNextMenu(UINT id) {
  OnNextMenu([id](const ShownMenu&) { return id; });
}

long Desktop::MenuIdle(const ShownMenu& menu) {
  if (modalFrame_) {
    modalFrame_();
    if (menuScripts_.empty()) return WindowSystem::kMenuKeepOpen;
  }
  ShownMenu shown = menu;
  // Set before the script runs, so the script already sees `answered` as true.
  shown.answered = !menuScripts_.empty();
  shown.chosen = 0;
  if (shown.answered) {
    std::function<UINT(const ShownMenu&)> choose = std::move(menuScripts_.front());
    menuScripts_.pop_front();
    shown.chosen = choose(shown);
  }
  menus_.push_back(shown);
  // Tested before the conversion to long, so the marker is not passed on as an item id.
  if (shown.chosen == kMenuByInput) return WindowSystem::kMenuKeepOpen;
  return static_cast<long>(shown.chosen);
}

void Desktop::OnNextModal(std::function<void(CDialog&)> action) { modalScripts_.push_back(std::move(action)); }

// Called when a modal loop has nothing to do; true keeps the loop going, false lets the dialog be
// cancelled. A dialog's handle enters `scripted_` when it gets its turn, so it uses up at most one
// script. Without a frame, a script that does not end its dialog returns true once, and the next
// idle call finds the handle and returns false.
bool Desktop::ModalIdle(CDialog& dialog) {
  const bool seen = std::find(scripted_.begin(), scripted_.end(), dialog.m_hWnd) != scripted_.end();
  if (!seen && modalScripts_.empty() && unscriptedModal_) {
    // Copied: what it does may open another dialog and come back here.
    std::function<bool(CDialog&)> take = unscriptedModal_;
    // Marked before `take` runs, so an idle call for the same dialog from inside it does not offer
    // the dialog again.
    scripted_.push_back(dialog.m_hWnd);
    dialogs_.push_back(ShownDialog{dialog.TemplateId(), dialog.GetWindowText(), true});
    // Kept as an index because dialogs opened by `take` may append to the vector and move its
    // elements.
    const std::size_t record = dialogs_.size() - 1;
    if (take(dialog)) return true;
    // Not taken: as if it had never been looked at.
    dialogs_.erase(dialogs_.begin() + static_cast<std::ptrdiff_t>(record));
    scripted_.erase(std::find(scripted_.begin(), scripted_.end(), dialog.m_hWnd));
  }
  // At a live screen the person has the dialog when no script is waiting or its own script has
  // already run; a script waiting for a new dialog passes this by and runs below.
  if (modalFrame_ && (modalScripts_.empty() ||
                      std::find(scripted_.begin(), scripted_.end(), dialog.m_hWnd) != scripted_.end())) {
    modalFrame_();
    return true;
  }
  if (std::find(scripted_.begin(), scripted_.end(), dialog.m_hWnd) != scripted_.end()) return false;
  // Handle and record are stored before the action runs, so a dialog opened by the action is
  // listed after this one, and the action's own pumping cannot start a second script for this
  // dialog.
  scripted_.push_back(dialog.m_hWnd);
  bool answered = !modalScripts_.empty();
  dialogs_.push_back(ShownDialog{dialog.TemplateId(), dialog.GetWindowText(), answered});
  if (!answered) return false;
  std::function<void(CDialog&)> action = std::move(modalScripts_.front());
  modalScripts_.pop_front();
  action(dialog);
  return true;
}

}  // namespace platform
