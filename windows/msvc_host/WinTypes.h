/*
 * Gives freestanding code enough of the 32-bit Windows binary interface to call kernel32, user32
 * and gdi32 directly. Macros fix the calling convention and linkage, typedefs fix the width and
 * identity of each parameter, and the structs reproduce the memory layouts the system reads and
 * writes. The function declarations at the end are built from all of these, so changing a typedef
 * changes every signature and record that uses it. Runtime.cpp builds its heap operators and its
 * pure-call exit on the kernel calls declared here.
 */
#pragma once
// The Windows types and calls this host uses, declared by hand: the host is
// built freestanding for the MSVC ABI, without a system SDK or C runtime.
// Names and layouts are the system's, at global scope, so that the public
// header's exported names decorate exactly as for a host built with the SDK.
#include <stddef.h>
#include <stdint.h>

// On x86 the callee pops the arguments and the linker name carries their byte count: Sleep with
// one DWORD becomes _Sleep@4. A wrong parameter list therefore usually shows up as an unresolved
// symbol.
#define WINAPI __stdcall
#define DECLSPEC_IMPORT __declspec(dllimport)
#define WINUSERAPI extern "C" DECLSPEC_IMPORT
#define WINGDIAPI extern "C" DECLSPEC_IMPORT
#define WINBASEAPI extern "C" DECLSPEC_IMPORT

// The host's own block copy and fill (Runtime.cpp).
extern "C" void* memcpy(void* to, const void* from, size_t size);
extern "C" void* memset(void* to, int value, size_t size);

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
// Must stay unsigned long although unsigned int is also 4 bytes here: C++ decorates the two
// differently, so an exported name taking a DWORD would no longer match.
typedef unsigned long DWORD;
typedef long LONG;
typedef unsigned int UINT;
// The pointer-sized integers are fixed at 4 bytes, which holds a pointer on 32-bit x86 only.
typedef int INT_PTR;
typedef unsigned int UINT_PTR;
typedef long LONG_PTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef DWORD COLORREF;
typedef void* HANDLE;
typedef const char* LPCSTR;

// The empty-looking handle structs make each handle a distinct pointer type, so an HWND cannot be
// passed as an HDC. Their tags are part of decorated C++ names and must keep this spelling.
struct HWND__ { int unused; };
typedef HWND__* HWND;
struct HINSTANCE__ { int unused; };
typedef HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
struct HDC__ { int unused; };
typedef HDC__* HDC;
struct HBITMAP__ { int unused; };
typedef HBITMAP__* HBITMAP;
typedef void* HGDIOBJ;
struct HICON__ { int unused; };
typedef HICON__* HICON;
typedef HICON HCURSOR;
struct HBRUSH__ { int unused; };
typedef HBRUSH__* HBRUSH;
struct HMENU__ { int unused; };
typedef HMENU__* HMENU;

// The right and bottom edges are exclusive, so the width is right - left with nothing added.
typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT;

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT;

// 40 bytes without padding. In an uncompressed RGB bitmap a positive height means bottom-up rows,
// each padded to a multiple of 4 bytes: 640 pixels at 24 bits take 1920 bytes, which needs no
// padding.
typedef struct tagBITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER;

typedef LRESULT(__stdcall* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef LRESULT(__stdcall* HOOKPROC)(int, WPARAM, LPARAM);
typedef void(__stdcall* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
struct HHOOK__ { int unused; };
typedef HHOOK__* HHOOK;
typedef DWORD(__stdcall* LPTHREAD_START_ROUTINE)(void*);

typedef struct tagWNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
} WNDCLASSA;

typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG;

typedef struct tagMOUSEINPUT {
  LONG dx;
  LONG dy;
  DWORD mouseData;
  DWORD dwFlags;
  DWORD time;
  UINT_PTR dwExtraInfo;
} MOUSEINPUT;

// INPUT with its mouse member only; the union's size is that of its largest
// member (MOUSEINPUT), so the record is the system's 28 bytes.
typedef struct tagINPUT {
  DWORD type;
  MOUSEINPUT mi;
} INPUT;
// 4 bytes of type plus 24 of MOUSEINPUT. SendInput is passed this size and fails when it differs
// from the system's own.
static_assert(sizeof(INPUT) == 28, "INPUT size");

typedef struct tagRGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
} RGBQUAD;

// bmiColors is the start of a colour table whose length depends on the format, so sizeof counts
// just one entry: 40 + 4 = 44 bytes.
typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
} BITMAPINFO;

#define CS_DBLCLKS 0x0008
#define WS_POPUP 0x80000000L
#define WS_VISIBLE 0x10000000L
#define SW_SHOW 5
#define PM_REMOVE 0x0001
#define WM_COMMAND 0x0111
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WH_GETMESSAGE 3
#define WM_DESTROY 0x0002
#define INPUT_MOUSE 0
#define MOUSEEVENTF_MOVE 0x0001
#define MOUSEEVENTF_LEFTDOWN 0x0002
#define MOUSEEVENTF_LEFTUP 0x0004
#define MOUSEEVENTF_ABSOLUTE 0x8000
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define WHITE_BRUSH 0
#define SRCCOPY 0x00CC0020
#define CAPTUREBLT 0x40000000
#define DIB_RGB_COLORS 0
#define BI_RGB 0
#define GENERIC_WRITE 0x40000000
#define CREATE_ALWAYS 2
#define FILE_ATTRIBUTE_NORMAL 0x80
// CreateFileA reports failure with this value, whereas CreateThread returns null, so the two
// results need different tests.
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)
#define INFINITE 0xFFFFFFFF
#define STD_OUTPUT_HANDLE ((DWORD)-11)
#define IDOK 1
#define IDCANCEL 2
// A resource number carried in a pointer, not the address of a string; it must not be
// dereferenced.
#define IDC_ARROW ((LPCSTR)32512)
// The first character lands in the lowest byte: 'Y','U','Y','2' gives 0x32595559. The cast to BYTE
// comes first so that a negative char cannot sign-extend over the other bytes.
#define MAKEFOURCC(a, b, c, d) ((DWORD)(BYTE)(a) | ((DWORD)(BYTE)(b) << 8) | ((DWORD)(BYTE)(c) << 16) | ((DWORD)(BYTE)(d) << 24))

// kernel32
WINBASEAPI HMODULE WINAPI GetModuleHandleA(LPCSTR name);
WINBASEAPI void WINAPI ExitProcess(UINT code);
WINBASEAPI HANDLE WINAPI CreateThread(void* security, size_t stack, LPTHREAD_START_ROUTINE start, void* parameter,
                                      DWORD flags, DWORD* id);
WINBASEAPI DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD ms);
WINBASEAPI BOOL WINAPI CloseHandle(HANDLE handle);
WINBASEAPI void WINAPI Sleep(DWORD ms);
// Wraps to 0 after about 49.7 days; unsigned subtraction of two readings still gives the right
// interval across one wrap.
WINBASEAPI DWORD WINAPI GetTickCount();
WINBASEAPI HANDLE WINAPI CreateFileA(LPCSTR name, DWORD access, DWORD share, void* security, DWORD disposition,
                                     DWORD flags, HANDLE templateFile);
WINBASEAPI BOOL WINAPI WriteFile(HANDLE file, const void* data, DWORD size, DWORD* written, void* overlapped);
WINBASEAPI HANDLE WINAPI GetStdHandle(DWORD which);
WINBASEAPI HANDLE WINAPI GetProcessHeap();
// Returns null on failure, and with flags 0 the block is not zeroed. HeapFree must be given the
// same heap.
WINBASEAPI void* WINAPI HeapAlloc(HANDLE heap, DWORD flags, size_t size);
WINBASEAPI BOOL WINAPI HeapFree(HANDLE heap, DWORD flags, void* memory);
WINBASEAPI DWORD WINAPI GetCurrentThreadId();

// user32
WINUSERAPI WORD WINAPI RegisterClassA(const WNDCLASSA* wc);
WINUSERAPI HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR name, DWORD style, int x, int y,
                                       int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                                       void* param);
WINUSERAPI LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
WINUSERAPI BOOL WINAPI ShowWindow(HWND hwnd, int command);
WINUSERAPI BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
WINUSERAPI BOOL WINAPI UpdateWindow(HWND hwnd);
// Returns 0 at once when no message is queued, so a loop around it has to wait or sleep by itself.
WINUSERAPI BOOL WINAPI PeekMessageA(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
WINUSERAPI BOOL WINAPI TranslateMessage(const MSG* msg);
WINUSERAPI LRESULT WINAPI DispatchMessageA(const MSG* msg);
WINUSERAPI HDC WINAPI GetDC(HWND hwnd);
// Pairs with GetDC; a context from CreateCompatibleDC goes to DeleteDC instead.
WINUSERAPI int WINAPI ReleaseDC(HWND hwnd, HDC dc);
WINUSERAPI BOOL WINAPI DestroyWindow(HWND hwnd);
WINUSERAPI LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
WINUSERAPI BOOL WINAPI SetCursorPos(int x, int y);
WINUSERAPI UINT WINAPI SendInput(UINT count, INPUT* inputs, int size);
WINUSERAPI BOOL WINAPI SetForegroundWindow(HWND hwnd);
WINUSERAPI BOOL WINAPI ClientToScreen(HWND hwnd, POINT* point);
WINUSERAPI int WINAPI GetSystemMetrics(int index);
WINUSERAPI HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name);
WINUSERAPI BOOL WINAPI GetClientRect(HWND hwnd, RECT* rect);
WINUSERAPI UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT ms, TIMERPROC proc);
WINUSERAPI BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id);
WINUSERAPI HWND WINAPI GetActiveWindow();
WINUSERAPI HWND WINAPI GetDlgItem(HWND dialog, int id);
WINUSERAPI BOOL WINAPI GetWindowRect(HWND hwnd, RECT* rect);
WINUSERAPI int WINAPI GetWindowTextA(HWND hwnd, char* text, int size);
WINUSERAPI HHOOK WINAPI SetWindowsHookExA(int id, HOOKPROC proc, HINSTANCE module, DWORD thread);
WINUSERAPI BOOL WINAPI UnhookWindowsHookEx(HHOOK hook);
WINUSERAPI LRESULT WINAPI CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

// gdi32
WINGDIAPI HDC WINAPI CreateCompatibleDC(HDC dc);
// The pixel memory stored through bits belongs to the bitmap when section is null, and goes away
// with DeleteObject.
WINGDIAPI HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                          DWORD offset);
// Returns the object previously selected, which should be put back before the new one is deleted.
WINGDIAPI HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
WINGDIAPI BOOL WINAPI BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop);
WINGDIAPI BOOL WINAPI DeleteDC(HDC dc);
WINGDIAPI BOOL WINAPI DeleteObject(HGDIOBJ object);
WINGDIAPI HGDIOBJ WINAPI GetStockObject(int index);
// GDI may batch drawing calls, so this must run before the pixels of a DIB section are read
// directly.
WINGDIAPI BOOL WINAPI GdiFlush();
