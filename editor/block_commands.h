#pragma once
// The block family of the text view: marking (Ctrl-K B/K/L/T/H), deleting, copying and
// moving to the cursor, indenting and outdenting, writing the block to a file and reading a
// file into the text, and the program-wide switch between line and column blocks. The
// exchange with the clipboard window lives in clipboard.h.
#include <string_view>

namespace quill {

class TTextView;

// Registers the family with the view (InstallEditor calls it once).
void InstallBlockCommands();
// The family's handler (for tests that stand in for it).
bool BlockCommandFamily(TTextView& view, const struct TViewCommand& command);

// Switches between line and column blocks for every view (F8) and tells them with
// cmBlockModeChanged.
void ToggleColumnBlocks();
// Sets the block kind; views are told only when it changed.
void SetColumnBlocks(bool columns);

// A word of line at col (1-based): the maximal run of characters outside the editor's
// delimiter set that contains col. begin is its first column, end the column after its last;
// found is false when col is on a delimiter or beyond the line.
struct TWordSpan {
  int begin = 0;
  int end = 0;
  bool found = false;
};
TWordSpan WordAt(std::string_view line, int col);

}  // namespace quill
