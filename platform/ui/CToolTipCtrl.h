#pragma once
// A tooltip control: a small popup window owned by a window, with tools
// (an area of a window and a text). The owner relays its pointer messages;
// when the pointer rests on a tool for the initial delay the tip shows the
// tool's text below the pointer, and it goes away after the auto-pop delay,
// on a button press, when the pointer leaves the tool, or by Pop. A tip is
// never shown with an empty text.
//
// What is shown is kept as plain state for tests: IsTipShown, ShownText,
// the tip window's rectangle.
#include <string>
#include <vector>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/ui/CWnd.h"

namespace platform {

// SetDelayTime kinds.
constexpr DWORD TTDT_AUTOMATIC = 0;
constexpr DWORD TTDT_RESHOW = 1;
constexpr DWORD TTDT_AUTOPOP = 2;
constexpr DWORD TTDT_INITIAL = 3;

class PLATFORM_API CToolTipCtrl : public CWnd {
 public:
  CToolTipCtrl();
  ~CToolTipCtrl() override;

  // A hidden popup owned by `owner`, on the owner's thread.
  BOOL Create(CWnd* owner, DWORD style = 0);

  // `rect` in the client coordinates of `wnd`; null: its whole client area.
  // Re-adding a tool with the same window and id replaces it.
  BOOL AddTool(CWnd* wnd, const char* text = "", const RECT* rect = nullptr, UINT_PTR toolId = 0);
  void DelTool(CWnd* wnd, UINT_PTR toolId = 0);
  // A shown tip takes the new text at once; an empty text hides it.
  void UpdateTipText(const char* text, CWnd* wnd, UINT_PTR toolId = 0);
  std::string GetText(CWnd* wnd, UINT_PTR toolId = 0) const;
  int GetToolCount() const { return static_cast<int>(tools_.size()); }

  // An inactive control shows nothing and hides what it shows.
  void Activate(BOOL activate);
  bool IsActive() const { return active_; }
  int SetMaxTipWidth(int width);
  int GetMaxTipWidth() const { return maxWidth_; }
  void SetDelayTime(DWORD kind, int ms);
  int GetDelayTime(DWORD kind) const;

  void RelayEvent(const MSG* msg);
  void Pop();

  bool IsTipShown() const { return shown_; }
  const std::string& ShownText() const { return shownText_; }
  DWORD ControlStyle() const { return controlStyle_; }

 protected:
  void OnTimer(UINT_PTR id) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;

 private:
  struct Tool {
    HWND hwnd;
    UINT_PTR id;
    bool wholeClient;
    RECT rect;
    std::string text;
  };

  Tool* FindTool(HWND hwnd, UINT_PTR id);
  const Tool* FindTool(HWND hwnd, UINT_PTR id) const;
  const Tool* ToolAt(HWND hwnd, POINT client) const;
  void Arm(UINT delay);
  void Show();
  void Hide();
  SIZE TipSize(const std::string& text) const;

  std::vector<Tool> tools_;
  DWORD controlStyle_ = 0;
  bool active_ = true;
  int maxWidth_ = -1;
  int initialDelay_;
  int autoPopDelay_;
  int reshowDelay_;
  // The tool under the pointer at the last relayed move, if any.
  bool inTool_ = false;
  HWND toolWnd_ = nullptr;
  UINT_PTR toolId_ = 0;
  bool armed_ = false;
  bool shown_ = false;
  std::string shownText_;
};

}  // namespace platform
