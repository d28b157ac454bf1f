// Deleting: Backspace with automatic outdent, Del, words and word parts, to the line end, the
// whole line, and the joins of two lines these commands make at a line's ends.
#include <algorithm>

#include "common/options.h"
#include "editor/cursor_commands.h"
#include "editor/edit_commands_internal.h"
#include "editor/text_chars.h"
#include "storage/text_store.h"

namespace quill::edit {
namespace {

uint8_t At(const TTextView& v, int col) {
  return static_cast<uint8_t>(v.WorkLine[static_cast<size_t>(col - 1)]);
}

// Deletes n characters at col of WorkLine (the line closes up, blanks fill the end).
void EraseAt(TTextView& v, int col, int n) {
  n = std::min(n, kMaxViewCol - col + 1);
  if (n <= 0) return;
  v.WorkLine.erase(static_cast<size_t>(col - 1), static_cast<size_t>(n));
  v.WorkLine.resize(kMaxViewCol, ' ');
  // Blanks beyond the end of the line are no text: nothing moves for them.
  if (col > v.WorkLen) return;
  v.WorkLen -= std::min(n, v.WorkLen - col + 1);
  InLineChange(v, col, -n);
  TrimWorkLen(v);
}

// Joins line `upper` (1-based) with the line below it: head (the upper line as it is to be
// kept) followed by the lower line. Boundaries on the lower line move up behind head.
void JoinBelow(TTextView& v, int upper, const std::string& head) {
  const std::string lower = v.Line(upper + 1);
  const int headLen = static_cast<int>(head.size());
  TChangeRecorder rec;
  const int before = v.LineCount();
  const std::string old = v.Line(upper);
  v.Store->ReplaceLine(upper - 1, head, lower);
  if (v.Store->Status == tsNoMemory && v.Line(upper) == old && !lower.empty()) {
    ResetStoreState(v);
    return;
  }
  const int added = v.LineCount() - before;
  v.Store->DeleteLine(upper + added);
  ResetStoreState(v);
  v.LineDone = true;
  if (added == 0 && rec.changes.size() == 1) {
    rec.Stop();
    const bool lines = LineBlocks();
    for (TTextPos* p : {&v.BlockBegin, &v.BlockEnd}) {
      if (p->line == upper + 1) {
        p->line = upper;
        if (lines) p->col = std::min(p->col + headLen, kMaxViewCol + 1);
      } else if (p->line > upper + 1) {
        --p->line;
      }
    }
    SendChange(v, upper, headLen + 1, -1, 0);
  } else {
    rec.Replay(v);
  }
  v.RedrawMode |= rmAll;
}

// Del at or beyond the end of the line: the next line comes up to the cursor.
void JoinAtCursor(TTextView& v) {
  if (v.CurLine >= v.LineCount()) return;
  std::string head = v.WorkLine.substr(0, static_cast<size_t>(v.CurCol - 1));
  head.resize(static_cast<size_t>(std::max(v.CurCol - 1, v.WorkLen)), ' ');
  JoinBelow(v, v.CurLine, head);
  // Restoring this line afterwards keeps what came up from the next line.
  v.OrigLine = v.Line(v.CurLine);
  v.FetchCol = v.CurCol;
}

bool IsUpper(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || c == 0x8E || c == 0x99 || c == 0x9A;
}

}  // namespace

void BackSpace(TTextView& v) {
  const int col = v.CurCol;
  if (col == 1) {
    if (v.CurLine == 1) return;
    const std::string prev = v.Line(v.CurLine - 1);
    const int prevLen = static_cast<int>(prev.size());
    const int upper = v.CurLine - 1;
    // The cursor line as it is now goes up behind the previous line.
    v.Store->ReplaceLine(v.CurLine - 1, WorkText(v));
    JoinBelow(v, upper, prev);
    if (!v.LineDone) return;
    v.CurLine = upper;
    v.CurCol = std::min(prevLen + 1, kMaxViewCol);
    return;
  }
  bool blankLeft = true;
  for (int c = 1; c < col && blankLeft; ++c) blankLeft = At(v, c) == ' ';
  if (Options().Editor.AutoOutdent && blankLeft) {
    int target = 1;
    for (int l = v.CurLine - 1; l >= 1; --l) {
      const std::string s = v.Line(l);
      const size_t p = s.find_first_not_of(' ');
      if (p == std::string::npos) continue;
      if (static_cast<int>(p) + 1 < col) {
        target = static_cast<int>(p) + 1;
        break;
      }
    }
    EraseAt(v, target, col - target);
    v.CurCol = target;
    return;
  }
  EraseAt(v, col - 1, 1);
  v.CurCol = col - 1;
}

void DelChar(TTextView& v) {
  if (v.CurCol <= v.WorkLen) {
    EraseAt(v, v.CurCol, 1);
    return;
  }
  JoinAtCursor(v);
}

void DelWord(TTextView& v, bool part) {
  const int col = v.CurCol;
  if (col > v.WorkLen) {
    JoinAtCursor(v);
    return;
  }
  const int len = v.WorkLen;
  int end = col;  // first column kept
  const uint8_t c = At(v, col);
  auto blanksFrom = [&](int k) {
    while (k <= len && At(v, k) == ' ') ++k;
    return k;
  };
  if (c == ' ') {
    end = blanksFrom(col);
  } else if (IsWordDelimiter(c)) {
    end = col + 1;
  } else if (!part) {
    while (end <= len && !IsWordDelimiter(At(v, end))) ++end;
    end = blanksFrom(end);
  } else {
    end = col + 1;
    while (end <= len && !IsWordDelimiter(At(v, end)) && !IsUpper(At(v, end))) ++end;
    if (end <= len && At(v, end) == ' ') ++end;
  }
  EraseAt(v, col, end - col);
}

void DelEnd(TTextView& v) {
  const int col = v.CurCol;
  if (col > v.WorkLen) return;
  const int n = v.WorkLen - col + 1;
  std::fill(v.WorkLine.begin() + (col - 1), v.WorkLine.end(), ' ');
  v.WorkLen = col - 1;
  TrimWorkLen(v);
  if (LineBlocks()) {
    for (TTextPos* p : {&v.BlockBegin, &v.BlockEnd})
      if (p->line == v.CurLine && p->col > col) p->col = col;
  }
  SendChange(v, v.CurLine, col, 0, -n);
}

void DelLine(TTextView& v) {
  const int L = v.CurLine;
  v.CurCol = 1;
  if (L >= v.LineCount()) {
    SetWorkLine(v, "");
    if (LineBlocks()) {
      for (TTextPos* p : {&v.BlockBegin, &v.BlockEnd})
        if (p->line == L) p->col = 1;
    }
    SendChange(v, L, 1, 0, -kMaxViewCol);
    return;
  }
  TChangeRecorder rec;
  v.Store->DeleteLine(L - 1);
  ResetStoreState(v);
  rec.Replay(v);
  v.LineDone = true;
  v.LoadWorkLine();
  v.FetchLine();
  v.RedrawMode |= rmAll;
}

}  // namespace quill::edit
