/*
 * Feeds the list viewer from a vector of strings and adds search by typing in the sorted variant.
 * NewList replaces the strings and resets the position. TSortedListBox sorts by GetKey and
 * CompareNoCase, and its binary search in HandleEvent depends on that same order.
 */
#include "textui/list_box.h"

#include <algorithm>

#include "textui/event.h"

namespace quill {

int CompareNoCase(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    uint8_t x = HotUpper(static_cast<uint8_t>(a[i])), y = HotUpper(static_cast<uint8_t>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // When the common part is equal the shorter string comes first: "ab" before "abc".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

TListBox::TListBox(const TRect& bounds, int aNumCols, TScrollBar* aVScrollBar)
    : TListViewer(bounds, aNumCols, nullptr, aVScrollBar) {
  SetRange(0);
}

std::string TListBox::GetText(int item, int maxLen) const {
  if (item < 0 || item >= static_cast<int>(items_.size())) return {};
  return items_[static_cast<size_t>(item)].substr(0, static_cast<size_t>(std::max(0, maxLen)));
}

void TListBox::NewList(std::vector<std::string> items) {
  items_ = std::move(items);
  focused = 0;
  topItem = 0;
  SetRange(static_cast<int>(items_.size()));
  if (range > 0) FocusItem(0);
  DrawView();
}

void TListBox::GetData(void* rec) const {
  // Low byte first: index 300 is stored as 44, 1.
  auto* p = static_cast<uint8_t*>(rec);
  p[0] = static_cast<uint8_t>(focused);
  p[1] = static_cast<uint8_t>(focused >> 8);
}

void TListBox::SetData(const void* rec) {
  auto* p = static_cast<const uint8_t*>(rec);
  FocusItemNum(p[0] | (p[1] << 8));
}

void TSortedListBox::NewList(std::vector<std::string> items) {
  std::stable_sort(items.begin(), items.end(), [this](const std::string& a, const std::string& b) {
    return CompareNoCase(GetKey(a), GetKey(b)) < 0;
  });
  // Needed here because an empty list never gets to FocusItem, which would otherwise clear the
  // search.
  search_.clear();
  TListBox::NewList(std::move(items));
}

void TSortedListBox::FocusItem(int item) {
  TListBox::FocusItem(item);
  // A focus move from elsewhere starts a new search; searching_ shields the typed letters during
  // the search's own move.
  if (!searching_) search_.clear();
}

void TSortedListBox::HandleEvent(TEvent& event) {
  // Space is left to the viewer, where it selects the item.
  if (event.what == evKeyDown && (state & sfFocused) && event.keyDown.keyCode != kbSpace) {
    uint8_t c = CharOf(event);
    bool typed = c >= 32 && !(event.keyDown.controlKeyState & (kbAltShift | kbCtrlShift));
    if (typed || (event.keyDown.keyCode == kbBack && !search_.empty())) {
      std::string want = search_;
      if (typed)
        want += static_cast<char>(c);
      else
        want.pop_back();
      // The first entry whose key begins with what was typed.
      auto it = std::lower_bound(items_.begin(), items_.end(), want,
                                 [this](const std::string& item, const std::string& key) {
                                   return CompareNoCase(GetKey(item), key) < 0;
                                 });
      int found = static_cast<int>(it - items_.begin());
      // lower_bound may stop at an entry that merely sorts later. With Anna, Bert, Cora, "b" finds
      // index 1; a following "x" leads to Cora, whose "Co" is not "bx", so search_ stays "b" and
      // the key is swallowed.
      bool matches =
          it != items_.end() && CompareNoCase(GetKey(*it).substr(0, want.size()), want) == 0;
      if (matches || want.empty()) {
        search_ = want;
        searching_ = true;
        if (matches) FocusItemNum(found);
        searching_ = false;
      }
      ClearEvent(event);
      return;
    }
  }
  TListBox::HandleEvent(event);
}

}  // namespace quill
