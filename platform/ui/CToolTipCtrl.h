#pragma once
// A tooltip control: a thin wrapper over the system's tooltip window, as the
// class library has it. Every member is a TTM_ message to the control; the
// owner relays its pointer messages with RelayEvent.
#include <string>

#include "platform/api/CommCtrl.h"
#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/ui/CWnd.h"

namespace platform {

class PLATFORM_API CToolTipCtrl : public CWnd {
 public:
  CToolTipCtrl() = default;
  ~CToolTipCtrl() override;

  // A hidden popup owned by `owner`, on the owner's thread; `style` holds the
  // TTS_ control styles.
  BOOL Create(CWnd* owner, DWORD style = 0);

  // `rect` in the client coordinates of `wnd`; null: its whole client area.
  // Re-adding a tool with the same window and id replaces it.
  BOOL AddTool(CWnd* wnd, const char* text = "", const RECT* rect = nullptr, UINT_PTR toolId = 0);
  void DelTool(CWnd* wnd, UINT_PTR toolId = 0);
  // A shown tip takes the new text at once; an empty text hides it.
  void UpdateTipText(const char* text, CWnd* wnd, UINT_PTR toolId = 0);
  std::string GetText(CWnd* wnd, UINT_PTR toolId = 0) const;
  int GetToolCount() const;

  // An inactive control shows nothing and hides what it shows.
  void Activate(BOOL activate);
  int SetMaxTipWidth(int width);
  int GetMaxTipWidth() const;
  void SetDelayTime(DWORD kind, int ms);
  int GetDelayTime(DWORD kind) const;

  void RelayEvent(const MSG* msg);
  void Pop();

  // What the user sees: whether a tip is up and the text it shows.
  bool IsTipShown() const { return IsWindowVisible() != FALSE; }
  std::string ShownText() const { return IsTipShown() ? GetWindowText() : std::string(); }
  DWORD ControlStyle() const { return GetStyle() & 0xFFFFu; }

 private:
  // The tool record for `wnd` and `toolId`, as the control identifies tools.
  TOOLINFOA Info(CWnd* wnd, UINT_PTR toolId, const char* text, const RECT* rect) const;
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const;
};

}  // namespace platform
