#pragma once
// The handle-based window calls with their Windows names: the message loop,
// posting and sending, pointer tracking and capture, message boxes, system
// metrics. They act on the same windows as the CWnd members.
#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/api/WinGdi.h"
#include "platform/api/WinUser.h"

namespace platform {

// ---- the message loop of the calling thread --------------------------------
// Waits for a message; FALSE for WM_QUIT. hwnd null: any window of the
// thread. Message ranges are not filtered (pass 0, 0).
PLATFORM_API BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
PLATFORM_API BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
PLATFORM_API BOOL TranslateMessage(const MSG* msg);
PLATFORM_API LRESULT DispatchMessage(const MSG* msg);
PLATFORM_API void PostQuitMessage(int exitCode);
// Blocks until something arrives for the calling thread.
PLATFORM_API BOOL WaitMessage();

// ---- messages between windows and threads -----------------------------------
// Safe from any thread. A null window posts to the calling thread.
PLATFORM_API BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the window procedure at once on the owner thread; from another thread
// it waits until the owner has run it from its message loop.
PLATFORM_API LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_API BOOL IsWindow(HWND hwnd);
PLATFORM_API BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
PLATFORM_API BOOL UpdateWindow(HWND hwnd);
// A context for the client area, from any thread; null for a handle that is
// no window. Release it on the thread that got it.
PLATFORM_API HDC GetDC(HWND hwnd);
PLATFORM_API int ReleaseDC(HWND hwnd, HDC hdc);

// ---- pointer ------------------------------------------------------------------
// TME_LEAVE: WM_MOUSELEAVE is posted once when the pointer leaves the
// window (at once when it is not over it now). TME_CANCEL ends a request.
PLATFORM_API BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
PLATFORM_API HWND SetCapture(HWND hwnd);
PLATFORM_API BOOL ReleaseCapture();
PLATFORM_API HWND GetCapture();
PLATFORM_API HWND WindowFromPoint(POINT screenPoint);
PLATFORM_API UINT GetDoubleClickTime();
PLATFORM_API BOOL SetDoubleClickTime(UINT ms);

// ---- system values ---------------------------------------------------------------
PLATFORM_API int GetSystemMetrics(int index);
PLATFORM_API COLORREF GetSysColor(int index);

// ---- message boxes ---------------------------------------------------------------
// Shows a modal message box owned by `owner`; returns the button chosen.
// Headless, the desktop driver's responder answers it; without one it
// returns the default (first) button.
PLATFORM_API int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

}  // namespace platform
