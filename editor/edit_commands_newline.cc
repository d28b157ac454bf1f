// New lines: Enter in insert and overwrite mode with automatic indentation, and Ctrl-N.
#include <algorithm>

#include "common/message_box.h"
#include "editor/edit_commands.h"
#include "editor/edit_commands_internal.h"
#include "editor/markers.h"
#include "storage/text_store.h"

namespace quill {

int IndentColumn(const TLineSource& lines, int line, int col) {
  for (int l = std::min(line, lines.LineCount()); l >= 1; --l) {
    const std::string s = lines.Line(l);
    const size_t p = s.find_first_not_of(' ');
    if (p == std::string::npos) continue;
    const int first = static_cast<int>(p) + 1;
    if (first > col) continue;
    return first;
  }
  return 1;
}

namespace edit {
namespace {

// The indentation column under the cursor line, which WorkLine holds as it is now.
int IndentUnderCursor(TTextView& v, int col) {
  const std::string cur = WorkText(v);
  const size_t p = cur.find_first_not_of(' ');
  if (p != std::string::npos && static_cast<int>(p) + 1 <= col) return static_cast<int>(p) + 1;
  return IndentColumn(v, v.CurLine - 1, col);
}

void HoldIndent(TTextView& v) {
  v.IndentHold = v.CurCol > 1;
  v.IndentHoldLine = v.CurLine;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

bool NewLine(TTextView& v, bool indent) {
  if (!v.Store) return false;
  PlaySoundEvent("ZEILENUMBRUCH");
  const int L = v.CurLine, K = v.CurCol;
  if (!EditorState().InsertMode) {
    // No line is split: the cursor goes to the next line, which is added at the end.
    const int col = indent ? IndentUnderCursor(v, K) : 1;
    if (L >= v.LineCount()) {
      TChangeRecorder rec;
      v.Store->InsertLine(v.LineCount(), "");
      const bool added = v.LineCount() > L;
      rec.Replay(v);
      if (!added) {
        LineNotAdded(v, rec);
        return false;
      }
      ResetStoreState(v);
    }
    v.CurLine = L + 1;
    v.CurCol = std::min(col, kMaxViewCol);
    HoldIndent(v);
    return false;
  }
  const std::string text = WorkText(v);
  const int len = static_cast<int>(text.size());
  const std::string left = TrimRight(text.substr(0, static_cast<size_t>(std::min(K - 1, len))));
  const std::string rest = K <= len ? text.substr(static_cast<size_t>(K - 1)) : std::string();
  const int col = indent ? IndentUnderCursor(v, K) : 1;
  const int blanks = indent && !rest.empty() ? col - 1 : 0;
  // The rest goes in first: when memory runs out nothing of the line is lost.
  TChangeRecorder rec;
  const int before = v.LineCount();
  v.Store->InsertLine(L, std::string(static_cast<size_t>(blanks), ' ') + rest);
  const int added = v.LineCount() - before;
  if (added == 0) {
    LineNotAdded(v, rec);
    return false;
  }
  v.Store->ReplaceLine(L - 1, left);
  // A short memory is reported after a store that worked; only a line that kept its old
  // text failed.
  if (v.Store->GetLine(L - 1) != left) {
    for (int i = 0; i < added; ++i) v.Store->DeleteLine(L);
    rec.changes.clear();
    ResetStoreState(v);
    return false;
  }
  ResetStoreState(v);
  v.LineDone = true;
  if (rec.changes.size() == 1) {
    rec.Stop();
    const bool lines = LineBlocks();
    for (TTextPos* p : {&v.BlockBegin, &v.BlockEnd}) {
      if (p->line > L) {
        ++p->line;
      } else if (p->line == L && p->col >= K && lines) {
        p->line = L + 1;
        p->col = std::min(blanks + 1 + (p->col - K), kMaxViewCol + 1);
      }
    }
    SendChange(v, L, K, +1, blanks);
  } else {
    rec.Replay(v);
  }
  v.CurLine = L + 1;
  v.CurCol = indent ? std::min(col, kMaxViewCol) : 1;
  if (indent) HoldIndent(v);
  v.RedrawMode |= rmAll;
  return true;
}

void InsertEmptyLine(TTextView& v) {
  if (!v.Store) return;
  const int L = v.CurLine;
  TChangeRecorder rec;
  const int before = v.LineCount();
  v.Store->InsertLine(L, "");
  if (v.LineCount() == before) {
    LineNotAdded(v, rec);
    return;
  }
  ResetStoreState(v);
  rec.Replay(v);
  // WorkLine still goes back to its own line.
  v.CurLine = L + 1;
  v.CurCol = 1;
  v.RedrawMode |= rmAll;
}

}  // namespace edit
}  // namespace quill
