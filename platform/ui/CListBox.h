#pragma once
// A list box: a thin wrapper over the system's list box window. Every member
// is an LB_ message to the control; with LBS_NOTIFY the parent hears
// LBN_SELCHANGE when the user changes the selection.
#include <string>
#include <vector>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/api/WinUser.h"
#include "platform/ui/CWnd.h"

namespace platform {

class PLATFORM_API CListBox : public CWnd {
 public:
  CListBox() = default;

  // `style` holds the LBS_ styles with the window styles.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // The index of the new item (sorted into place with LBS_SORT), LB_ERR on
  // failure.
  int AddString(const char* text);
  // index -1: at the end.
  int InsertString(int index, const char* text);
  // The number of items left, LB_ERR for a bad index.
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const;
  int GetText(int index, std::string& text) const;
  int GetTextLen(int index) const;

  // Single selection: -1 clears; LB_ERR in a multiple-selection box.
  int SetCurSel(int index);
  int GetCurSel() const;
  // Multiple selection: index -1 is every item.
  int SetSel(int index, BOOL select = TRUE);
  int GetSel(int index) const;
  int GetSelCount() const;
  std::vector<int> GetSelItems() const;

  int SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  // From after `startAfter` (-1: the start) round the list, ignoring case.
  int FindString(int startAfter, const char* prefix) const;
  int FindStringExact(int startAfter, const char* text) const;
  int SelectString(int startAfter, const char* prefix);

  int GetTopIndex() const;
  int SetTopIndex(int index);
  int GetItemHeight(int index = 0) const;
  int GetItemRect(int index, RECT* rect) const;
  int SetCaretIndex(int index);
  int GetCaretIndex() const;

 private:
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
};

}  // namespace platform
