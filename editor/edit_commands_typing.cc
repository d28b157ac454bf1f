// Typing in insert and overwrite mode with automatic word wrap, pasted text, and the Tab key
// with automatic tabs.
#include <algorithm>

#include "common/commands.h"
#include "common/options.h"
#include "editor/edit_commands.h"
#include "editor/edit_commands_internal.h"
#include "storage/text_store.h"

namespace quill::edit {
namespace {

char At(const TTextView& v, int col) {
  return v.WorkLine[static_cast<size_t>(col - 1)];
}

// Moves the last word before the cursor to a new line when the cursor has passed the right
// margin beyond the end of the line. The cursor keeps its place relative to the word.
void WrapWord(TTextView& v) {
  const int margin = Options().EndColumn;
  if (v.CurCol <= margin || v.CurCol <= v.WorkLen) return;
  int p = std::min(v.CurCol - 1, v.WorkLen);
  while (p >= 1 && At(v, p) == ' ') --p;
  while (p >= 1 && At(v, p) != ' ') --p;
  const int wordStart = p + 1;
  if (wordStart <= 1 || wordStart > v.WorkLen) return;
  const int offset = v.CurCol - wordStart;
  const bool insert = EditorState().InsertMode;
  EditorState().InsertMode = true;
  v.CurCol = wordStart;
  const bool split = NewLine(v, Options().Editor.AutoIndent);
  EditorState().InsertMode = insert;
  if (!split) {
    v.CurCol = wordStart + offset;
    return;
  }
  // Typing goes on in the new line.
  v.LoadWorkLine();
  v.LineDone = false;
  v.CurCol = std::min(v.CurCol + offset, kMaxViewCol);
  v.RedrawMode |= rmAll;
}

}  // namespace

bool TypeChar(TTextView& v, uint8_t ch, TTyping how) {
  const bool wrap = how == TTyping::Key && Options().Editor.WordWrap;
  if (EditorState().InsertMode && how != TTyping::Drawing) {
    if (At(v, kMaxViewCol) != ' ') {
      LineTooLong(v);
      return false;
    }
    if (wrap) WrapWord(v);
    const int col = v.CurCol;
    if (col <= v.WorkLen)
      ++v.WorkLen;
    else if (ch != ' ')
      v.WorkLen = col;
    v.WorkLine.insert(static_cast<size_t>(col - 1), 1, static_cast<char>(ch));
    v.WorkLine.resize(kMaxViewCol);
    if (col <= v.WorkLen) InLineChange(v, col, 1);
    v.CurCol = std::min(col + 1, kMaxViewCol);
  } else {
    if (wrap) WrapWord(v);
    const int col = v.CurCol;
    v.WorkLine[static_cast<size_t>(col - 1)] = static_cast<char>(ch);
    if (ch != ' ') v.WorkLen = std::max(v.WorkLen, col);
    if (col < kMaxViewCol) ++v.CurCol;
  }
  v.IndentHold = true;
  v.IndentHoldLine = v.CurLine;
  v.CenterCursor();
  return true;
}

namespace {
const TEvent* g_pasteEvent = nullptr;
uint8_t g_pastePrev = 0;
size_t g_pasteIndex = 0;
}  // namespace

void PasteByte(TTextView& v, uint8_t ch, const TEvent* event) {
  // One paste arrives byte by byte with the same event; CR LF counts as one line break.
  if (event != g_pasteEvent || g_pasteIndex >= event->paste.size()) {
    g_pastePrev = 0;
    g_pasteIndex = 0;
  }
  g_pasteEvent = event;
  const uint8_t prev = g_pastePrev;
  g_pastePrev = ch;
  // The view is drawn once, after the last byte.
  if (++g_pasteIndex < event->paste.size()) v.NoRedraw = true;
  if (ch == '\n' && prev == '\r') return;
  if (ch == '\r' || ch == '\n') {
    const bool insert = EditorState().InsertMode;
    EditorState().InsertMode = true;
    NewLine(v, false);
    EditorState().InsertMode = insert;
    return;
  }
  if (ch == '\t') {
    const int t = std::max<int>(1, Options().TabSize);
    const int n = t - (v.CurCol - 1) % t;
    for (int i = 0; i < n && v.CurCol < kMaxViewCol; ++i) TypeChar(v, ' ', TTyping::Paste);
    return;
  }
  TypeChar(v, ch, TTyping::Paste);
}

namespace {

// The last word start of s: the largest column k > 1 with a non-blank after a blank.
int LastWordStart(const std::string& s) {
  for (int k = static_cast<int>(s.size()); k > 1; --k)
    if (s[static_cast<size_t>(k - 1)] != ' ' && s[static_cast<size_t>(k - 2)] == ' ') return k;
  return 0;
}

// The column the automatic tab goes to, 0 when no line above guides it.
int GuidedTarget(TTextView& v, int start) {
  int longest = 0;
  for (int l = v.CurLine - 1; l >= 1; --l) {
    const std::string s = v.Line(l);
    const int len = static_cast<int>(s.size());
    int w = LastWordStart(s);
    if (w == start || (w == 0 && len > 0)) w = len;
    if (len > 0 && w > start && w > longest) {
      for (int t = start + 1; t <= kMaxViewCol; ++t) {
        if (t > longest && s[static_cast<size_t>(t - 1)] != ' ' &&
            s[static_cast<size_t>(t - 2)] == ' ')
          return t;
        if (t == len) return t;
      }
      return kMaxViewCol;
    }
    longest = std::max(longest, len);
  }
  return 0;
}

void InsertBlanks(TTextView& v, int start, int n) {
  if (n <= 0) return;
  if (start <= v.WorkLen) {
    v.WorkLine.insert(static_cast<size_t>(start - 1), static_cast<size_t>(n), ' ');
    v.WorkLine.resize(kMaxViewCol);
    v.WorkLen += n;
    InLineChange(v, start, n);
  }
}

}  // namespace

bool TabKey(TTextView& v) {
  const int start = v.CurCol;
  if (start >= kMaxViewCol) return true;
  const int t = std::max<int>(1, Options().TabSize);
  // Blanks at or beyond the end of the line only move the cursor.
  const int room = start <= v.WorkLen ? kMaxViewCol - v.WorkLen : kMaxViewCol - start;
  int n = 0;
  const int target = Options().Editor.AutoTabs && v.CurLine > 1 ? GuidedTarget(v, start) : 0;
  if (target > 0) {
    n = target - start;
    if (n > room) {
      v.CurCol = target;
      LineTooLong(v);
      return true;
    }
  } else if (Options().Editor.AutoTabs && v.CurLine > 1) {
    n = std::min(t - start % t, room);
  } else {
    n = std::min(t, room);
  }
  n = std::min(n, kMaxViewCol - start);
  InsertBlanks(v, start, n);
  v.CurCol = start + n;
  TrimWorkLen(v);
  v.IndentHold = true;
  v.IndentHoldLine = v.CurLine;
  v.KeepCursorVisible();
  return true;
}

void NextCount(TTextView& v) {
  for (char c : CounterText(v.Counter, v.CounterHex))
    if (!TypeChar(v, static_cast<uint8_t>(c), TTyping::Key)) return;
  v.Counter = static_cast<int32_t>(static_cast<uint32_t>(v.Counter) + 1u);
}

}  // namespace quill::edit
