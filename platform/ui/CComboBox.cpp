/*
 * Drives a system combo box by sending it CB_ messages through one helper and casting the replies
 * back. The items, their data and the selection live in the control, not in this object, so each
 * getter asks anew and indexes shift as items are inserted or deleted.
 */
#include "platform/ui/CComboBox.h"

namespace platform {

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, "ComboBox", "", style, rect, parent, id);
}

LRESULT CComboBox::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
  // CB_ERR rather than 0 when there is no window, because 0 is a valid index and count.
  return m_hWnd ? platform::SendMessageA(m_hWnd, message, wParam, lParam) : CB_ERR;
}

int CComboBox::AddString(const char* text) {
  // Null text is sent as an empty string, so the call still adds an item.
  return static_cast<int>(Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int CComboBox::InsertString(int index, const char* text) {
  // An index of -1 becomes a WPARAM with all bits set, which the control reads as "append".
  return static_cast<int>(Send(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text ? text : "")));
}

int CComboBox::DeleteString(UINT index) { return static_cast<int>(Send(CB_DELETESTRING, index)); }

void CComboBox::ResetContent() { Send(CB_RESETCONTENT); }

int CComboBox::GetCount() const { return static_cast<int>(Send(CB_GETCOUNT)); }

// Asks for the length first, so a bad index or a missing window ends with empty text and CB_ERR
// before any buffer is made.
int CComboBox::GetLBText(int index, std::string& text) const {
  const int n = GetLBTextLen(index);
  if (n < 0) {
    text.clear();
    return CB_ERR;
  }
  // One more than the length, for the terminating zero the control writes: "abc" needs 4 bytes.
  std::string buffer(static_cast<std::size_t>(n) + 1, '\0');
  const int got = static_cast<int>(Send(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&buffer[0])));
  // Copies up to the first zero, which drops the terminator and any unused tail of the buffer.
  text.assign(buffer.c_str());
  return got;
}

int CComboBox::GetLBTextLen(int index) const {
  return static_cast<int>(Send(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
}

int CComboBox::GetCurSel() const { return static_cast<int>(Send(CB_GETCURSEL)); }

int CComboBox::SetCurSel(int index) { return static_cast<int>(Send(CB_SETCURSEL, static_cast<WPARAM>(index))); }

// To the control the data is a plain pointer-sized number; whatever it points to remains the
// caller's to free.
int CComboBox::SetItemData(int index, DWORD_PTR data) {
  return static_cast<int>(Send(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}

DWORD_PTR CComboBox::GetItemData(int index) const {
  // An error also comes back through this cast, as a value with all bits set, so stored data of
  // that value can't be told from a failure.
  return static_cast<DWORD_PTR>(Send(CB_GETITEMDATA, static_cast<WPARAM>(index)));
}

// The search begins at the item after startAfter and wraps round to the top; -1 searches from the
// first item.
int CComboBox::FindString(int startAfter, const char* prefix) const {
  return static_cast<int>(Send(CB_FINDSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(prefix ? prefix : "")));
}

int CComboBox::FindStringExact(int startAfter, const char* text) const {
  return static_cast<int>(
      Send(CB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text ? text : "")));
}

// Searches as FindString does, but also makes the match the current selection.
int CComboBox::SelectString(int startAfter, const char* prefix) {
  return static_cast<int>(
      Send(CB_SELECTSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(prefix ? prefix : "")));
}

void CComboBox::ShowDropDown(BOOL show) { Send(CB_SHOWDROPDOWN, show ? TRUE : FALSE); }

BOOL CComboBox::GetDroppedState() const { return Send(CB_GETDROPPEDSTATE) ? TRUE : FALSE; }

int CComboBox::SetDroppedWidth(UINT width) { return static_cast<int>(Send(CB_SETDROPPEDWIDTH, width)); }

int CComboBox::GetDroppedWidth() const { return static_cast<int>(Send(CB_GETDROPPEDWIDTH)); }

// The control fills in the rectangle; without a window it is left as the caller passed it.
void CComboBox::GetDroppedControlRect(RECT* rect) const { Send(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(rect)); }

int CComboBox::GetItemHeight(int index) const {
  return static_cast<int>(Send(CB_GETITEMHEIGHT, static_cast<WPARAM>(index)));
}

}  // namespace platform
