#pragma once
// The dialogs of find and replace: the input line that picks up text from the editor, the
// dialogs "Suchen", "Ersetzen", "In allen Dateien Suchen" and the question "Bestätigung".
#include <cstdint>
#include <string>

#include "textui/input_line.h"

namespace quill {

class TDialog;
class TTextView;

inline constexpr uint8_t kFindHistory = 100;
inline constexpr uint8_t kReplaceHistory = 101;

// An input line that holds a copy of the editor line its text came from: as long as
// nothing was typed, Right arrow at the end of the text appends the next character of
// that line.
class TSearchInputLine : public TInputLine {
 public:
  TSearchInputLine(const TRect& bounds, int limit);
  void HandleEvent(TEvent& event) override;

  std::string lineCopy;  // at most 255 characters
  uint8_t startCol = 1;  // the column of the line where the text begins
  bool typed = false;
};

// Stream type 1011 for TSearchInputLine.
void RegisterSearchStreamTypes();

// The text proposed from the cursor position of a view (the word at the cursor, or the
// delimiter there); the cursor moves behind a proposed word. The block stays as it was.
struct TSearchProposal {
  std::string text;
  std::string line;
  int startCol = 1;
};
TSearchProposal ProposeText(TTextView& view);

// The dialogs; their controls' records are the Find and Replace records of the search
// settings. Each returns nullptr when it could not be created.
TDialog* MakeFindDialog(const TSearchProposal& proposal);
TDialog* MakeReplaceDialog(const TSearchProposal& proposal);
TDialog* MakeFindAllDialog(const TSearchProposal& proposal);
// "Bestätigung" (desktop bounds), placed clear of the match's screen row (top row 0).
TDialog* MakeConfirmDialog(int matchRow);

}  // namespace quill
