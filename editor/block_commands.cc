// The block family: which command goes where, marking, the block kind, indent and outdent.
#include "editor/block_commands.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/commands.h"
#include "common/message_box.h"
#include "common/program_context.h"
#include "editor/block_commands_internal.h"
#include "editor/clipboard.h"
#include "editor/cursor_commands.h"
#include "editor/text_chars.h"
#include "editor/view_commands.h"
#include "textui/desktop.h"
#include "textui/program.h"

namespace quill {
namespace {

using block::ColumnMode;

int LengthOf(const TTextView& v, int line) {
  return static_cast<int>(v.Line(line).size());
}

// In column mode the two corners may be marked in either column order, so only the columns are
// swapped: {3,10} and {5,4} become {3,4} and {5,10}. The lines are not swapped, and a block whose
// end does not lie after its begin stays hidden.
void SetShown(TTextView& v) {
  if (ColumnMode() && v.BlockEnd.col < v.BlockBegin.col)
    std::swap(v.BlockBegin.col, v.BlockEnd.col);
  v.BlockShown = v.BlockBegin < v.BlockEnd && v.BlockBegin.line > 0;
}

enum class TBoundary { Begin, End };

void MarkBoundary(TTextView& v, TBoundary which) {
  TTextView::TBlockMarks& m = v.BlockMarks;
  TTextPos begin = v.BlockBegin, end = v.BlockEnd;
  // The remembered marks count only while the view's block is still the one they produced; after
  // any other change to the block its own corners are used. Example in column mode: marks {3,10}
  // and {5,4} show {3,4}-{5,10}; a new end at {5,12} then gives {3,10}-{5,12}, not {3,4}-{5,12}.
  if (m.set && m.blockBegin == v.BlockBegin && m.blockEnd == v.BlockEnd) {
    begin = m.begin;
    end = m.end;
  }
  TTextPos p = {v.CurLine, v.CurCol};
  // A line block cannot end beyond the text, so column 20 on a line of 5 characters becomes 6. A
  // column block may have its corner in the empty area.
  if (!ColumnMode()) p.col = std::min(p.col, LengthOf(v, v.CurLine) + 1);
  (which == TBoundary::Begin ? begin : end) = p;
  v.BlockBegin = begin;
  v.BlockEnd = end;
  SetShown(v);
  m = {begin, end, v.BlockBegin, v.BlockEnd, true};
}

// Columns outside the line, 0 included, give false, so the searches in MarkWord can step onto an
// empty line or past an end without a check of their own.
bool IsWordChar(const TTextView& v, int line, int col) {
  const std::string s = v.Line(line);
  return col >= 1 && col <= static_cast<int>(s.size()) &&
         !IsWordDelimiter(static_cast<uint8_t>(s[static_cast<size_t>(col - 1)]));
}

// col must stand on a word character: WordAt's found flag is not looked at, and a miss would yield
// columns 0.
void MarkWordAt(TTextView& v, int line, int col, bool cursorToEnd) {
  const TWordSpan w = WordAt(v.Line(line), col);
  v.BlockBegin = {line, w.begin};
  v.BlockEnd = {line, w.end};
  // A word that reaches the last column would end at kMaxViewCol + 1, where the cursor cannot
  // stand, so the block ends at the start of the next line instead. If there is no next line, the
  // cursor stays in the last column of this one.
  if (w.end > kMaxViewCol) v.BlockEnd = {line + 1, 1};
  v.BlockShown = true;
  if (cursorToEnd || w.end > kMaxViewCol) {
    v.CurLine = v.BlockEnd.line > v.LineCount() ? line : v.BlockEnd.line;
    v.CurCol = v.BlockEnd.line > v.LineCount() ? kMaxViewCol : v.BlockEnd.col;
  }
}

// A word under the cursor is marked without moving the cursor. Otherwise the nearest word is
// looked for, forward if the rest of the line still has one and backward if not, and the cursor
// goes to its end. When the search finds nothing, the old marks stay.
void MarkWord(TTextView& v) {
  if (IsWordChar(v, v.CurLine, v.CurCol)) {
    MarkWordAt(v, v.CurLine, v.CurCol, false);
    return;
  }
  const std::string s = v.Line(v.CurLine);
  bool restBlank = true;
  for (int c = v.CurCol; c <= static_cast<int>(s.size()); ++c)
    if (!IsWordDelimiter(static_cast<uint8_t>(s[static_cast<size_t>(c - 1)]))) restBlank = false;
  int line = v.CurLine;
  // With the cursor beyond the text, the backward search has to begin at the last character. For a
  // line of 5 characters and cursor column 20, col becomes 6 and the first step looks at column 5.
  int col = std::min(v.CurCol, static_cast<int>(s.size()) + 1);
  const int count = v.LineCount();
  if (restBlank) {
    // Back to the last word character before the cursor.
    for (;;) {
      if (col > 1) {
        --col;
      } else if (line > 1) {
        --line;
        col = LengthOf(v, line);
        if (col == 0) continue;
      } else {
        return;
      }
      if (IsWordChar(v, line, col)) break;
    }
  } else {
    for (;;) {
      if (col < LengthOf(v, line)) {
        ++col;
      } else if (line < count) {
        ++line;
        col = 1;
      } else {
        return;
      }
      if (IsWordChar(v, line, col)) break;
    }
  }
  MarkWordAt(v, line, col, true);
}

// Hiding leaves the marks in place, so the next call shows the same block again. After ResetMarks
// both marks are equal and nothing reappears.
void HideBlock(TTextView& v) {
  if (v.BlockShown)
    v.BlockShown = false;
  else
    v.BlockShown = v.BlockBegin < v.BlockEnd;
}

// Copies first, then deletes for a move, then inserts at the cursor. The old cursor and marks are
// kept in locals because deleting and inserting change those of the view.
void CopyOrMove(TTextView& v, bool move) {
  if (!v.BlockShown || !v.Store->Valid) return;
  const bool columns = ColumnMode();
  const TTextPos cur{v.CurLine, v.CurCol};
  const TTextPos b = v.BlockBegin, e = v.BlockEnd;
  // A line block moved into itself stays where it is.
  if (move && !columns && !(cur < b) && !(e < cur)) return;
  std::unique_ptr<TTextStore> copy = block::CopyOfBlock(v);
  if (!copy) return;
  // A move keeps a second copy so that a block the target cannot take goes back home.
  std::unique_ptr<TTextStore> home = move ? block::CopyOfBlock(v) : nullptr;
  // Nothing has been changed up to here, so a move that lacks either copy can simply stop.
  if (move && !home) return;
  v.LineDone = true;
  if (move) {
    block::DeleteRange(v, b, e);
    if (!columns && b < cur) {
      // The cursor follows the removed text.
      if (cur.line == e.line) {
        v.CurLine = b.line;
        v.CurCol = b.col + (cur.col - e.col);
      } else {
        v.CurLine = cur.line - (e.line - b.line);
      }
    }
    v.CurLine = std::clamp(v.CurLine, 1, std::max(1, v.LineCount()));
    v.CurCol = std::clamp(v.CurCol, 1, kMaxViewCol);
  }
  const int width = columns ? e.col - b.col : -1;
  if (!block::InsertAtCursor(v, copy, width) && move) {
    // InsertAtCursor judges its success by Valid and Status, so both are cleared before the block
    // is put back at its old place. If that fails as well, the marks would point at text that is
    // gone and are reset.
    v.Store->Valid = true;
    v.Store->Status = tsOk;
    v.CurLine = b.line;
    v.CurCol = b.col;
    if (!block::InsertAtCursor(v, home, width)) block::ResetMarks(v);
  }
  v.KeepCursorVisible();
  v.RedrawMode |= rmAll;
}

// The lines of an indent or outdent: the end line counts only when the block reaches into it.
std::pair<int, int> ShiftRange(const TTextView& v) {
  int last = v.BlockEnd.line;
  if (v.BlockEnd.col == 1 && last > v.BlockBegin.line) --last;
  return {v.BlockBegin.line, std::min(last, v.LineCount())};
}

// Works in two passes: all new lines are built first and stored only when each of them fits, so a
// line that is too long leaves the text as it was.
void ShiftBlock(TTextView& v, bool indent) {
  if (!v.BlockShown) return;
  const bool columns = ColumnMode();
  if (indent && v.BlockEnd.col >= kMaxViewCol) return;
  if (!indent && columns && v.BlockBegin.col <= 1) return;
  const auto [first, last] = ShiftRange(v);
  std::vector<std::string> lines;
  for (int l = first; l <= last; ++l) {
    std::string s = v.Line(l);
    if (columns) {
      // Padding to the full width makes every index below valid on short lines too; the blanks are
      // taken off again afterwards.
      s.resize(static_cast<size_t>(kMaxViewCol), ' ');
      // The block moves by taking the character next to it and putting it on the other side. For
      // "abCDef" with columns 3 to 4 marked (end 5), indent moves "e" and gives "abeCDf"; outdent
      // moves "b" and gives "aCDbef".
      const size_t from = static_cast<size_t>(indent ? v.BlockEnd.col - 1 : v.BlockBegin.col - 2);
      const size_t to = static_cast<size_t>(indent ? v.BlockBegin.col - 1 : v.BlockEnd.col - 2);
      const char ch = s[from];
      s.erase(from, 1);
      s.insert(to, 1, ch);
    } else if (indent) {
      // Empty lines stay empty, and outdent takes away only a blank, so text that already begins
      // in column 1 is kept.
      if (!s.empty()) s.insert(0, 1, ' ');
    } else if (!s.empty() && s[0] == ' ') {
      s.erase(0, 1);
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    if (s.size() > static_cast<size_t>(kMaxViewCol)) {
      EditorMessage("Zeile zu lang!", mfError | mfOKButton);
      return;
    }
    lines.push_back(std::move(s));
  }
  v.LineDone = true;
  for (int l = first; l <= last; ++l) {
    const std::string& s = lines[static_cast<size_t>(l - first)];
    if (s != v.Line(l)) v.Store->ReplaceLine(l - 1, s);
  }
  v.Store->Status = tsOk;
  if (columns) {
    // The marks move along with the columns, so the command can be repeated on the same block. The
    // marks of a line block need no change.
    const int d = indent ? 1 : -1;
    v.BlockBegin.col += d;
    v.BlockEnd.col += d;
    v.CurCol = v.BlockBegin.col;
  } else {
    v.CurCol = 1;
  }
  v.CurLine = v.BlockBegin.line;
  v.CenterCursor();
  v.RedrawMode |= rmAll;
}

bool ClipboardOwnCommand(TTextView& v, const TViewCommand& c) {
  switch (c.command) {
    case cmClear: ClipClear(v); return true;
    case cmSave: ClipSave(v); return true;
    default: return false;
  }
}

}  // namespace

// True means that the command belongs to this family, even if it did nothing, for example without
// a marked block. The clipboard view's own commands are tried first; in other views cmClear and
// cmSave end in the default case.
bool BlockCommandFamily(TTextView& v, const TViewCommand& c) {
  if (v.IsClipboardView() && ClipboardOwnCommand(v, c)) return true;
  switch (c.command) {
    case cmBlockBegin: MarkBoundary(v, TBoundary::Begin); return true;
    case cmBlockEnd: MarkBoundary(v, TBoundary::End); return true;
    case cmHideBlock: HideBlock(v); return true;
    case cmMarkLine:
      v.BlockBegin = {v.CurLine, 1};
      // The end at the start of the next line takes the line end into the block. On the last line
      // this is LineCount() + 1, which CopyOfBlock and DeleteRange treat specially.
      v.BlockEnd = {v.CurLine + 1, 1};
      v.BlockShown = true;
      return true;
    case cmMarkWord: MarkWord(v); return true;
    case cmDeleteBlock:
      if (v.BlockShown) block::DeleteMarked(v);
      return true;
    case cmCopyToCursor: CopyOrMove(v, false); return true;
    case cmMoveToCursor: CopyOrMove(v, true); return true;
    case cmIndentBlock: ShiftBlock(v, true); return true;
    case cmOutdentBlock: ShiftBlock(v, false); return true;
    case cmWriteBlock: block::WriteBlock(v); return true;
    case cmReadFile: block::ReadBlock(v); return true;
    case cmCopyBlock: CopyToClipboard(v); return true;
    case cmCut: CutToClipboard(v); return true;
    case cmPaste: PasteFromClipboard(v); return true;
    case cmColumnMode: ToggleColumnBlocks(); return true;
    default: return false;
  }
}

// Positions outside the line count as delimiters, which stops both loops at the line's ends. In
// "ab cde", column 5 gives begin 4 and end 7.
TWordSpan WordAt(std::string_view line, int col) {
  auto word = [&](int c) {
    return c >= 1 && c <= static_cast<int>(line.size()) &&
           !IsWordDelimiter(static_cast<uint8_t>(line[static_cast<size_t>(c - 1)]));
  };
  if (!word(col)) return {};
  int b = col, e = col;
  while (word(b - 1)) --b;
  while (word(e + 1)) ++e;
  return {b, e + 1, true};
}

void SetColumnBlocks(bool columns) {
  const TBlockMode mode = columns ? TBlockMode::Columns : TBlockMode::Lines;
  // Stored before the early return, so the editor state agrees with the request even when the mode
  // is already set.
  EditorState().ColumnBlocks = columns;
  if (BlockMode() == mode) return;
  // The mode must be set before the broadcast, so that a view which asks for BlockMode() while
  // handling it gets the new one.
  SetBlockMode(mode);
  if (TProgram::deskTop) Message(TProgram::deskTop, evBroadcast, cmBlockModeChanged, nullptr);
}

void ToggleColumnBlocks() {
  SetColumnBlocks(BlockMode() != TBlockMode::Columns);
}

void InstallBlockCommands() {
  if (!Context().BeginInstall("block-commands")) return;
  RegisterViewCommandHandler(&BlockCommandFamily);
  for (uint16_t c : {cmBlockBegin, cmBlockEnd, cmHideBlock, cmMarkLine, cmMarkWord, cmDeleteBlock,
                     cmCopyToCursor, cmMoveToCursor, cmIndentBlock, cmOutdentBlock, cmWriteBlock,
                     cmReadFile, cmCopyBlock, cmCut, cmPaste, cmColumnMode})
    RegisterViewCommandCodes(c, c);
}

}  // namespace quill
