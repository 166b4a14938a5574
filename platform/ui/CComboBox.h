#pragma once
// A combo box (a drop-down list): a thin wrapper over the system's combo box
// window. Every member is a CB_ message to the control; the parent hears
// CBN_SELCHANGE when the user chooses another item.
#include <string>

#include "platform/api/PlatformApi.h"
#include "platform/api/WinDef.h"
#include "platform/api/WinUser.h"
#include "platform/ui/CWnd.h"

namespace platform {

class PLATFORM_API CComboBox : public CWnd {
 public:
  CComboBox() = default;

  // `style` holds the CBS_ styles with the window styles; the rectangle's
  // height is the face and the dropped list together.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // The index of the new item (sorted into place with CBS_SORT), CB_ERR on
  // failure.
  int AddString(const char* text);
  // index -1: at the end.
  int InsertString(int index, const char* text);
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const;
  int GetLBText(int index, std::string& text) const;
  int GetLBTextLen(int index) const;

  int GetCurSel() const;
  // -1 clears the selection; an index out of range clears it and gives
  // CB_ERR.
  int SetCurSel(int index);
  int SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  int FindString(int startAfter, const char* prefix) const;
  int FindStringExact(int startAfter, const char* text) const;
  int SelectString(int startAfter, const char* prefix);

  void ShowDropDown(BOOL show = TRUE);
  BOOL GetDroppedState() const;
  // The list is at least as wide as the combo box.
  int SetDroppedWidth(UINT width);
  int GetDroppedWidth() const;
  void GetDroppedControlRect(RECT* rect) const;  // screen coordinates
  // index -1: the face.
  int GetItemHeight(int index) const;

 private:
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
};

}  // namespace platform
