// The cursor commands as pure functions over a line list.
#include <gtest/gtest.h>

#include <vector>

#include "common/commands.h"
#include "editor/cursor_commands.h"
#include "editor/text_chars.h"

namespace quill {
namespace {

// Line numbers are 1-based, so Line(1) is lines[0]. A number below 1 or above LineCount() gives an
// empty string instead of an access outside the vector.
class TLines : public TLineSource {
 public:
  explicit TLines(std::vector<std::string> l) : lines(std::move(l)) {}
  int LineCount() const override { return static_cast<int>(lines.size()); }
  std::string Line(int line) const override {
    return line >= 1 && line <= LineCount() ? lines[static_cast<size_t>(line - 1)] : "";
  }
  std::vector<std::string> lines;
};

// A state at (line, col) with the work line loaded as the view loads it.
TTextViewState At(const TLines& t, int line, int col, int top = 1, int left = 1) {
  TTextViewState s;
  s.CurLine = line;
  s.CurCol = col;
  s.TopLine = top;
  s.LeftCol = left;
  s.WorkLineNo = line;
  s.WorkLine = t.Line(line);
  // The length has to be taken before the padding below; afterwards size() would be 254 whatever
  // the text is.
  s.WorkLen = static_cast<int>(s.WorkLine.size());
  s.WorkLine.resize(254, ' ');
  s.DesiredCol = col;
  return s;
}

// Runs a command and then loads the new line, as the command cycle does.
void Step(TTextViewState& s, const TLines& t, uint16_t cmd, const TCursorContext& ctx) {
  s.VerticalMove = false;
  // A failed ASSERT returns from Step alone; the calling test carries on with its own checks.
  ASSERT_TRUE(RunCursorCommand(cmd, s, t, ctx));
  s.WorkLineNo = s.CurLine;
  s.WorkLen = static_cast<int>(t.Line(s.CurLine).size());
  // This comes last because the limit depends on the new line's length: coming from column 15 to
  // an empty line, WorkLen is 0 and the cursor ends at column 1.
  ApplyCursorInText(s, ctx.cursorInText);
}

struct MoveCase {
  const char* name;
  uint16_t cmd;
  int line, col;  // start
  bool cursorInText;
  int wantLine, wantCol;
};

TEST(CursorCommands, TableOfMoves) {
  const TLines t({"alpha beta  gamma", "", "  delta", "x", std::string(254, 'y')});
  const MoveCase cases[] = {
      {"left within line", cmCursorLeft, 1, 5, false, 1, 4},
      {"left at col 1 free", cmCursorLeft, 3, 1, false, 3, 1},
      {"left at col 1 in text", cmCursorLeft, 3, 1, true, 2, 1},
      {"left to end of previous", cmCursorLeft, 4, 1, true, 3, 8},
      {"right within", cmCursorRight, 1, 1, false, 1, 2},
      {"right beyond end free", cmCursorRight, 4, 10, false, 4, 11},
      {"right at 254 stays", cmCursorRight, 5, 254, false, 5, 254},
      {"right at end in text wraps", cmCursorRight, 4, 2, true, 5, 1},
      {"right on last line in text", cmCursorRight, 5, 254, true, 5, 254},
      {"word left inside word", cmWordLeft, 1, 9, false, 1, 7},
      {"word left over blanks", cmWordLeft, 1, 13, false, 1, 7},
      {"word left from line start", cmWordLeft, 3, 1, false, 2, 1},
      {"word left from blanks start", cmWordLeft, 3, 3, false, 3, 1},
      {"word right", cmWordRight, 1, 1, false, 1, 7},
      {"word right over two blanks", cmWordRight, 1, 8, false, 1, 13},
      {"word right past end to next line", cmWordRight, 1, 14, false, 2, 1},
      {"word right into indented line", cmWordRight, 2, 1, false, 3, 3},
      {"word right at text end", cmWordRight, 5, 250, false, 5, 254},
      {"line start", cmLineStart, 1, 9, false, 1, 1},
      {"line end", cmLineEnd, 1, 2, false, 1, 18},
      {"line end of full line", cmLineEnd, 5, 1, false, 5, 254},
      {"line up at top", cmLineUp, 1, 3, false, 1, 3},
      {"line down at bottom", cmLineDown, 5, 3, false, 5, 3},
      {"line down free keeps col", cmLineDown, 1, 15, false, 2, 15},
      {"line down in text limits", cmLineDown, 1, 15, true, 2, 1},
      {"text start", cmTextStart, 4, 3, false, 1, 1},
      {"text end", cmTextEnd, 1, 3, false, 5, 1},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTextViewState s = At(t, c.line, c.col);
    TCursorContext ctx{80, 20, c.cursorInText, false};
    Step(s, t, c.cmd, ctx);
    EXPECT_EQ(s.CurLine, c.wantLine);
    EXPECT_EQ(s.CurCol, c.wantCol);
    EXPECT_TRUE(s.RedrawMode & rmCursorOnly);
  }
}

// DesiredCol keeps 30 while the cursor passes the 10-character line, where it is held at 11, one
// past the end. The third line is long enough, so 30 comes back.
TEST(CursorCommands, DesiredColumnSurvivesShortLines) {
  const TLines t({std::string(40, 'a'), std::string(10, 'b'), std::string(50, 'c')});
  TTextViewState s = At(t, 1, 30);
  const TCursorContext ctx{80, 20, true, false};
  Step(s, t, cmLineDown, ctx);
  EXPECT_EQ(s.CurCol, 11);
  Step(s, t, cmLineDown, ctx);
  EXPECT_EQ(s.CurCol, 30);
  // A horizontal move forgets the wish.
  Step(s, t, cmLineUp, ctx);
  EXPECT_EQ(s.CurCol, 11);
  Step(s, t, cmCursorLeft, ctx);
  Step(s, t, cmLineDown, ctx);
  // The step left from 11 made 10 the new wish, so the 50-character line gets column 10 and not
  // 30.
  EXPECT_EQ(s.CurCol, 10);
}

// The hold counts for one line. While IndentHoldLine is the cursor's line, column 9 on an empty
// line is allowed; once the two differ, the cursor goes back to column 1 and the flag is cleared.
TEST(CursorCommands, IndentHoldKeepsTheCursorBeyondTheEnd) {
  const TLines t({"", "abc"});
  TTextViewState s = At(t, 1, 9);
  s.IndentHold = true;
  s.IndentHoldLine = 1;
  ApplyCursorInText(s, true);
  EXPECT_EQ(s.CurCol, 9);
  EXPECT_TRUE(s.IndentHold);
  s.IndentHoldLine = 2;
  ApplyCursorInText(s, true);
  EXPECT_EQ(s.CurCol, 1);
  EXPECT_FALSE(s.IndentHold);
}

struct PageCase {
  const char* name;
  uint16_t cmd;
  int lines, height, top, cur;
  int wantTop, wantCur;
};

// A page is height - 1 lines, so one line stays in view: from top 1 with 20 rows the top becomes
// 20 and the cursor goes from 5 to 24. Near the end the cursor stops at the last line, as 85 + 19
// would be 104. When the top cannot move, the cursor goes to the first or last line. In a one-row
// view the step is 1, since 0 would never move.
TEST(CursorCommands, Paging) {
  const PageCase cases[] = {
      {"page down middle", cmPageDown, 100, 20, 1, 5, 20, 24},
      {"page down near end", cmPageDown, 100, 20, 80, 85, 99, 100},
      {"page down at the last page", cmPageDown, 100, 20, 81, 90, 81, 100},
      {"page down short text", cmPageDown, 5, 20, 1, 2, 1, 5},
      {"page up far down", cmPageUp, 100, 20, 50, 55, 31, 36},
      {"page up near top", cmPageUp, 100, 20, 10, 25, 1, 6},
      {"page up at top", cmPageUp, 100, 20, 1, 12, 1, 1},
      {"scroll up", cmScrollUp, 100, 20, 10, 15, 9, 14},
      {"scroll up at top", cmScrollUp, 100, 20, 1, 5, 1, 4},
      {"scroll down", cmScrollDown, 100, 20, 10, 15, 11, 16},
      {"scroll down at end", cmScrollDown, 100, 20, 90, 100, 90, 100},
      {"window top", cmWindowTop, 100, 20, 10, 15, 10, 10},
      {"window bottom", cmWindowBottom, 100, 20, 10, 15, 10, 29},
      {"window bottom short", cmWindowBottom, 12, 20, 1, 3, 1, 12},
      {"page down in a one-row view", cmPageDown, 100, 1, 10, 10, 11, 11},
      {"page up in a one-row view", cmPageUp, 100, 1, 10, 10, 9, 9},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines(static_cast<size_t>(c.lines), "text");
    const TLines t(lines);
    TTextViewState s = At(t, c.cur, 1, c.top);
    Step(s, t, c.cmd, TCursorContext{80, c.height, false, false});
    EXPECT_EQ(s.TopLine, c.wantTop);
    EXPECT_EQ(s.CurLine, c.wantCur);
  }
}

// Marker0 must hold the place before the jump, including the scroll position, so the view can be
// restored as well as the cursor.
TEST(CursorCommands, LargeJumpsRememberThePosition) {
  const TLines t(std::vector<std::string>(50, "x"));
  TTextViewState s = At(t, 20, 3, 15, 2);
  Step(s, t, cmTextEnd, TCursorContext{80, 20, false, false});
  EXPECT_TRUE(s.Marker0.set);
  EXPECT_EQ(s.Marker0.line, 20);
  EXPECT_EQ(s.Marker0.col, 3);
  EXPECT_EQ(s.Marker0.topLine, 15);
  EXPECT_EQ(s.Marker0.leftCol, 2);
}

TEST(CursorCommands, KeepVisibleAndCenter) {
  TTextViewState s;
  const TCursorContext ctx{80, 20, false, false};
  s.CurCol = 254;
  s.CurLine = 300;
  EXPECT_TRUE(KeepCursorVisible(s, ctx));
  // Scrolling goes just far enough: 254 - 80 + 1 = 175 puts the cursor in the last column, and 300
  // - 20 + 1 = 281 puts it in the last row.
  EXPECT_EQ(s.LeftCol, 175);
  EXPECT_EQ(s.TopLine, 281);
  EXPECT_TRUE(s.RedrawMode & rmScrolled);
  s.CurCol = 10;
  EXPECT_TRUE(KeepCursorVisible(s, ctx));
  EXPECT_EQ(s.LeftCol, 10);
  TTextViewState c;
  c.CurLine = 500;
  c.CurCol = 100;
  CenterCursorIn(c, ctx);
  // Half the view lies before the cursor: 500 - 20 / 2 = 490 and 100 - 80 / 2 = 60.
  EXPECT_EQ(c.TopLine, 490);
  EXPECT_EQ(c.LeftCol, 60);
  // Inside the view nothing moves.
  EXPECT_FALSE(CenterCursorIn(c, ctx));
  // A view partly off the screen keeps the cursor in its visible part.
  TTextViewState v;
  v.CurLine = 15;
  KeepCursorVisible(v, ctx, TVisibleArea{0, 0, 80, 10});
  // The visible area's 10 rows count here, not the context's 20: 15 - 10 + 1 = 6.
  EXPECT_EQ(v.TopLine, 6);
}

TEST(CursorCommands, ShiftSelection) {
  const TLines t({"abcdef", "gh"});
  TTextViewState s = At(t, 1, 3);
  const TCursorContext ctx{80, 20, false, false};
  BeginShiftSelection(s, false);
  Step(s, t, cmCursorRight, ctx);
  EndShiftSelection(s, false);
  EXPECT_TRUE(s.BlockShown);
  EXPECT_EQ(s.BlockBegin, (TTextPos{1, 3}));
  // The end is exclusive: columns 3 to 4 mark one character.
  EXPECT_EQ(s.BlockEnd, (TTextPos{1, 4}));
  // With PrevShift set, the next BeginShiftSelection keeps the anchor at column 3 instead of
  // starting a new selection at column 4.
  s.PrevShift = true;
  // Back over the anchor: the block turns round.
  for (int i = 0; i < 2; ++i) {
    BeginShiftSelection(s, false);
    Step(s, t, cmCursorLeft, ctx);
    EndShiftSelection(s, false);
  }
  EXPECT_EQ(s.BlockBegin, (TTextPos{1, 2}));
  EXPECT_EQ(s.BlockEnd, (TTextPos{1, 3}));
  BeginShiftSelection(s, false);
  Step(s, t, cmCursorRight, ctx);
  EndShiftSelection(s, false);
  // The cursor is back on the anchor at column 3, so begin and end coincide and nothing is left to
  // show.
  EXPECT_FALSE(s.BlockShown);  // empty again
  // A new selection beyond the line end anchors at the end in line mode.
  TTextViewState e = At(t, 2, 9);
  BeginShiftSelection(e, false);
  // "gh" ends at position 3, so a cursor at column 9 is pulled back to it. Column mode below keeps
  // 9, because a rectangle may lie beyond the text.
  EXPECT_EQ(e.Anchor, (TTextPos{2, 3}));
  TTextViewState col = At(t, 2, 9);
  BeginShiftSelection(col, true);
  EXPECT_EQ(col.Anchor, (TTextPos{2, 9}));
}

TEST(CursorCommands, Delimiters) {
  for (char c : std::string(" \"!#$%&'()*+,-./:;<=>?[\\]^{}")) EXPECT_TRUE(IsWordDelimiter(c)) << c;
  // Besides letters, digits and the underscore, @ ` | ~ and control characters belong to words.
  // The byte 0x84 is negative where char is signed, so the lookup has to cope with that too.
  for (char c : std::string("aZ09_@`|~\x84\x01\x7F")) EXPECT_FALSE(IsWordDelimiter(c)) << c;
}

}  // namespace
}  // namespace quill
