#pragma once
// The entries of "Fensterliste": every window on the desktop (a window shown as an icon
// included, the hidden clipboard not), numbered windows first by number, then the others by
// their text.
#include <string>
#include <string_view>
#include <vector>

namespace quill {

class TDeskTop;
class TView;
class TWindow;

struct TWindowListEntry {
  std::string text;  // " 1  title"; the first blank is character 15 for a text modified here alone
  int number = 0;    // 1..9, 0 for none
  TWindow* window = nullptr;
};

// Builds the sorted list from the desktop's views, front to back; `skip` (the list dialog)
// is left out. Stops early when memory runs low.
std::vector<TWindowListEntry> BuildWindowList(TDeskTop& desk, const TView* skip = nullptr);

// The entry text of one window (number column, two blanks, the title cut to 32 characters).
std::string WindowListText(TWindow& window);

// How the list box shows a text longer than its column: whole leading directories after the
// first "/" give way to "/..." until the text is at most 4 characters shorter than the column.
std::string ShortenListText(std::string_view text, int column);

}  // namespace quill
