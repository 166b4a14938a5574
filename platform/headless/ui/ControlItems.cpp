/*
 * Keeps the texts of a list in order, finds them without regard to case, and draws a single row.
 * Sorting and searching share one comparison, so items that sort as equal also match as equal.
 * Indices returned here go stale when an item is added or removed before them.
 */
#include "platform/headless/ui/ControlItems.h"

#include <algorithm>
#include <cctype>

#include "platform/headless/ui/Controls.h"

namespace platform {
namespace {

// Returns -1, 0 or 1; when one text begins the other, the shorter sorts first.
int CompareNoCase(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace

int ItemList::Add(const std::string& text) {
  if (!sorted) {
    items.push_back(ListItem{text, 0, false});
    return Count() - 1;
  }
  // After the items that sort equal, so equal texts keep their order.
  auto at = std::upper_bound(items.begin(), items.end(), text,
                             [](const std::string& t, const ListItem& item) { return CompareNoCase(t, item.text) < 0; });
  const int index = static_cast<int>(at - items.begin());
  items.insert(at, ListItem{text, 0, false});
  return index;
}

int ItemList::Insert(int index, const std::string& text) {
  if (index == -1) index = Count();
  // index equal to the count is allowed and appends. The sorted flag is not consulted, so the
  // caller's place wins.
  if (index < 0 || index > Count()) return -1;
  items.insert(items.begin() + index, ListItem{text, 0, false});
  return index;
}

int ItemList::Find(int after, const std::string& text, bool exact) const {
  const int n = Count();
  if (n == 0) return -1;
  if (after < -1 || after >= n) after = -1;
  for (int i = 1; i <= n; ++i) {
    // Wraps round and tests the starting item last: with 5 items and after 3, the order is 4, 0,
    // 1, 2, 3. With after -1 it runs from 0.
    const int index = (after + i) % n;
    const std::string& t = items[static_cast<std::size_t>(index)].text;
    if (exact ? CompareNoCase(t, text) == 0 : StartsWithNoCase(t, text)) return index;
  }
  return -1;
}

int ItemList::FindByChar(int after, char c) const { return Find(after, std::string(1, c), false); }

void PaintRow(HDC dc, const RECT& row, const std::string& text, bool selected, bool caret, bool disabled,
              UINT format) {
  if (selected) FillColor(dc, row, kHighlight);
  SetTextColor(dc, disabled ? kGrayText : (selected ? kHighlightText : kTextColor));
  RECT r{row.left + 2, row.top, row.right - 2, row.bottom};
  DrawTextA(dc, text.data(), static_cast<int>(text.size()), &r, format | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (caret) FrameColor(dc, row, selected ? kTextColor : kFocusColor);
}

}  // namespace platform
