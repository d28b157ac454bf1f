// The block's text work for the view: copy, delete and insert at the cursor with the limits
// of a line and of a text.
#include <algorithm>

#include "common/message_box.h"
#include "editor/block_commands_internal.h"
#include "editor/line_limit.h"
#include "storage/line_text.h"

namespace quill::block {

// The mode belongs to the program and not to the marked block. Copying, deleting and inserting
// each ask for it anew, so it must not change between the steps of one command.
bool ColumnMode() {
  return BlockMode() == TBlockMode::Columns;
}

void ResetMarks(TTextView& v) {
  v.BlockBegin = v.BlockEnd = {1, 1};
  v.BlockShown = false;
  v.RedrawMode |= rmAll;
}

std::unique_ptr<TTextStore> CopyOfBlock(TTextView& v) {
  const TBlockMode mode = BlockMode();
  std::unique_ptr<TTextStore> copy = v.Store->CopyBlock(
      mode, v.BlockBegin.line - 1, v.BlockBegin.col, v.BlockEnd.line - 1, v.BlockEnd.col - 1);
  if (copy && mode == TBlockMode::Lines && v.BlockEnd.line > v.LineCount()) {
    // The copy ran to the end of the text: its last line is that line, not a padded one.
    const int last = copy->Count() - 1;
    copy->ReplaceLine(last, Trimmed(copy->GetLine(last)));
    // The added empty line stands for the line end after the last line, so inserting the copy
    // elsewhere breaks the line there.
    copy->InsertLine(copy->Count(), "");
    if (copy->Status == tsNoMemory) {
      ReportOutOfMemory();
      return nullptr;
    }
  }
  return copy;
}

void DeleteRange(TTextView& v, TTextPos b, TTextPos e) {
  const int count = v.LineCount();
  if (!ColumnMode() && e.line > count && b.col == 1 && b.line > 1 && b.line <= count) {
    const int prev = b.line - 1;
    v.Store->DeleteBlock(TBlockMode::Lines, prev - 1, static_cast<int>(v.Line(prev).size()) + 1,
                         count - 1, MaxLineLength);
    return;
  }
  v.Store->DeleteBlock(BlockMode(), b.line - 1, b.col, e.line - 1, e.col - 1);
}

void DeleteMarked(TTextView& v) {
  v.LineDone = true;
  const TTextPos b = v.BlockBegin;
  DeleteRange(v, b, v.BlockEnd);
  v.Store->Status = tsOk;
  v.Store->Valid = true;
  // The line where the block began may have been deleted with it, so the cursor is held within the
  // lines that remain.
  v.CurLine = std::clamp(b.line, 1, std::max(1, v.LineCount()));
  v.CurCol = b.col;
  ResetMarks(v);
  v.CenterCursor();
}

namespace {

// The length a column insertion gives line s (as the store composes it).
size_t ColumnInsertLength(std::string_view line, std::string_view blockLine, int column) {
  std::string s = Padded(line, static_cast<size_t>(MaxLineLength));
  const int p = std::max(1, static_cast<int>(Trimmed(s).size()));
  std::string b(blockLine);
  if (p < column) {
    b = std::string(Trimmed(b));
    if (b.empty()) return Trimmed(line).size();
    return static_cast<size_t>(column - 1) + b.size();
  }
  const size_t rest = static_cast<size_t>(p - column + 1);
  return Trimmed(std::string(static_cast<size_t>(column - 1), 'x') + b + std::string(rest, 'x'))
      .size();
}

}  // namespace

bool InsertAtCursor(TTextView& v, std::unique_ptr<TTextStore>& lines, int width) {
  if (!lines || lines->Count() == 0) return false;
  const bool columns = ColumnMode();
  const int n = lines->Count();
  const int count = v.Store->Count();
  const int added = columns ? std::max(0, v.CurLine - 1 + n - count) : n - 1;
  if (count + added > MaxLines) {
    ReportTextTooLong(v);
    return false;
  }
  if (columns) {
    // Every target line is checked before the first one is changed, so a refusal leaves the whole
    // text as it was.
    for (int k = 0; k < n; ++k) {
      const int target = v.CurLine - 1 + k;
      const std::string s = target < count ? v.Store->GetLine(target) : std::string();
      if (ColumnInsertLength(s, lines->GetLine(k), v.CurCol) > static_cast<size_t>(MaxLineLength)) {
        EditorMessage("Zeile zu lang!", mfError | mfOKButton);
        return false;
      }
    }
  }
  // Measured before InsertBlock, which gets the owning pointer by reference; lines is not used
  // after that call.
  const int w = width >= 0 ? width : static_cast<int>(lines->GetLine(n - 1).size());
  const TTextPos at{v.CurLine, v.CurCol};
  v.LineDone = true;
  v.Store->InsertBlock(BlockMode(), lines, at.line - 1, at.col);
  if (!v.Store->Valid || v.Store->Status == tsNoMemory) {
    if (columns) ReportOutOfMemory();
    v.Store->Valid = true;
    v.Store->Status = tsOk;
    ResetMarks(v);
    return false;
  }
  v.Store->Status = tsOk;
  v.BlockBegin = at;
  // A single line ends w columns after the cursor, while the last of several begins at column 1.
  // "abc" inserted at {4,7} ends at {4,10}; as the last of three lines it ends at {6,4}.
  if (n == 1 || columns)
    v.BlockEnd = {at.line + n - 1, std::min(at.col + w, kMaxViewCol + 1)};
  else
    v.BlockEnd = {at.line + n - 1, w + 1};
  v.BlockShown = v.BlockBegin < v.BlockEnd;
  v.CurLine = at.line;
  v.CurCol = at.col;
  v.RedrawMode |= rmAll;
  return true;
}

}  // namespace quill::block
