/*
 * Carries out cursor movement purely on the view state, reading text through a line source.
 * RunCursorCommand changes the position, and for paging and scrolling the top line as well;
 * KeepCursorVisible or CenterCursorIn then fit the scroll position to the cursor. A selecting move
 * is enclosed by BeginShiftSelection and EndShiftSelection. ApplyCursorInText belongs after the
 * move, since it reads the VerticalMove mark that vertical moves set. What has to be drawn is
 * collected as bits in RedrawMode.
 */
#include "editor/cursor_commands.h"

#include <algorithm>

#include "common/commands.h"
#include "editor/text_chars.h"

namespace quill {
namespace {

// The work line is measured by WorkLen and not by the source, so changes held only in the view
// state count.
int LengthOf(const TTextViewState& s, const TLineSource& lines, int line) {
  if (line == s.WorkLineNo) return s.WorkLen;
  return static_cast<int>(lines.Line(line).size());
}

std::string TextOf(const TTextViewState& s, const TLineSource& lines, int line) {
  if (line == s.WorkLineNo) return s.WorkLine.substr(0, static_cast<size_t>(s.WorkLen));
  return lines.Line(line);
}

// Columns outside the text count as "no word", which also ends the word loops at the line's end.
bool IsWordAt(const std::string& text, int col) {
  return col >= 1 && col <= static_cast<int>(text.size()) &&
         !IsWordDelimiter(static_cast<uint8_t>(text[static_cast<size_t>(col - 1)]));
}

// Moves to `newLine`, keeping the column as "Cursor immer im Text" wants it.
void VerticalTo(TTextViewState& s, const TLineSource& lines, const TCursorContext& ctx,
                int newLine) {
  // In text mode a short line must not lose the wanted column. From column 20 to a line of 5
  // characters the cursor lands on 6 while DesiredCol keeps 20; on the next line of 40 characters
  // the cursor stands at its end mark 6, so 20 is taken up again.
  s.VerticalMove = true;
  if (ctx.cursorInText) {
    const int len = LengthOf(s, lines, s.CurLine);
    if (s.CurCol == len + 1 && s.DesiredCol > s.CurCol)
      s.CurCol = s.DesiredCol;
    else
      s.DesiredCol = s.CurCol;
    s.CurLine = newLine;
    s.CurCol = std::min(s.CurCol, LengthOf(s, lines, newLine) + 1);
  } else {
    s.CurLine = newLine;
  }
}

// Skips delimiters to the left, then runs to the start of the word. In "foo bar" column 5 leads to
// 1, and a cursor far beyond the text leads to 5. From column 1 it goes to the end of the previous
// line.
void WordLeft(TTextViewState& s, const TLineSource& lines) {
  std::string text = TextOf(s, lines, s.CurLine);
  int col = std::min(s.CurCol, static_cast<int>(text.size()) + 1);
  if (col <= 1) {
    if (s.CurLine > 1) {
      --s.CurLine;
      s.CurCol = std::min(LengthOf(s, lines, s.CurLine) + 1, kMaxViewCol);
    } else {
      s.CurCol = 1;
    }
    return;
  }
  --col;  // the character before the cursor
  while (col > 1 && !IsWordAt(text, col)) --col;
  while (col > 1 && IsWordAt(text, col - 1)) --col;
  s.CurCol = col;
}

// Returns the text length plus 1 when no word follows; callers test for that value.
int FirstWordFrom(const std::string& text, int col) {
  while (col <= static_cast<int>(text.size()) && !IsWordAt(text, col)) ++col;
  return col;
}

// Leaves the current word, then looks for the next one: in "foo bar" column 1 leads to 5. With no
// further word it goes to the first word of the next line, or to column 1 if that line has none.
// On the last line it stops behind the text.
void WordRight(TTextViewState& s, const TLineSource& lines) {
  std::string text = TextOf(s, lines, s.CurLine);
  const int len = static_cast<int>(text.size());
  int col = s.CurCol;
  if (col <= len) {
    while (col <= len && IsWordAt(text, col)) ++col;
    col = FirstWordFrom(text, col);
    if (col <= len) {
      s.CurCol = std::min(col, kMaxViewCol);
      return;
    }
  }
  if (s.CurLine < lines.LineCount()) {
    ++s.CurLine;
    const std::string next = TextOf(s, lines, s.CurLine);
    const int first = FirstWordFrom(next, 1);
    s.CurCol = first <= static_cast<int>(next.size()) ? first : 1;
  } else {
    s.CurCol = std::min(len + 1, kMaxViewCol);
  }
}

// Moves `first` just far enough. With lo 0, hi 25 and first 1, position 30 gives 6, so that 6 to
// 30 are visible. hi must be greater than lo, or the two tests would contradict each other; the
// callers see to that.
bool ClampScroll(int& first, int pos, int extent, int lo, int hi) {
  // lo..hi: the part of the extent that is visible.
  const int old = first;
  if (pos >= first + hi) first = pos - hi + 1;
  if (pos < first + lo) first = pos - lo;
  if (first < 1) first = 1;
  (void)extent;
  return first != old;
}

}  // namespace

// The range test relies on the command codes from cmCursorLeft to cmTextEnd being consecutive.
bool IsCursorCommand(uint16_t c) {
  return (c >= cmCursorLeft && c <= cmTextEnd) || c == cmWindowTop || c == cmWindowBottom ||
         c == cmScrollUp || c == cmScrollDown || c == cmGotoBlockBegin || c == cmGotoBlockEnd;
}

bool IsSelectingCommand(uint16_t c) {
  return (c >= cmCursorLeft && c <= cmTextEnd) || c == cmWindowTop || c == cmWindowBottom;
}

void RememberPosition(TTextViewState& s) {
  s.Marker0 = {s.CurLine, s.CurCol, s.LeftCol, s.TopLine, true};
}

bool RunCursorCommand(uint16_t command, TTextViewState& s, const TLineSource& lines,
                      const TCursorContext& ctx) {
  // Treating an empty source as one line keeps the upper limit of the clamps below from falling
  // under 1.
  const int count = std::max(1, lines.LineCount());
  const int h = std::max(1, ctx.height);
  // A page moves by the height less one line; a view of one row still moves.
  const int page = std::max(1, h - 1);
  switch (command) {
    case cmCursorLeft:
      if (s.CurCol > 1) {
        --s.CurCol;
      } else if (ctx.cursorInText && s.CurLine > 1) {
        --s.CurLine;
        s.CurCol = std::min(LengthOf(s, lines, s.CurLine) + 1, kMaxViewCol);
      }
      break;
    case cmCursorRight:
      // With 5 characters, a step right from column 6 goes to the next line. On the last line the
      // cursor moves to 7 at first, and ApplyCursorInText brings it back to 6.
      if (ctx.cursorInText && s.CurCol + 1 > s.WorkLen + 1 && s.CurLine < count) {
        ++s.CurLine;
        s.CurCol = 1;
      } else if (s.CurCol < kMaxViewCol) {
        ++s.CurCol;
      }
      break;
    case cmWordLeft: WordLeft(s, lines); break;
    case cmWordRight: WordRight(s, lines); break;
    case cmLineStart: s.CurCol = 1; break;
    case cmLineEnd: s.CurCol = std::min(s.WorkLen + 1, kMaxViewCol); break;
    case cmLineUp: VerticalTo(s, lines, ctx, std::max(1, s.CurLine - 1)); break;
    case cmLineDown: VerticalTo(s, lines, ctx, std::min(count, s.CurLine + 1)); break;
    case cmPageUp: {
      int line = s.CurLine;
      if (s.TopLine > h) {
        s.TopLine -= page;
        line -= page;
      } else if (s.CurLine > h) {
        line -= page;
        s.TopLine = 1;
      } else {
        line = 1;
      }
      VerticalTo(s, lines, ctx, std::max(1, line));
      break;
    }
    case cmPageDown: {
      int line = count;
      // Once the last line is in view, the window stays and the cursor goes to the last line.
      if (s.TopLine + h - 1 < count && h < count) {
        line = std::min(count, s.CurLine + page);
        s.TopLine += page;
      }
      VerticalTo(s, lines, ctx, line);
      break;
    }
    case cmScrollUp:
      // Top line and cursor move together, so the cursor keeps its row on the screen. At the top
      // of the text just the cursor moves.
      if (s.TopLine > 1) {
        --s.TopLine;
        VerticalTo(s, lines, ctx, s.CurLine - 1);
      } else if (s.CurLine > 1) {
        VerticalTo(s, lines, ctx, s.CurLine - 1);
      }
      break;
    case cmScrollDown:
      if (s.CurLine < count) {
        ++s.TopLine;
        VerticalTo(s, lines, ctx, s.CurLine + 1);
      }
      break;
    case cmTextStart:
    case cmTextEnd:
      RememberPosition(s);
      s.CurLine = command == cmTextStart ? 1 : count;
      s.CurCol = 1;
      break;
    case cmWindowTop:
    case cmWindowBottom:
      RememberPosition(s);
      VerticalTo(
          s, lines, ctx,
          command == cmWindowTop ? std::min(s.TopLine, count) : std::min(s.TopLine + h - 1, count));
      break;
    case cmGotoBlockBegin:
    case cmGotoBlockEnd:
      if (s.BlockShown) {
        const TTextPos p = command == cmGotoBlockBegin ? s.BlockBegin : s.BlockEnd;
        // Block marks are clamped, so a mark beyond the text or the last column still gives a
        // valid position.
        s.CurLine = std::clamp(p.line, 1, count);
        s.CurCol = std::clamp(p.col, 1, kMaxViewCol);
      }
      break;
    default: return false;
  }
  // Reached even when the cursor could not move, since the command still counts as handled.
  RequestRedraw(s, rmCursorOnly);
  return true;
}

bool KeepCursorVisible(TTextViewState& s, const TCursorContext& ctx, const TVisibleArea& v) {
  const bool whole = v.x1 == 0 && v.y1 == 0;
  const int x0 = whole ? 0 : v.x0, x1 = whole ? ctx.width : v.x1;
  const int y0 = whole ? 0 : v.y0, y1 = whole ? ctx.height : v.y1;
  // At least one cell is always assumed visible, even if the area is empty. The second axis uses
  // |= so that it is adjusted regardless of the first.
  bool changed = ClampScroll(s.LeftCol, s.CurCol, ctx.width, x0, std::max(x0 + 1, x1));
  changed |= ClampScroll(s.TopLine, s.CurLine, ctx.height, y0, std::max(y0 + 1, y1));
  if (changed) RequestRedraw(s, rmScrolled);
  return changed;
}

bool CenterCursorIn(TTextViewState& s, const TCursorContext& ctx, const TVisibleArea& v) {
  const bool whole = v.x1 == 0 && v.y1 == 0;
  const int x0 = whole ? 0 : v.x0, x1 = whole ? ctx.width : v.x1;
  const int y0 = whole ? 0 : v.y0, y1 = whole ? ctx.height : v.y1;
  const int oldLeft = s.LeftCol, oldTop = s.TopLine;
  // Each axis is centred by itself, and only if the cursor lies outside. For 80 columns, cursor
  // column 200 gives a left column of 160, as long as the right limit allows it.
  if (s.CurCol < s.LeftCol + x0 || s.CurCol >= s.LeftCol + x1) {
    const int maxLeft = std::max(1, kMaxViewCol + 1 - ctx.width);
    s.LeftCol = std::clamp(s.CurCol - (x0 + x1) / 2, 1, maxLeft);
  }
  if (s.CurLine < s.TopLine + y0 || s.CurLine >= s.TopLine + y1)
    s.TopLine = std::max(1, s.CurLine - (y0 + y1) / 2);
  KeepCursorVisible(s, ctx, v);
  const bool changed = s.LeftCol != oldLeft || s.TopLine != oldTop;
  if (changed) RequestRedraw(s, rmScrolled);
  return changed;
}

void BeginShiftSelection(TTextViewState& s, bool columnBlocks) {
  // While Shift stays down the first anchor holds, so several moves extend one selection.
  if (s.PrevShift) return;
  TTextPos p{s.CurLine, s.CurCol};
  // Without column blocks the anchor may not lie beyond the text: with 5 characters column 12
  // becomes 6.
  if (!columnBlocks) p.col = std::min(p.col, s.WorkLen + 1);
  s.Anchor = p;
  s.BlockBegin = p;
  s.BlockEnd = p;
}

void EndShiftSelection(TTextViewState& s, bool columnBlocks) {
  const TTextPos cur{s.CurLine, s.CurCol};
  if (columnBlocks) {
    // The corners are formed for each axis separately: anchor (5, 10) and cursor (2, 20) give (2,
    // 10) to (5, 20). A rectangle without width is not shown, however many lines it spans.
    s.BlockBegin = {std::min(s.Anchor.line, cur.line), std::min(s.Anchor.col, cur.col)};
    s.BlockEnd = {std::max(s.Anchor.line, cur.line), std::max(s.Anchor.col, cur.col)};
    s.BlockShown = s.BlockBegin.col != s.BlockEnd.col;
  } else {
    s.BlockBegin = std::min(s.Anchor, cur);
    s.BlockEnd = std::max(s.Anchor, cur);
    s.BlockShown = s.BlockBegin != s.BlockEnd;
  }
  RequestRedraw(s, rmAll);
}

void ApplyCursorInText(TTextViewState& s, bool cursorInText) {
  if (!cursorInText) return;
  // While IndentHold applies to this line, the cursor may stay right of the text.
  const bool hold = s.IndentHold && s.IndentHoldLine == s.CurLine;
  if (!hold) {
    const int limit = std::min(s.WorkLen + 1, kMaxViewCol);
    if (s.CurCol > limit) {
      s.CurCol = limit;
      s.IndentHold = false;
    }
  }
  // A vertical move must not overwrite DesiredCol with the shortened column, or VerticalTo could
  // not return to the old one.
  if (!s.VerticalMove) s.DesiredCol = s.CurCol;
}

}  // namespace quill
