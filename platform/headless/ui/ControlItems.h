#pragma once
// The items of a list box or a combo box's list: texts with item data, kept
// in the order given or sorted (LBS_SORT, CBS_SORT) without regard to case,
// found by prefix or whole text the way the controls search, and drawn as
// rows of one height.
#include <string>
#include <vector>

#include "platform/api/WinDef.h"

namespace platform {

struct ListItem {
  std::string text;
  LPARAM data = 0;
  bool selected = false;  // multiple-selection list boxes only
};

struct ItemList {
  std::vector<ListItem> items;
  bool sorted = false;

  int Count() const { return static_cast<int>(items.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  // The index of the new item.
  int Add(const std::string& text);
  // index -1: at the end; -1 when index is past the end.
  int Insert(int index, const std::string& text);
  // The first item after `after` (-1: from the start) whose text starts with
  // `text` (or equals it), searching round to the start; -1 when none.
  int Find(int after, const std::string& text, bool exact) const;
  // The next item after `after` whose text starts with the typed character.
  int FindByChar(int after, char c) const;
};

// Rows of `list` from `top` in `area`: each selected row (by `isSelected`)
// in the highlight colours, the caret row framed when `focused`; `format`:
// the text's alignment and reading order (ReadingFormat).
template <class IsSelected>
void PaintRows(HDC dc, const RECT& area, const ItemList& list, int top, int rowHeight, int caret, bool focused,
               bool disabled, UINT format, IsSelected isSelected);

void PaintRow(HDC dc, const RECT& row, const std::string& text, bool selected, bool caret, bool disabled,
              UINT format);

template <class IsSelected>
void PaintRows(HDC dc, const RECT& area, const ItemList& list, int top, int rowHeight, int caret, bool focused,
               bool disabled, UINT format, IsSelected isSelected) {
  for (int i = top < 0 ? 0 : top; i < list.Count(); ++i) {
    const LONG y = area.top + static_cast<LONG>(i - top) * rowHeight;
    if (y >= area.bottom) break;
    RECT row{area.left, y, area.right, y + rowHeight};
    PaintRow(dc, row, list.items[static_cast<std::size_t>(i)].text, isSelected(i), focused && i == caret, disabled,
             format);
  }
}

}  // namespace platform
