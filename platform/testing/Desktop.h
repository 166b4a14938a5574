#pragma once
// The test driver: a headless screen with a manual clock, worked by the
// calls a person's hands and eyes would make. It moves the pointer, presses
// and releases buttons, turns the wheel, presses keys, advances the clock,
// pumps the calling thread's messages until nothing is left, reads pixels and
// writes PNG snapshots, and answers message boxes and modal dialogs by
// script, recording what they showed. A presenter can also put the screen in
// a real window and feed it a person's input (SetModalFrame).
//
// One desktop at a time. It runs on the thread that owns the windows it
// drives (the UI thread); input is delivered through that thread's queue.
// Input calls pump until idle afterwards unless auto-pumping is switched off,
// so a test can also look at the queue between events.
#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/image/Surface.h"
#include "platform/ui/CWnd.h"
#include "platform/api/WinUser.h"

namespace platform {

class CDialog;

enum class MouseButton { Left, Right, Middle };

// A message box as the user saw it.
struct ShownMessageBox {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
  int answer;
};

// A modal dialog as the user saw it.
// A popup menu as the user saw it, and what was chosen in it (0: dismissed).
struct ShownMenuItem {
  UINT id;  // 0 for separators and submenus
  std::string text;
  bool separator;
  bool checked;
  bool grayed;
  bool popup;
  std::vector<ShownMenuItem> submenu;
};
struct ShownMenu {
  HWND owner;
  POINT at;
  UINT flags;
  std::vector<ShownMenuItem> items;
  UINT chosen;
  bool answered;  // false: no script was left and it was dismissed
};

// A colour chooser as the user saw it, and what came of it.
struct ShownColorDialog {
  HWND owner;
  COLORREF initial;
  std::array<COLORREF, 16> custom;
  long long answer;  // the colour chosen, or kColorCancelled
};

struct ShownDialog {
  UINT templateId;
  std::string caption;
  bool answered;  // false: no script was left and it was cancelled
};

class PLATFORM_API Desktop {
 public:
  // A screen of the given size, the manual clock at `startTick`.
  explicit Desktop(int width = 1024, int height = 768, DWORD startTick = 100000);
  // Takes the hooks out and returns to the system clock.
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // ---- clock and pump --------------------------------------------------------
  DWORD Now() const;
  // Advances the clock, then pumps (when auto-pumping).
  void Advance(DWORD ms);
  // Advances `total` ms in steps of `step`, pumping after each, so every
  // periodic timer gets its ticks.
  void AdvanceInSteps(DWORD total, DWORD step);
  // Dispatches messages of the calling thread until none is waiting, no
  // window needs painting and no timer is due, as a host's loop that gives
  // its dialogs their keyboard interface: keyboard messages for a dialog's
  // controls go through IsDialogMessage of the nearest dialog. Returns how many ran; stops
  // after `limit` (a window that never validates itself would otherwise
  // repaint forever).
  int PumpUntilIdle(int limit = 100000);
  void SetAutoPump(bool on) { autoPump_ = on; }
  // The messages dispatched by the pumps, when recording is on, in order.
  void RecordMessages(bool on);
  const std::vector<MSG>& Dispatched() const { return dispatched_; }
  void ClearDispatched() { dispatched_.clear(); }

  // ---- pointer (screen coordinates) --------------------------------------------
  void MovePointer(int x, int y);
  void MovePointer(POINT p) { MovePointer(p.x, p.y); }
  void Press(POINT p, MouseButton button = MouseButton::Left);
  void Release(POINT p, MouseButton button = MouseButton::Left);
  void Click(POINT p, MouseButton button = MouseButton::Left);
  // Two clicks in the double-click time at one point: down, up, double
  // click, up.
  void DoubleClick(POINT p, MouseButton button = MouseButton::Left);
  // One notch is WHEEL_DELTA (120); positive turns away from the user.
  void Wheel(POINT p, int delta);
  POINT Pointer() const;
  // A client pixel of a window in screen coordinates: in a mirrored window
  // (WS_EX_LAYOUTRTL) the pixel the window draws at that x and hears the
  // pointer at, counted from its right edge.
  static POINT ScreenPoint(const CWnd* wnd, int clientX, int clientY);
  HCURSOR CurrentCursor() const;

  // ---- keyboard (to the window with the focus) -----------------------------------
  // Posted as WM_KEYDOWN and WM_KEYUP with a virtual-key code (VK_), and
  // WM_CHAR with a character of the ANSI code page, as the input system
  // posts them; dropped when no window has the focus. `repeat`: the key was
  // already down (auto-repeat).
  // GetKeyState follows these calls, so a test holds Shift with
  // KeyDown(VK_SHIFT) as a hand would.
  void KeyDown(UINT virtualKey, bool repeat = false);
  void KeyUp(UINT virtualKey);
  void Char(unsigned char ch);
  // A key pressed and released, with the character it types (Backspace,
  // Tab, Enter, Escape, Space), as the input system translates it.
  void PressKey(UINT virtualKey);
  // Each character of `text` typed, as WM_CHAR.
  void Type(const std::string& text);

  // ---- eyes -------------------------------------------------------------------------
  COLORREF ScreenPixel(int x, int y) const;
  // What the screen shows at a client point of the window (another window
  // where one covers it).
  COLORREF WindowPixel(const CWnd* wnd, int clientX, int clientY) const;
  // The client area as on screen.
  Surface CaptureClient(const CWnd* wnd) const;
  // The whole window, frame included.
  Surface CaptureWindow(const CWnd* wnd) const;
  bool SaveWindowPng(const CWnd* wnd, const std::string& path) const;
  bool SaveScreenPng(const std::string& path) const;
  // The whole screen as composed now.
  Surface CaptureScreen() const;
  // A new screen size; windows keep their places and everything is exposed
  // again, so the next pump repaints it all. A size that is not positive
  // leaves the screen as it is.
  void ResizeScreen(int width, int height);

  // ---- scripted answers ---------------------------------------------------------
  // The next message box is answered with `result`; unscripted boxes get
  // their default button.
  // The next colour chooser is answered by `answer`: the colour a person
  // picks with OK, kColorCancelled, or kColorByInput when it clicked or
  // typed itself. Choosers without a script are cancelled.
  static constexpr long long kColorCancelled = -1;
  static constexpr long long kColorByInput = -2;
  void OnNextColorDialog(std::function<long long(const ShownColorDialog&)> answer);
  const std::vector<ShownColorDialog>& ColorDialogs() const { return colorDialogs_; }
  void AnswerNextMessageBox(int result);
  // The next message box is answered by `answer`, which may look at the
  // screen and return the button a person would press, or kMessageBoxByInput
  // when it clicked or typed itself and the box should take that input.
  static constexpr int kMessageBoxByInput = -2;
  void OnNextMessageBox(std::function<int(const ShownMessageBox&)> answer);
  const std::vector<ShownMessageBox>& MessageBoxes() const { return messageBoxes_; }
  // The next modal dialog runs `action` once its loop is idle; the action
  // may drive input or call EndDialog. A dialog without a script left, or
  // whose script did not end it, is cancelled.
  void OnNextModal(std::function<void(CDialog&)> action);
  const std::vector<ShownDialog>& Dialogs() const { return dialogs_; }
  // The next popup menu is answered by `choose`, which sees what the menu
  // shows and returns the id of the item a person would click (0 dismisses
  // it), or kMenuByInput when it moved the pointer or typed itself and the
  // menu should take that input. Menus without a script are dismissed.
  // ChooseInNextMenu(id) is the same with a fixed id.
  static constexpr UINT kMenuByInput = 0xFFFFFFFFu;
  void OnNextMenu(std::function<UINT(const ShownMenu&)> choose);
  void ChooseInNextMenu(UINT id);
  const std::vector<ShownMenu>& Menus() const { return menus_; }
  // A screen shown to a person, who answers dialogs themselves: while set, a
  // modal loop with nothing to do calls `frame` (which waits for real input,
  // delivers it and shows the screen), and the dialog stays until its own
  // controls end it, unless a script for it is waiting, which then answers
  // it after one frame has shown it. Null returns to scripts alone.
  void SetModalFrame(std::function<void()> frame) { modalFrame_ = std::move(frame); }
  // A modal dialog that opens with no script waiting for it is offered to
  // `take` once, when its loop first idles; true: taken, as a script takes
  // it (a dialog it did not end is cancelled, or left to the person at a
  // shown screen). Null: such dialogs are only cancelled or shown.
  void OnUnscriptedModal(std::function<bool(CDialog&)> take) { unscriptedModal_ = std::move(take); }
  // Drops the scripted answers no box, chooser, menu or dialog has taken.
  void ClearScriptedAnswers();

 private:
  void Deliver(UINT message, short wheel);
  void AfterInput();
  void PostToFocus(UINT message, WPARAM wParam, LPARAM lParam);
  bool ModalIdle(CDialog& dialog);
  long MenuIdle(const ShownMenu& menu);
  int AnswerMessageBox(const std::string& text, const std::string& caption, HWND owner, UINT type,
                       int defaultAnswer);

  bool autoPump_ = true;
  bool record_ = false;
  std::vector<MSG> dispatched_;
  std::deque<std::function<long long(const ShownColorDialog&)>> colorScripts_;
  std::vector<ShownColorDialog> colorDialogs_;
  std::deque<int> messageBoxAnswers_;
  std::deque<std::function<int(const ShownMessageBox&)>> messageBoxScripts_;
  std::vector<ShownMessageBox> messageBoxes_;
  std::deque<std::function<void(CDialog&)>> modalScripts_;
  std::vector<ShownDialog> dialogs_;
  std::vector<HWND> scripted_;  // dialog windows whose script has run
  std::function<void()> modalFrame_;
  std::function<bool(CDialog&)> unscriptedModal_;
  std::deque<std::function<UINT(const ShownMenu&)>> menuScripts_;
  std::vector<ShownMenu> menus_;
};

}  // namespace platform
