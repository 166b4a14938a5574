#pragma once
// A window: a node of the window tree with a handle, a rectangle in its
// parent's client area, styles, an update region and the thread that owns
// it. Messages reach the object through one virtual entry, WindowProc, which
// dispatches to one small handler per message. Every handler's default runs
// the default processing of the message (Default), so a class overrides only
// what it handles and calls the base handler for "after the base handling".
//
// Index: creation and destruction - tree and styles - geometry - showing,
// enabling, regions - painting - messages and timers - input - handlers.
//
// A thin wrapper over a window handle, as the class library has it: the
// object is attached to its window through a window procedure and a handle
// map, from the window's creation (a CBT hook meets it before its first
// message) to WM_NCDESTROY. Every member is a window function on m_hWnd.
// Handlers run on the owning thread; other threads may post, invalidate and
// take a DC.
#include <string>
#include <vector>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/api/WinUser.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CRgn.h"

#if defined(_WIN32)
#define CALLBACK_WND CALLBACK
#define CALLBACK_CBT CALLBACK
#else
#define CALLBACK_WND
#define CALLBACK_CBT
#endif

namespace platform {

class PLATFORM_API CWnd {
 public:
  HWND m_hWnd = nullptr;

  CWnd();
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  // ---- creation and destruction --------------------------------------------
  // Creates the window on the calling thread, which then owns it. `rect` is
  // in the parent's client coordinates (screen coordinates for a window
  // without parent). Sends WM_NCCREATE, WM_CREATE (a -1 result destroys the
  // window and fails), WM_SIZE and WM_MOVE. A window created with WS_VISIBLE
  // hears WM_SHOWWINDOW after WM_MOVE and is then visible.
  // Unknown class names fail.
  virtual BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                        const RECT& rect, CWnd* parent, UINT id);
  BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id) {
    return CreateEx(0, className, windowName, style, rect, parent, id);
  }
  // WM_DESTROY goes to the window and then down to its children while they
  // all still exist; WM_NCDESTROY goes to the children first, the window
  // last. Then the handle is gone and PostNcDestroy runs. Only the owning
  // thread may destroy a window.
  virtual BOOL DestroyWindow();

  // The object attached to the window, or null (a window made without an
  // object, or no window at all).
  static CWnd* FromHandle(HWND hwnd);
  // Attaches this object to an existing window (a dialog's control) and
  // takes over its window procedure, whose processing becomes Default().
  // FALSE when the object has a window or the window has an object.
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  // Gives the window its procedure back and lets it go.
  HWND UnsubclassWindow();
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return GetSafeHwnd(); }

  // ---- tree and styles -----------------------------------------------------
  CWnd* GetParent() const;
  // Moves the window under a new parent (null: top level), on top of its
  // new siblings, keeping its position in client coordinates of the
  // parent. Returns the previous parent.
  CWnd* SetParent(CWnd* newParent);
  CWnd* GetTopLevelParent() const;
  // Children from the top of the z-order to the bottom.
  std::vector<CWnd*> GetChildren() const;
  CWnd* GetDlgItem(int id) const;
  int GetDlgCtrlID() const;
  BOOL IsChild(const CWnd* other) const;  // a descendant of this window

  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  // Changes the style bits; WS_VISIBLE and WS_DISABLED are not changed here
  // (ShowWindow, EnableWindow). TRUE when something changed.
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
  std::string GetClassName() const;

  void SetWindowText(const char* text);
  std::string GetWindowText() const;

  // ---- geometry ------------------------------------------------------------
  void GetWindowRect(RECT* rect) const;  // screen coordinates
  void GetClientRect(RECT* rect) const;  // (0, 0, width, height) of the client area
  void ClientToScreen(POINT* p) const;
  void ClientToScreen(RECT* r) const;
  void ScreenToClient(POINT* p) const;
  void ScreenToClient(RECT* r) const;
  // Position in the parent's client coordinates. Sends WM_MOVE and WM_SIZE
  // when they change; the uncovered and the new area are invalidated when
  // repaint is asked for.
  BOOL MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  BOOL MoveWindow(const RECT* rect, BOOL repaint = TRUE);
  // insertAfter: a sibling to place the window below, HwndTop() or
  // HwndBottom(); ignored with SWP_NOZORDER.
  BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags);

  // ---- showing, enabling, regions -----------------------------------------
  // Sends WM_SHOWWINDOW when the visibility changes. Returns the previous
  // visibility.
  BOOL ShowWindow(int cmdShow);
  // Visible and every ancestor visible.
  BOOL IsWindowVisible() const;
  BOOL EnableWindow(BOOL enable = TRUE);  // returns TRUE when it was disabled
  BOOL IsWindowEnabled() const;
  // Window coordinates (relative to the window's top-left corner). The
  // system owns the region afterwards, as on Windows; null removes it.
  // Returns nonzero on success.
  int SetWindowRgn(HRGN region, BOOL redraw);
  // The region's complexity, RGN_ERROR when the window has none.
  int GetWindowRgn(CRgn* out) const;

  // ---- painting ------------------------------------------------------------
  // Client coordinates; null means the whole client area. Safe from any
  // thread: the owner's queue generates WM_PAINT once it has nothing else.
  BOOL InvalidateRect(const RECT* rect, BOOL erase = TRUE);
  void Invalidate(BOOL erase = TRUE) { InvalidateRect(nullptr, erase); }
  BOOL ValidateRect(const RECT* rect);
  // Sends WM_PAINT at once when the update region is not empty.
  void UpdateWindow();
  // FALSE when nothing is to be painted.
  BOOL GetUpdateRect(RECT* rect, BOOL erase = FALSE) const;
  // A context for the client area, clipped to the window's visible region,
  // from any thread; ReleaseDC gives it back and deletes the object.
  CDC* GetDC();
  int ReleaseDC(CDC* dc);

  // ---- messages and timers -------------------------------------------------
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // WM_TIMER every `elapse` ms of the platform clock; re-setting an id
  // restarts it. Returns the id (0 on failure).
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, void* timerProc = nullptr);
  BOOL KillTimer(UINT_PTR id);

  // ---- input ---------------------------------------------------------------
  CWnd* SetCapture();
  static CWnd* GetCapture();
  CWnd* SetFocus();
  static CWnd* GetFocus();

  // ---- dispatch ------------------------------------------------------------
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The default processing of the message being handled: the window
  // procedure the object took over (the class's, or the dialog manager's).
  LRESULT Default();
  // The command handler: TRUE when the command was handled.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);

 protected:
  // Runs after WM_NCDESTROY, when the handle is gone. Windows that delete
  // themselves override it.
  virtual void PostNcDestroy();
  // Handlers. Each default runs Default().
  virtual int OnCreate();
  virtual void OnDestroy();
  virtual void OnNcDestroy();
  virtual void OnMove(int x, int y);
  virtual void OnSize(UINT type, int cx, int cy);
  virtual void OnShowWindow(BOOL show, UINT status);
  virtual void OnPaint();
  virtual BOOL OnEraseBkgnd(CDC* dc);
  virtual void OnTimer(UINT_PTR id);
  virtual void OnMouseMove(UINT flags, POINT point);
  virtual void OnLButtonDown(UINT flags, POINT point);
  virtual void OnLButtonUp(UINT flags, POINT point);
  virtual void OnLButtonDblClk(UINT flags, POINT point);
  virtual void OnRButtonDown(UINT flags, POINT point);
  virtual void OnRButtonUp(UINT flags, POINT point);
  virtual void OnRButtonDblClk(UINT flags, POINT point);
  // point in screen coordinates, as the message carries it.
  virtual BOOL OnMouseWheel(UINT flags, short delta, POINT point);
  virtual void OnMouseLeave();
  virtual void OnMouseHover(UINT flags, POINT point);
  virtual BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  virtual void OnCaptureChanged(CWnd* wnd);
  virtual void OnSetFocus(CWnd* oldWnd);
  virtual void OnKillFocus(CWnd* newWnd);
  virtual void OnEnable(BOOL enable);
  virtual void OnClose();


 protected:
  friend class CDialog;
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  // Attaches the object being created on this thread to `hwnd` and takes
  // over its window procedure.
  static LRESULT CALLBACK_CBT CreationHook(int code, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK_WND StandardWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void Attach(HWND hwnd);
  void Detach();
  // Installs the creation hook for `wnd` around one creation call.
  class CreationScope {
   public:
    explicit CreationScope(CWnd* wnd);
    ~CreationScope();

   private:
    CWnd* previous_;
    HHOOK hook_;
  };

  struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  CurrentMessage current_{WM_NULL, 0, 0};
  // The messages this object is handling, innermost first. A handler may
  // end the object (DestroyWindow, and PostNcDestroy deletes it): its
  // destructor marks them, and they unwind without touching it.
  struct HandlingFrame {
    HandlingFrame* outer;
    bool objectGone;
  };
  HandlingFrame* handling_ = nullptr;
  WNDPROC superProc_ = nullptr;
};

}  // namespace platform
