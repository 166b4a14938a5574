#pragma once
// What the parts of the headless window system share beyond the window
// functions themselves: calling a window procedure on the owner thread,
// creating a window record with extra set-up (dialogs), and the saturating
// arithmetic of window rectangles.
#include <climits>
#include <cstdint>
#include <functional>

#include "platform/api/WinUser.h"

namespace platform {

struct Window;

// Runs the window's procedure on the calling thread (its owner); 0 for a
// handle that is no window.
LRESULT CallWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// CreateWindowExA with `prepare` run on the new record, under the tree lock,
// before any message is sent.
HWND CreateWindowInternal(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                          int height, HWND parent, HMENU menu, HINSTANCE instance, void* param,
                          const std::function<void(Window&)>& prepare);

// The nested message loop of everything modal (dialogs, menus, message
// boxes, the colour chooser): dispatches the calling thread's messages until
// `finished` says so or a WM_QUIT comes (which is posted again for the outer
// loop). When nothing waits, `idle` runs: the test driver's turn to answer;
// false when there is nobody to ask, and the loop then waits for input as
// on a real screen. `filter`, when given, sees each message first and takes
// it (true) instead of its window (a dialog's keyboard navigation).
void RunModalLoop(const std::function<bool()>& finished, const std::function<bool()>& idle,
                  const std::function<bool(MSG&)>& filter = nullptr);

// Where a popup of that size goes: centred over `owner`'s window, or over
// the screen without one, and never above or left of the screen.
POINT CentredOver(HWND owner, int width, int height);

// The window procedure of the tooltip control's class.
LRESULT ToolTipWindowProc(HWND tip, UINT message, WPARAM wParam, LPARAM lParam);

// The window procedure of the menu window class ("#32768").
LRESULT MenuWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The message box's window class, and the box's modal loop: the answer.
struct MessageBoxRecord;
LRESULT MessageBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
int RunMessageBox(HWND owner, const MessageBoxRecord& record);

// The colour chooser's window class.
LRESULT ColorChooserWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Hosts pass rectangles near the ends of the integer range; positions and
// sizes saturate instead of overflowing.
inline LONG SaturatedAdd(LONG a, LONG b) {
  std::int64_t s = static_cast<std::int64_t>(a) + b;
  if (s > INT_MAX) return INT_MAX;
  if (s < INT_MIN) return INT_MIN;
  return static_cast<LONG>(s);
}

// A rectangle at (x, y) of the given size; negative sizes count as 0.
inline RECT RectFromSize(int x, int y, int width, int height) {
  return RECT{x, y, SaturatedAdd(x, width < 0 ? 0 : width), SaturatedAdd(y, height < 0 ? 0 : height)};
}

}  // namespace platform
