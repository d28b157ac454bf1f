#pragma once
// The dialog "Fehlermeldungen bestimmen": ten rows of the error-message table at a time, each
// a number and an input line of 132 characters; the scroll bar, Up on the first row, Down on
// the last row, PgUp and PgDn move through all 256 numbers. Edits go to a working copy; OK
// writes it to the table.
#include <array>

#include "devtools/error_messages.h"
#include "textui/dialog.h"

namespace quill {

class TInputLine;
class TLabel;
class TScrollBar;

class TErrorMessagesDialog : public TDialog {
 public:
  static constexpr int kRows = 10;
  static constexpr int kMaxTop = kErrorMessageCount - kRows;  // 246

  explicit TErrorMessagesDialog(const TErrorMessages& table);

  void HandleEvent(TEvent& event) override;
  // The working copy with the rows shown taken over.
  const TErrorMessages& Work();
  int Top() const { return top_; }
  // Shows the rows from number top (clamped to 0..246).
  void ScrollTo(int top);

  std::array<TInputLine*, kRows> inputs{};
  std::array<TLabel*, kRows> labels{};
  TScrollBar* bar = nullptr;

 private:
  int FocusedRow() const;
  void StoreRows();
  void LoadRows();

  TErrorMessages work_;
  int top_ = 0;
};

// Runs the dialog on table; true when OK wrote the edits to it.
bool RunErrorMessagesDialog(TErrorMessages& table);

}  // namespace quill
