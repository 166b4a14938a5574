#pragma once
// A single-line edit box: a thin wrapper over the system's edit window.
// Every member is an EM_ message to the control; the parent hears EN_CHANGE
// after each change of the text.
#include <string>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/api/WinUser.h"
#include "platform/ui/CWnd.h"

namespace platform {

class PLATFORM_API CEdit : public CWnd {
 public:
  CEdit() = default;

  // `style` holds the ES_ styles with the window styles.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // The selection from start to end (end is where the caret is when the
  // selection was made forward).
  void GetSel(int& start, int& end) const;
  // end -1: to the end of the text; start -1: no selection.
  void SetSel(int start, int end);
  void ReplaceSel(const char* text);
  // 0: as much as the system allows.
  void SetLimitText(UINT max);
  UINT GetLimitText() const;
  BOOL GetModify() const;
  void SetModify(BOOL modified = TRUE);
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  // The client point of a character position, and the position nearest a
  // client point.
  POINT PosFromChar(UINT index) const;
  int CharFromPos(POINT point) const;

 private:
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
};

}  // namespace platform
