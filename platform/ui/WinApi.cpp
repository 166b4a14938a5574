#include "platform/ui/WinApi.h"

#include <algorithm>

#include "platform/base/Clock.h"
#include "platform/headless/gdi/DeviceContext.h"
#include "platform/headless/gdi/GdiHandles.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WindowSystem.h"

namespace platform {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

}  // namespace

BOOL GetMessage(MSG* msg, HWND hwnd, UINT, UINT) {
  if (!msg) return FALSE;
  return MessageQueue::ForCurrentThread()->Get(msg, hwnd) ? TRUE : FALSE;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT, UINT, UINT removeFlags) {
  if (!msg) return FALSE;
  return MessageQueue::ForCurrentThread()->Peek(msg, hwnd, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }  // no keyboard, so nothing to translate

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  CWnd* w = CWnd::FromHandle(msg->hwnd);
  if (!w) return 0;
  return w->WindowProc(msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) { MessageQueue::ForCurrentThread()->PostQuit(exitCode); }

BOOL WaitMessage() {
  MessageQueue::ForCurrentThread()->WaitForWork();
  return TRUE;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!hwnd) {
    MessageQueue::ForCurrentThread()->Post(MSG{nullptr, message, wParam, lParam, GetTickCount(), POINT{0, 0}});
    return TRUE;
  }
  // The window may be destroyed by its owner at any moment; the lookup and
  // the queue reference are taken together under the tree lock.
  std::shared_ptr<MessageQueue> queue;
  {
    Lock lock(WindowSystem::Instance().treeLock);
    CWnd* w = CWnd::FromHandle(hwnd);
    if (!w) return FALSE;
    queue = w->state_.queue;
  }
  if (!queue) return FALSE;
  queue->Post(MSG{hwnd, message, wParam, lParam, GetTickCount(), POINT{0, 0}});
  return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* w = CWnd::FromHandle(hwnd);
  return w ? w->SendMessage(message, wParam, lParam) : 0;
}

BOOL IsWindow(HWND hwnd) { return CWnd::FromHandle(hwnd) ? TRUE : FALSE; }

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  Lock lock(WindowSystem::Instance().treeLock);
  CWnd* w = CWnd::FromHandle(hwnd);
  return w ? w->InvalidateRect(rect, erase) : FALSE;
}

BOOL UpdateWindow(HWND hwnd) {
  CWnd* w = CWnd::FromHandle(hwnd);
  if (!w) return FALSE;
  w->UpdateWindow();
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  WindowSystem& ws = WindowSystem::Instance();
  Lock screen(ws.screenLock);
  Lock tree(ws.treeLock);
  CWnd* w = CWnd::FromHandle(hwnd);
  return w ? ws.OpenDC(w, nullptr, nullptr, false)->GetSafeHdc() : nullptr;
}

int ReleaseDC(HWND, HDC hdc) { return WindowSystem::Instance().CloseDC(DcFromHandle(hdc)) ? 1 : 0; }

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
  if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) return FALSE;
  WindowSystem& ws = WindowSystem::Instance();
  Lock lock(ws.treeLock);
  CWnd* w = CWnd::FromHandle(track->hwndTrack);
  if (!w) return FALSE;
  auto& list = ws.leaveTracking;
  auto it = std::find(list.begin(), list.end(), track->hwndTrack);
  if (track->dwFlags & TME_CANCEL) {
    if ((track->dwFlags & TME_LEAVE) && it != list.end()) list.erase(it);
    return TRUE;
  }
  if (!(track->dwFlags & TME_LEAVE)) return TRUE;
  if (ws.WindowFromPoint(ws.pointer) != w) {
    // Asked while the pointer is elsewhere: the notification comes at once.
    w->state_.queue->Post(MSG{track->hwndTrack, WM_MOUSELEAVE, 0, 0, GetTickCount(), ws.pointer});
    if (it != list.end()) list.erase(it);
    return TRUE;
  }
  if (it == list.end()) list.push_back(track->hwndTrack);
  return TRUE;
}

HWND SetCapture(HWND hwnd) {
  CWnd* w = CWnd::FromHandle(hwnd);
  if (!w) return nullptr;
  CWnd* old = w->SetCapture();
  return old ? old->m_hWnd : nullptr;
}

BOOL ReleaseCapture() {
  WindowSystem& ws = WindowSystem::Instance();
  CWnd* old;
  {
    Lock lock(ws.treeLock);
    old = ws.capture;
    ws.capture = nullptr;
  }
  if (old) old->SendMessage(WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  CWnd* w = CWnd::GetCapture();
  return w ? w->m_hWnd : nullptr;
}

HWND WindowFromPoint(POINT screenPoint) {
  WindowSystem& ws = WindowSystem::Instance();
  Lock lock(ws.treeLock);
  CWnd* w = ws.WindowFromPoint(screenPoint);
  return w ? w->m_hWnd : nullptr;
}

UINT GetDoubleClickTime() {
  WindowSystem& ws = WindowSystem::Instance();
  Lock lock(ws.treeLock);
  return ws.doubleClickTime;
}

BOOL SetDoubleClickTime(UINT ms) {
  WindowSystem& ws = WindowSystem::Instance();
  Lock lock(ws.treeLock);
  ws.doubleClickTime = ms == 0 ? 500 : ms;  // 0 restores the default, as on Windows
  return TRUE;
}

int GetSystemMetrics(int index) {
  WindowSystem& ws = WindowSystem::Instance();
  Lock lock(ws.treeLock);
  switch (index) {
    case SM_CXSCREEN:
      return ws.screen.width();
    case SM_CYSCREEN:
      return ws.screen.height();
    case SM_CXDOUBLECLK:
      return ws.doubleClickCx;
    case SM_CYDOUBLECLK:
      return ws.doubleClickCy;
    default:
      return 0;
  }
}

COLORREF GetSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW:
      return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
    case COLOR_INFOTEXT:
      return RGB(0, 0, 0);
    case COLOR_BTNFACE:
      return RGB(240, 240, 240);
    case COLOR_INFOBK:
      return RGB(255, 255, 225);
    case COLOR_DESKTOP: {
      WindowSystem& ws = WindowSystem::Instance();
      Lock lock(ws.treeLock);
      return ws.desktopColor;
    }
    default:
      return RGB(0, 0, 0);
  }
}

namespace {

int DefaultButton(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return IDYES;
    default:
      return IDOK;
  }
}

}  // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  MessageBoxRecord record{owner, text ? text : "", caption ? caption : "Error", type, DefaultButton(type)};
  std::function<int(const MessageBoxRecord&)> responder;
  {
    WindowSystem& ws = WindowSystem::Instance();
    Lock lock(ws.treeLock);
    responder = ws.messageBoxResponder;
  }
  // The owner cannot be used while the box is up, as with a real modal box.
  CWnd* top = CWnd::FromHandle(owner) ? CWnd::FromHandle(owner)->GetTopLevelParent() : nullptr;
  BOOL wasDisabled = top ? top->EnableWindow(FALSE) : FALSE;
  int result = responder ? responder(record) : record.result;
  if (top && !wasDisabled) top->EnableWindow(TRUE);
  return result;
}

}  // namespace platform
