#pragma once
// Window-system types and constants with their Windows names and values:
// messages, styles, key flags, show commands, hit-test codes, message-box
// flags. Pure declarations.
#include <cstdint>

#if defined(_WIN32)
#include "platform/api/WinDef.h"

namespace platform {
using ::MSG;
using ::WNDPROC;
using ::DLGPROC;
using ::TIMERPROC;
using ::ATOM;
using ::WNDCLASSA;
using ::CREATESTRUCTA;
using ::PAINTSTRUCT;
using ::DLGTEMPLATE;
using ::TRACKMOUSEEVENT;
using ::HHOOK;
using ::HOOKPROC;
using ::CBT_CREATEWNDA;
using ::SetWindowsHookExA;
using ::UnhookWindowsHookEx;
using ::CallNextHookEx;
using ::RegisterClassA;
using ::GetClassInfoA;
using ::CreateWindowExA;
using ::DestroyWindow;
using ::DefWindowProcA;
using ::CallWindowProcA;
using ::GetWindowLongPtrA;
using ::SetWindowLongPtrA;
using ::IsWindow;
using ::GetParent;
using ::SetParent;
using ::GetAncestor;
using ::GetWindow;
using ::GetDlgItem;
using ::GetDlgCtrlID;
using ::IsChild;
using ::SetWindowTextA;
using ::GetWindowTextA;
using ::GetWindowTextLengthA;
using ::GetClassNameA;
using ::GetWindowRect;
using ::GetClientRect;
using ::ClientToScreen;
using ::ScreenToClient;
using ::MoveWindow;
using ::SetWindowPos;
using ::ShowWindow;
using ::IsWindowVisible;
using ::EnableWindow;
using ::IsWindowEnabled;
using ::SetWindowRgn;
using ::GetWindowRgn;
using ::InvalidateRect;
using ::InvalidateRgn;
using ::ValidateRect;
using ::UpdateWindow;
using ::GetUpdateRect;
using ::GetDC;
using ::GetWindowDC;
using ::ReleaseDC;
using ::BeginPaint;
using ::EndPaint;
using ::SendMessageA;
using ::PostMessageA;
using ::GetMessageA;
using ::PeekMessageA;
using ::TranslateMessage;
using ::DispatchMessageA;
using ::PostQuitMessage;
using ::WaitMessage;
using ::SetTimer;
using ::KillTimer;
using ::TrackMouseEvent;
using ::SetCapture;
using ::ReleaseCapture;
using ::GetCapture;
using ::SetFocus;
using ::GetFocus;
using ::WindowFromPoint;
using ::GetDoubleClickTime;
using ::SetDoubleClickTime;
using ::LoadCursorA;
using ::SetCursor;
using ::GetCursor;
using ::GetCursorPos;
using ::SetCursorPos;
using ::ClipCursor;
using ::GetClipCursor;
using ::CreateDialogIndirectParamA;
using ::DialogBoxIndirectParamA;
using ::EndDialog;
using ::DefDlgProcA;
using ::MapDialogRect;
using ::GetDialogBaseUnits;
using ::GetSystemMetrics;
using ::GetSysColor;
using ::DrawTextA;
using ::MessageBoxA;
using ::SetRect;
using ::SetRectEmpty;
using ::IsRectEmpty;
using ::EqualRect;
using ::PtInRect;
using ::OffsetRect;
using ::InflateRect;
using ::IntersectRect;
using ::UnionRect;
// <windowsx.h> has these as macros beside many that clash with class
// members (CopyRgn, ...), so they are written out here.
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<short>(LOWORD(lp)); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<short>(HIWORD(lp)); }
inline HWND HwndTop() { return HWND_TOP; }
inline HWND HwndBottom() { return HWND_BOTTOM; }
}  // namespace platform

#else

#include "platform/api/PlatformApi.h"
#include "platform/api/RectOps.h"
#include "platform/api/WinDef.h"

namespace platform {



struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

// ---- messages -------------------------------------------------------------
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_ENTERIDLE = 0x0121;
constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MOUSELAST = 0x020A;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_MOUSEHOVER = 0x02A1;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

// ---- window styles --------------------------------------------------------
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CAPTION = 0x00C00000;  // WS_BORDER | WS_DLGFRAME
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;

constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_RIGHT = 0x00001000;
constexpr DWORD WS_EX_RTLREADING = 0x00002000;
constexpr DWORD WS_EX_LEFTSCROLLBAR = 0x00004000;
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
constexpr DWORD WS_EX_LAYOUTRTL = 0x00400000;

// Dialog template styles.
constexpr DWORD DS_SETFONT = 0x00000040;
constexpr DWORD DS_MODALFRAME = 0x00000080;
constexpr DWORD DS_CONTROL = 0x00000400;
constexpr DWORD DS_CENTER = 0x00000800;
constexpr DWORD DS_SHELLFONT = 0x00000048;  // DS_SETFONT | DS_FIXEDSYS

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_SAVEBITS = 0x0800;


// ---- message parameters ---------------------------------------------------
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

constexpr int WHEEL_DELTA = 120;

// Virtual-key codes. Letters and digits are their upper-case ASCII codes.
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_NUMPAD0 = 0x60;
constexpr UINT VK_F1 = 0x70;

// WM_SIZE types.
constexpr UINT SIZE_RESTORED = 0;

// Hit-test codes (WM_NCHITTEST, WM_SETCURSOR).
constexpr int HTERROR = -2;
constexpr int HTTRANSPARENT = -1;
constexpr int HTNOWHERE = 0;
constexpr int HTCLIENT = 1;
constexpr int HTCAPTION = 2;
constexpr int HTBORDER = 18;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWNA = 8;
constexpr int SW_SHOWNOACTIVATE = 4;

// SetWindowPos flags.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;


// PeekMessage.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// TrackMouseEvent.
constexpr DWORD TME_HOVER = 0x00000001;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_CANCEL = 0x80000000;
constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;

struct TRACKMOUSEEVENT {
  DWORD cbSize;
  DWORD dwFlags;
  HWND hwndTrack;
  DWORD dwHoverTime;
};

// Dialog results and message boxes.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_TYPEMASK = 0x0000000F;

// Standard cursors (LoadCursor with a null module).
constexpr UINT IDC_ARROW = 32512;
constexpr UINT IDC_IBEAM = 32513;
constexpr UINT IDC_WAIT = 32514;
constexpr UINT IDC_CROSS = 32515;
constexpr UINT IDC_HAND = 32649;

// System metrics used by input and layout.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;

// System colours.
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_DESKTOP = 1;

// ---- packing helpers ------------------------------------------------------
constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr LPARAM MAKELPARAM(int lo, int hi) {
  return static_cast<LPARAM>(static_cast<std::int32_t>((static_cast<DWORD>(static_cast<WORD>(lo))) |
                                                       (static_cast<DWORD>(static_cast<WORD>(hi)) << 16)));
}
constexpr WPARAM MAKEWPARAM(int lo, int hi) {
  return static_cast<WPARAM>((static_cast<DWORD>(static_cast<WORD>(lo))) |
                             (static_cast<DWORD>(static_cast<WORD>(hi)) << 16));
}
// Mouse coordinates are signed 16-bit values: a captured pointer left or above
// the window gives negative client coordinates.
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lp))); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lp))); }
constexpr short GET_WHEEL_DELTA_WPARAM(WPARAM wp) { return static_cast<short>(HIWORD(wp)); }
constexpr WORD GET_KEYSTATE_WPARAM(WPARAM wp) { return LOWORD(wp); }



// ---- window classes, creation, window data ----------------------------------
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using ATOM = WORD;

struct WNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;  // a brush, or a system colour index + 1
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};

struct CREATESTRUCTA {
  void* lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};

#pragma pack(push, 2)
// The head of a classic dialog template; the extended form starts with the
// version 1 and the signature 0xFFFF instead.
struct DLGTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;
  short x;
  short y;
  short cx;
  short cy;
};
#pragma pack(pop)

constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_HINSTANCE = -6;
constexpr int GWLP_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_USERDATA = -21;
constexpr int DWLP_MSGRESULT = 0;
constexpr int DWLP_DLGPROC = static_cast<int>(sizeof(LRESULT));
constexpr int DWLP_USER = static_cast<int>(2 * sizeof(LRESULT));

constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;
constexpr UINT GA_PARENT = 1;
constexpr UINT GA_ROOT = 2;

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// The CBT hook of the calling thread, which a class library uses to meet a
// window at its creation, before its first message.
struct HHOOK__;
using HHOOK = HHOOK__*;
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);
constexpr int WH_CBT = 5;
constexpr int HCBT_CREATEWND = 3;
struct CBT_CREATEWNDA {
  CREATESTRUCTA* lpcs;
  HWND hwndInsertAfter;
};
PLATFORM_API HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE instance, DWORD threadId);
PLATFORM_API BOOL UnhookWindowsHookEx(HHOOK hook);
PLATFORM_API LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

PLATFORM_API ATOM RegisterClassA(const WNDCLASSA* wndClass);
PLATFORM_API BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, WNDCLASSA* out);
// x, y in the parent's client coordinates (screen coordinates without a
// parent). Sends WM_NCCREATE, WM_CREATE (a -1 result destroys the window and
// fails), WM_SIZE and WM_MOVE. The calling thread owns the window.
PLATFORM_API HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                                  int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
// WM_DESTROY goes to the window and then down to its children; WM_NCDESTROY
// to the children first, the window last. Only the owning thread may
// destroy a window.
PLATFORM_API BOOL DestroyWindow(HWND hwnd);
PLATFORM_API LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_API LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_API LONG_PTR GetWindowLongPtrA(HWND hwnd, int index);
PLATFORM_API LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value);
PLATFORM_API BOOL IsWindow(HWND hwnd);

// ---- tree, styles, text -------------------------------------------------------
PLATFORM_API HWND GetParent(HWND hwnd);
// Moves the window under a new parent (null: top level), on top of its new
// siblings, keeping its position in the parent's client coordinates.
PLATFORM_API HWND SetParent(HWND hwnd, HWND newParent);
PLATFORM_API HWND GetAncestor(HWND hwnd, UINT flags);
// Children and siblings in z-order, top first.
PLATFORM_API HWND GetWindow(HWND hwnd, UINT command);
PLATFORM_API HWND GetDlgItem(HWND dialog, int id);
PLATFORM_API int GetDlgCtrlID(HWND hwnd);
PLATFORM_API BOOL IsChild(HWND parent, HWND hwnd);
PLATFORM_API BOOL SetWindowTextA(HWND hwnd, LPCSTR text);
PLATFORM_API int GetWindowTextA(HWND hwnd, LPSTR out, int size);
PLATFORM_API int GetWindowTextLengthA(HWND hwnd);
PLATFORM_API int GetClassNameA(HWND hwnd, LPSTR out, int size);

// ---- geometry --------------------------------------------------------------------
PLATFORM_API BOOL GetWindowRect(HWND hwnd, RECT* rect);
PLATFORM_API BOOL GetClientRect(HWND hwnd, RECT* rect);
PLATFORM_API BOOL ClientToScreen(HWND hwnd, POINT* point);
PLATFORM_API BOOL ScreenToClient(HWND hwnd, POINT* point);
PLATFORM_API BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
// insertAfter: a sibling to place the window below, HWND_TOP or HWND_BOTTOM;
// ignored with SWP_NOZORDER.
PLATFORM_API BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);

// ---- showing, enabling, regions ------------------------------------------------
// Sends WM_SHOWWINDOW when the visibility changes; returns the previous one.
PLATFORM_API BOOL ShowWindow(HWND hwnd, int command);
PLATFORM_API BOOL IsWindowVisible(HWND hwnd);
PLATFORM_API BOOL EnableWindow(HWND hwnd, BOOL enable);
PLATFORM_API BOOL IsWindowEnabled(HWND hwnd);
// The system owns the region afterwards (window coordinates); null removes it.
PLATFORM_API int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw);
// Copies the window's region into `region`; ERROR when it has none.
PLATFORM_API int GetWindowRgn(HWND hwnd, HRGN region);

// ---- painting -----------------------------------------------------------------------
// Safe from any thread: the owner's queue makes WM_PAINT once it has
// nothing else.
PLATFORM_API BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
PLATFORM_API BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
PLATFORM_API BOOL ValidateRect(HWND hwnd, const RECT* rect);
PLATFORM_API BOOL UpdateWindow(HWND hwnd);
PLATFORM_API BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
// A context for the client area clipped to the visible region, from any
// thread; release it on the thread that got it.
PLATFORM_API HDC GetDC(HWND hwnd);
// The whole window, frame included.
PLATFORM_API HDC GetWindowDC(HWND hwnd);
PLATFORM_API int ReleaseDC(HWND hwnd, HDC dc);
// Clipped further to the update region, which it validates; sends
// WM_NCPAINT for a pending frame and WM_ERASEBKGND when erasing was asked for.
PLATFORM_API HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
PLATFORM_API BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// ---- messages, the message loop, timers -------------------------------------------
// Runs the window procedure at once on the owner thread; from another
// thread it waits until the owner has run it from its message loop.
PLATFORM_API LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Safe from any thread. A null window posts to the calling thread.
PLATFORM_API BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// hwnd null: any window of the thread. Message ranges are not filtered.
PLATFORM_API BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
PLATFORM_API BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
PLATFORM_API BOOL TranslateMessage(const MSG* msg);
PLATFORM_API LRESULT DispatchMessageA(const MSG* msg);
PLATFORM_API void PostQuitMessage(int exitCode);
// Blocks until something arrives for the calling thread.
PLATFORM_API BOOL WaitMessage();
// WM_TIMER every `elapse` ms of the system clock; re-setting an id restarts
// it. Returns the id, 0 on failure.
PLATFORM_API UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
PLATFORM_API BOOL KillTimer(HWND hwnd, UINT_PTR id);

// ---- input ------------------------------------------------------------------------------
// TME_LEAVE: WM_MOUSELEAVE is posted once when the pointer leaves the window
// (at once when it is not over it now). TME_CANCEL ends a request.
PLATFORM_API BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
PLATFORM_API HWND SetCapture(HWND hwnd);
PLATFORM_API BOOL ReleaseCapture();
PLATFORM_API HWND GetCapture();
PLATFORM_API HWND SetFocus(HWND hwnd);
PLATFORM_API HWND GetFocus();
PLATFORM_API HWND WindowFromPoint(POINT screenPoint);
PLATFORM_API UINT GetDoubleClickTime();
PLATFORM_API BOOL SetDoubleClickTime(UINT ms);

// ---- cursors ------------------------------------------------------------------------------
// A cursor resource of `instance`, or with a null instance one of the
// standard cursors (IDC_ARROW ...). Null when there is no such cursor.
// Loading the same cursor twice gives the same handle.
PLATFORM_API HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
PLATFORM_API HCURSOR SetCursor(HCURSOR cursor);  // returns the previous cursor
PLATFORM_API HCURSOR GetCursor();
PLATFORM_API BOOL GetCursorPos(POINT* point);
// Moves the pointer; the window under it hears of it as of a person's move.
PLATFORM_API BOOL SetCursorPos(int x, int y);
// Confines the pointer to a screen rectangle; null frees it.
PLATFORM_API BOOL ClipCursor(const RECT* rect);
PLATFORM_API BOOL GetClipCursor(RECT* rect);

// ---- dialogs ---------------------------------------------------------------------------------
// From a classic or extended dialog template in memory: the dialog window,
// its controls, WM_INITDIALOG (lParam = param) to `proc`, then shown when the
// template has WS_VISIBLE. Null on failure.
PLATFORM_API HWND CreateDialogIndirectParamA(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND parent,
                                             DLGPROC proc, LPARAM param);
// Modal: disables the owner, runs a nested message loop until EndDialog and
// returns its result; -1 when the dialog cannot be made.
PLATFORM_API INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND owner,
                                             DLGPROC proc, LPARAM param);
// A modal dialog's loop ends with `result`; a modeless dialog is hidden.
PLATFORM_API BOOL EndDialog(HWND dialog, INT_PTR result);
PLATFORM_API LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Dialog units of the dialog's font to pixels.
PLATFORM_API BOOL MapDialogRect(HWND dialog, RECT* rect);
PLATFORM_API LONG GetDialogBaseUnits();

// ---- system values and message boxes ----------------------------------------------------------
PLATFORM_API int GetSystemMetrics(int index);
PLATFORM_API COLORREF GetSysColor(int index);

// ---- formatted text ----------------------------------------------------------------------------
// DrawTextA's format flags.
constexpr UINT DT_TOP = 0x00000000;
constexpr UINT DT_LEFT = 0x00000000;
constexpr UINT DT_CENTER = 0x00000001;
constexpr UINT DT_RIGHT = 0x00000002;
constexpr UINT DT_VCENTER = 0x00000004;
constexpr UINT DT_BOTTOM = 0x00000008;
constexpr UINT DT_WORDBREAK = 0x00000010;
constexpr UINT DT_SINGLELINE = 0x00000020;
constexpr UINT DT_EXPANDTABS = 0x00000040;
constexpr UINT DT_NOCLIP = 0x00000100;
constexpr UINT DT_EXTERNALLEADING = 0x00000200;
constexpr UINT DT_CALCRECT = 0x00000400;
constexpr UINT DT_NOPREFIX = 0x00000800;
constexpr UINT DT_EDITCONTROL = 0x00002000;
constexpr UINT DT_END_ELLIPSIS = 0x00008000;
constexpr UINT DT_RTLREADING = 0x00020000;
constexpr UINT DT_HIDEPREFIX = 0x00100000;

// Text in the ANSI code page (`cchText` bytes, -1: up to its terminating
// zero) drawn into *lprc with the context's font, colours and background
// mode, one line per line break unless DT_SINGLELINE:
// - DT_LEFT, DT_CENTER, DT_RIGHT place each line; DT_TOP, DT_VCENTER and
//   DT_BOTTOM place a single line (DT_SINGLELINE) in the rectangle.
// - DT_WORDBREAK breaks lines between words where the next word would pass
//   the right edge; a word longer than a whole line stays whole and runs
//   past it, unless DT_EDITCONTROL, which breaks it between characters and
//   leaves out a last line that would show only in part.
// - DT_END_ELLIPSIS cuts a last line too wide for the rectangle short and
//   ends it with "...".
// - DT_RTLREADING lays out each line right to left (the paragraph
//   direction); alignment stays as asked.
// - An '&' underlines the character after it ("&&" is one '&') unless
//   DT_NOPREFIX; DT_HIDEPREFIX removes it without the underline.
// - DT_EXPANDTABS moves a tab to the next multiple of eight average
//   characters; otherwise a tab is a space.
// - Drawing is clipped to the rectangle unless DT_NOCLIP.
// - DT_CALCRECT draws nothing: it sets lprc->right and lprc->bottom to
//   bound the lines as they would be drawn (the left and top stay).
// Returns the height of the text drawn, or with DT_VCENTER or DT_BOTTOM the
// offset from lprc->top to its bottom; 0 on failure or for an empty text.
PLATFORM_API int DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, RECT* lprc, UINT format);

// A modal message box owned by `owner`; returns the button chosen.
PLATFORM_API int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Special insert-after handles of SetWindowPos.
inline HWND HwndTop() { return reinterpret_cast<HWND>(static_cast<std::intptr_t>(0)); }
inline HWND HwndBottom() { return reinterpret_cast<HWND>(static_cast<std::intptr_t>(1)); }
constexpr bool IS_INTRESOURCE(std::uintptr_t v) { return (v >> 16) == 0; }

}  // namespace platform

#endif  // _WIN32
