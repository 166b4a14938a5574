/*
 * Turns each call into one message to the system's list box window by way of Send and narrows the
 * reply to the caller's type. Failures come back as the control's own negative codes, and GetText
 * and GetSelItems first ask for a size, then fetch into a buffer of that size.
 */
#include "platform/ui/CListBox.h"

namespace platform {

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, "ListBox", "", style, rect, parent, id);
}

LRESULT CListBox::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
  // A missing window looks like a failed message, so callers need only one error check.
  return m_hWnd ? platform::SendMessageA(m_hWnd, message, wParam, lParam) : LB_ERR;
}

int CListBox::AddString(const char* text) {
  return static_cast<int>(Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int CListBox::InsertString(int index, const char* text) {
  return static_cast<int>(Send(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text ? text : "")));
}

int CListBox::DeleteString(UINT index) { return static_cast<int>(Send(LB_DELETESTRING, index)); }

void CListBox::ResetContent() { Send(LB_RESETCONTENT); }

int CListBox::GetCount() const { return static_cast<int>(Send(LB_GETCOUNT)); }

// Returns the length the control reports, or LB_ERR with `text` emptied when the index is bad.
int CListBox::GetText(int index, std::string& text) const {
  const int n = GetTextLen(index);
  if (n < 0) {
    text.clear();
    return LB_ERR;
  }
  // One byte more for the terminating zero the control writes: "abc" has length 3 and needs 4.
  std::string buffer(static_cast<std::size_t>(n) + 1, '\0');
  const int got = static_cast<int>(Send(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&buffer[0])));
  // Copies up to the first zero, since the reported length may exceed the real one and would leave
  // padding at the end.
  text.assign(buffer.c_str());
  return got;
}

int CListBox::GetTextLen(int index) const { return static_cast<int>(Send(LB_GETTEXTLEN, static_cast<WPARAM>(index))); }

int CListBox::SetCurSel(int index) { return static_cast<int>(Send(LB_SETCURSEL, static_cast<WPARAM>(index))); }

int CListBox::GetCurSel() const { return static_cast<int>(Send(LB_GETCURSEL)); }

int CListBox::SetSel(int index, BOOL select) {
  // LB_SETSEL has its arguments the other way round from the other messages here: the state in
  // wParam, the index in lParam.
  return static_cast<int>(Send(LB_SETSEL, select ? TRUE : FALSE, static_cast<LPARAM>(index)));
}

int CListBox::GetSel(int index) const { return static_cast<int>(Send(LB_GETSEL, static_cast<WPARAM>(index))); }

int CListBox::GetSelCount() const { return static_cast<int>(Send(LB_GETSELCOUNT)); }

std::vector<int> CListBox::GetSelItems() const {
  const int n = GetSelCount();
  // A single-selection box answers LB_ERR, which gives an empty list just as no selection does.
  if (n <= 0) return {};
  std::vector<int> items(static_cast<std::size_t>(n));
  const int got = static_cast<int>(Send(LB_GETSELITEMS, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(items.data())));
  // Cut to what was really copied; an error, being negative, leaves the list empty.
  items.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return items;
}

int CListBox::SetItemData(int index, DWORD_PTR data) {
  return static_cast<int>(Send(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}

DWORD_PTR CListBox::GetItemData(int index) const {
  // LB_ERR turns into a value with all bits set, so a failure cannot be told from an item whose
  // data is -1.
  return static_cast<DWORD_PTR>(Send(LB_GETITEMDATA, static_cast<WPARAM>(index)));
}

int CListBox::FindString(int startAfter, const char* prefix) const {
  return static_cast<int>(Send(LB_FINDSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(prefix ? prefix : "")));
}

int CListBox::FindStringExact(int startAfter, const char* text) const {
  return static_cast<int>(
      Send(LB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text ? text : "")));
}

int CListBox::SelectString(int startAfter, const char* prefix) {
  // Unlike FindString, this also selects the item it finds.
  return static_cast<int>(
      Send(LB_SELECTSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(prefix ? prefix : "")));
}

int CListBox::GetTopIndex() const { return static_cast<int>(Send(LB_GETTOPINDEX)); }

int CListBox::SetTopIndex(int index) { return static_cast<int>(Send(LB_SETTOPINDEX, static_cast<WPARAM>(index))); }

int CListBox::GetItemHeight(int index) const { return static_cast<int>(Send(LB_GETITEMHEIGHT, static_cast<WPARAM>(index))); }

int CListBox::GetItemRect(int index, RECT* rect) const {
  return static_cast<int>(Send(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}

int CListBox::SetCaretIndex(int index) { return static_cast<int>(Send(LB_SETCARETINDEX, static_cast<WPARAM>(index))); }

int CListBox::GetCaretIndex() const { return static_cast<int>(Send(LB_GETCARETINDEX)); }

}  // namespace platform
