#pragma once
// The cursor commands of the text view as pure functions over the view's state and a source
// of lines, so that they can be tested without a screen.
#include <cstdint>
#include <string>

#include "editor/text_view_state.h"

namespace quill {

// Read access to the lines of a text (1-based line numbers).
class TLineSource {
 public:
  virtual ~TLineSource() = default;
  virtual int LineCount() const = 0;
  // The line's text; empty beyond the text.
  virtual std::string Line(int line) const = 0;
};

struct TCursorContext {
  int width = 80;  // the view's size
  int height = 25;
  bool cursorInText = false;  // "Cursor immer im Text"
  bool columnBlocks = false;
};

// The visible part of the view (local cells), when the view reaches beyond the screen.
struct TVisibleArea {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1/y1 exclusive; all 0: the whole view
};

// True for the commands of the cursor table (cmCursorLeft..cmWindowBottom, block ends).
bool IsCursorCommand(uint16_t command);
// The cursor commands that extend a Shift selection.
bool IsSelectingCommand(uint16_t command);

// Runs one cursor command: moves CurLine/CurCol (and TopLine for paging), records Marker0
// before large jumps, keeps the column on vertical moves with "Cursor immer im Text" and
// sets RedrawMode. The current line's length is state.WorkLen. False when `command` is none
// of the table.
bool RunCursorCommand(uint16_t command, TTextViewState& state, const TLineSource& lines,
                      const TCursorContext& ctx);

// Scrolls so that the cursor is in the view (and inside `visible`); true when it scrolled.
bool KeepCursorVisible(TTextViewState& state, const TCursorContext& ctx,
                       const TVisibleArea& visible = {});
// Like KeepCursorVisible, but an axis on which the cursor lay outside is centred.
bool CenterCursorIn(TTextViewState& state, const TCursorContext& ctx,
                    const TVisibleArea& visible = {});

// Shift selection around one selecting move: Begin before the move, End after it.
void BeginShiftSelection(TTextViewState& state, bool columnBlocks);
void EndShiftSelection(TTextViewState& state, bool columnBlocks);

// Step 6 of the command cycle: the column limit of "Cursor immer im Text" and DesiredCol.
void ApplyCursorInText(TTextViewState& state, bool cursorInText);

// Marker0 := the current position.
void RememberPosition(TTextViewState& state);

// Adds to what the next Draw must do (the modes are bits that add up).
inline void RequestRedraw(TTextViewState& state, uint8_t mode) {
  state.RedrawMode |= mode;
}

}  // namespace quill
