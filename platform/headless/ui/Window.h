#pragma once
// The window record: what the window system keeps behind a window handle.
// Nobody outside the headless window system sees it; programs reach a window
// only through its handle and the window functions, as on Windows.
//
// Every field is guarded by the window system's tree lock. The record lives
// as long as its handle is valid, and a little longer for whoever still holds
// a reference while a window procedure runs.
#include <memory>
#include <string>
#include <vector>

#include "platform/api/WinUser.h"
#include "platform/headless/gdi/Region.h"

namespace platform {

class MessageQueue;

struct Window {
  HWND hwnd = nullptr;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  LONG_PTR userData = 0;

  // ---- tree and looks ----------------------------------------------------------
  Window* parent = nullptr;
  std::vector<Window*> children;  // top of the z-order first
  std::string className;
  std::string text;
  UINT classStyle = 0;
  COLORREF background = 0;
  bool hasBackground = false;
  HCURSOR classCursor = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  UINT id = 0;
  RECT rect{0, 0, 0, 0};  // window rectangle in the parent's client coordinates
  bool hasRegion = false;
  Region region;  // window coordinates (from the upper-right corner when mirrored)
  Region update;  // client coordinates
  bool erasePending = false;
  bool ncPending = false;  // the frame needs WM_NCPAINT
  bool destroying = false;
  std::shared_ptr<MessageQueue> queue;
  // The state of a built-in control (a tooltip), released with the record.
  std::shared_ptr<void> control;
  // The font WM_SETFONT gave the window; controls draw with it. A dialog's
  // is the template's font, which the dialog owns (ownedFont).
  HFONT font = nullptr;
  // The window's hit test answers HTTRANSPARENT (a group box): the pointer
  // reaches the siblings below it.
  bool hitTransparent = false;

  // ---- dialogs ------------------------------------------------------------------
  bool isDialog = false;
  DLGPROC dlgProc = nullptr;
  LONG_PTR dlgMsgResult = 0;
  LONG_PTR dlgUser = 0;
  SIZE baseUnits{6, 13};
  bool modal = false;
  bool ended = false;
  INT_PTR modalResult = IDCANCEL;
  std::shared_ptr<void> ownedFont;
  UINT defId = 0;  // DM_SETDEFID; 0: none, Enter means IDOK
};

}  // namespace platform
