#pragma once
// The round PTZ panel in the corner of a PTZ camera's view: a 90 x 90 disc
// with the four arrows and the four diagonals on its outer ring, zoom and
// focus in its inner circle and home in the middle. Pressing a button starts
// its movement through the view, releasing it stops it; buttons the camera
// lacks are drawn greyed and do nothing. A right-click opens the PTZ
// function menu (home, auto focus, presets, auto runs).
//
// The view owns the panel and places, shows and hides it; the panel runs on
// the view's window thread.
#include "platform/api/WinDef.h"
#include "platform/gdi/CBitmap.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CToolTipCtrl.h"

class CRZDialog;

class CPTZPanelDlg : public platform::CDialog {
 public:
  // The buttons, in the order of the hover flags.
  enum Button {
    kUp,
    kDown,
    kLeft,
    kRight,
    kUpLeft,
    kDownLeft,
    kUpRight,
    kDownRight,
    kZoomIn,
    kZoomOut,
    kFocusNear,
    kFocusFar,
    kHome,
    kButtonCount,
    kNoButton = kButtonCount,
  };

  // What lies under a client point: the button (whether or not it is
  // enabled) and its region number, 0 for none.
  struct Hit {
    Button button;
    int region;
  };
  static Hit HitTest(int x, int y);

  static constexpr int kSize = 90;
  static constexpr int kCentre = 45;

  CPTZPanelDlg() = default;
  ~CPTZPanelDlg() override = default;

  // Creates the hidden panel window as a child of its view.
  bool CreatePanel(CRZDialog* owner);
  // Whether the view's camera offers the button.
  bool ButtonEnabled(Button b) const;
  // The PTZ function menu into an empty menu: home, auto focus, the presets
  // and the auto runs in groups of 32, as the view's camera offers them.
  // Its commands come to this window.
  void BuildPtzFunctionMenu(platform::CMenu& menu) const;

  // ---- Members ----------------------------------------------------------------
  CRZDialog* view = nullptr;  // not owned
  platform::CToolTipCtrl tips;
  platform::HCURSOR handCursor = nullptr;
  bool tracking = false;
  bool captured = false;
  bool hover[kButtonCount] = {};
  bool anyHover = false;
  int hoverRegion = 0;
  platform::POINT clickPoint{0, 0};
  platform::CBitmap background;
  platform::CBitmap strips[kButtonCount];

  platform::BOOL OnCommand(platform::WPARAM wParam, platform::LPARAM lParam) override;

 protected:
  // The panel's messages hold its view as the view's own do: the host may
  // close the view from inside one (a button's command), and the view and
  // this panel then go as the message returns.
  platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
  platform::BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  void OnPaint() override;
  platform::BOOL OnEraseBkgnd(platform::CDC* dc) override;
  void OnMouseMove(platform::UINT flags, platform::POINT point) override;
  void OnMouseLeave() override;
  void OnLButtonDown(platform::UINT flags, platform::POINT point) override;
  void OnLButtonUp(platform::UINT flags, platform::POINT point) override;
  void OnLButtonDblClk(platform::UINT flags, platform::POINT point) override;
  void OnRButtonDown(platform::UINT flags, platform::POINT point) override;
  platform::BOOL OnMouseWheel(platform::UINT flags, short delta, platform::POINT point) override;
  platform::BOOL OnSetCursor(platform::CWnd* wnd, platform::UINT hitTest, platform::UINT message) override;

 private:
  void ClearHover();
  // A left press: the capture, then the button's start code (home: the
  // host's panel command).
  void Press(platform::POINT point);
  void ShowCursorForHover();
  // The tool's text, replaced only when it changes.
  void SetTipText(const char* text);
  // Frame 1 (highlighted) or 2 (disabled) of a button's strip at its place.
  void DrawFrame(platform::CDC& dc, platform::CDC& source, Button b, int frame);
};
