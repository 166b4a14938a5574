#pragma once
// The Windows types and calls this host uses, declared by hand: the host is
// built freestanding for the MSVC ABI, without a system SDK or C runtime.
// Names and layouts are the system's, at global scope, so that the public
// header's exported names decorate exactly as for a host built with the SDK.
#include <stddef.h>
#include <stdint.h>

#define WINAPI __stdcall
#define DECLSPEC_IMPORT __declspec(dllimport)
#define WINUSERAPI extern "C" DECLSPEC_IMPORT
#define WINGDIAPI extern "C" DECLSPEC_IMPORT
#define WINBASEAPI extern "C" DECLSPEC_IMPORT

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef unsigned long DWORD;
typedef long LONG;
typedef unsigned int UINT;
typedef int INT_PTR;
typedef unsigned int UINT_PTR;
typedef long LONG_PTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef DWORD COLORREF;
typedef void* HANDLE;
typedef const char* LPCSTR;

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
