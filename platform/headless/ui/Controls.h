#pragma once
// What the built-in dialog controls ("Static", "Button", "Edit", "ListBox",
// "ComboBox") share: their window procedures, their state behind the window
// record, notifying the parent, and the few drawing steps they all take with
// the font WM_SETFONT gave them.
#include <memory>
#include <mutex>
#include <string>

#include "platform/api/WinGdi.h"
#include "platform/api/WinUser.h"
#include "platform/headless/ui/Window.h"
#include "platform/headless/ui/WindowSystem.h"

namespace platform {

LRESULT StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ButtonWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboListWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The dialog manager hears of every focus change: the default button's look
// follows the focus, as the dialog manager has it.
void DialogFocusMoved(HWND dialog, HWND focus);
// DM_GETDEFID, DM_SETDEFID and WM_NEXTDLGCTL for the default dialog
// procedure; false for other messages.
bool DefaultDialogNavigation(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

DWORD StyleOf(HWND hwnd);
// A text format for DrawTextA with the control's reading order: with
// WS_EX_RTLREADING the text reads right to left (DT_RTLREADING) and starts
// at the right, as it does in a mirrored control. `format`'s alignment is
// the left-to-right one; it is swapped where the start lies on the right
// but the context drawn in (`drawnIn`'s) is not mirrored, or the other way.
UINT ReadingFormat(HWND control, HWND drawnIn, UINT format);
inline UINT ReadingFormat(HWND control, UINT format) { return ReadingFormat(control, control, format); }
void SetHitTransparent(HWND hwnd, bool transparent);
// WM_COMMAND to the parent with the control's id and `code`.
void NotifyParent(HWND control, WORD code);
// WM_SETFONT and WM_GETFONT, the same for every control; false for other
// messages.
bool HandleFontMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
HFONT ControlFont(HWND hwnd);
int FontLineHeight(HWND hwnd);
// The width of text[0, count) in the control's font.
int TextWidth(HDC dc, const std::string& text, std::size_t count);

// BeginPaint with the control's font selected and a transparent background;
// EndPaint when it goes.
class ControlPaint {
 public:
  explicit ControlPaint(HWND hwnd);
  ~ControlPaint();
  ControlPaint(const ControlPaint&) = delete;
  ControlPaint& operator=(const ControlPaint&) = delete;
  HDC dc() const { return ps_.hdc; }
  const RECT& client() const { return client_; }

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_;
  RECT client_;
  HGDIOBJ oldFont_ = nullptr;
};

void FillColor(HDC dc, const RECT& r, COLORREF color);
// A one-pixel frame just inside r.
void FrameColor(HDC dc, const RECT& r, COLORREF color);
RECT Inset(RECT r, int by);

// Colours of the controls' looks.
constexpr COLORREF kFaceColor = RGB(240, 240, 240);
constexpr COLORREF kBorderColor = RGB(173, 173, 173);
constexpr COLORREF kDisabledBorder = RGB(204, 204, 204);
constexpr COLORREF kFocusColor = RGB(0, 120, 215);
constexpr COLORREF kPushedFace = RGB(204, 228, 247);
constexpr COLORREF kTextColor = RGB(0, 0, 0);
constexpr COLORREF kGrayText = RGB(109, 109, 109);
constexpr COLORREF kWindowColor = RGB(255, 255, 255);
constexpr COLORREF kHighlight = RGB(0, 120, 215);
constexpr COLORREF kHighlightText = RGB(255, 255, 255);

}  // namespace platform
