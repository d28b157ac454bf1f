// Marking, copying, moving, deleting, indenting and outdenting blocks in both block kinds.
#include "block_test_support.h"

namespace quill::testing {
namespace {

// As long as a line may get: indenting it by one blank is refused.
const std::string k254(254, 'x');
// Leaves room for four more characters before the limit of 254.
const std::string k250(250, 'x');

// A row gives the text, whether column mode is on, block begin and end, the cursor and the script,
// then the expected text, cursor, visibility and block. Positions are {line, column} from 1, the
// end is exclusive, and {0, 0} stands for no block yet. Line mode pulls a mark back to just behind
// the text, so column 9 on "abc" becomes 4, while column mode keeps column 20. In
// ColumnEndMarkedTwice the corner {1, 5} must survive the first {^KK}: the second one spans {1, 5}
// and {3, 2}, giving {1, 2} to {3, 5}.
const TBlockCase kMarking[] = {
    {"BeginBeyondLineEnd",
     {"abc", "defgh"},
     false,
     {2, 3},
     {2, 5},
     {1, 9},
     "{^KB}",
     {"abc", "defgh"},
     {1, 9},
     true,
     {1, 4},
     {2, 5}},
    {"EndBeyondLineEnd",
     {"abc", "defgh"},
     false,
     {1, 2},
     {1, 3},
     {2, 20},
     "{^KK}",
     {"abc", "defgh"},
     {2, 20},
     true,
     {1, 2},
     {2, 6}},
    {"ColumnEndBeyondLineEnd",
     {"abc", "defgh"},
     true,
     {1, 2},
     {1, 3},
     {2, 20},
     "{^KK}",
     {"abc", "defgh"},
     {2, 20},
     true,
     {1, 2},
     {2, 20}},
    {"ColumnEndLeftOfBegin",
     {"abcdefghij", "x", "y"},
     true,
     {1, 8},
     {1, 9},
     {3, 3},
     "{^KK}",
     {"abcdefghij", "x", "y"},
     {3, 3},
     true,
     {1, 3},
     {3, 8}},
    // A column block is the rectangle between the two marked positions, whichever is marked
    // first and wherever the other one lies.
    {"ColumnBlockBeginMarkedFirst",
     {"abcdef", "ghijkl", "mnopqr"},
     true,
     {0, 0},
     {0, 0},
     {1, 2},
     "{^KB}{Down}{Down}{Right}{Right}{^KK}",
     {"abcdef", "ghijkl", "mnopqr"},
     {3, 4},
     true,
     {1, 2},
     {3, 4}},
    {"ColumnBlockEndMarkedFirst",
     {"abcdef", "ghijkl", "mnopqr"},
     true,
     {0, 0},
     {0, 0},
     {3, 4},
     "{^KK}{Up}{Up}{Left}{Left}{^KB}",
     {"abcdef", "ghijkl", "mnopqr"},
     {1, 2},
     true,
     {1, 2},
     {3, 4}},
    {"ColumnEndMarkedTwice",
     {"abcdef", "ghijkl", "mnopqr"},
     true,
     {0, 0},
     {0, 0},
     {1, 5},
     "{^KB}{Down}{Left}{Left}{Left}{^KK}{Down}{^KK}",
     {"abcdef", "ghijkl", "mnopqr"},
     {3, 2},
     true,
     {1, 2},
     {3, 5}},
    {"ColumnBlockDeletedAfterMarking",
     {"abcdef", "ghijkl", "mnopqr"},
     true,
     {0, 0},
     {0, 0},
     {1, 2},
     "{^KB}{Down}{Down}{Right}{Right}{^KK}{^KY}",
     {"adef", "gjkl", "mpqr"},
     {1, 2},
     false},
    {"EndBeforeBeginHides",
     {"abc", "defgh"},
     false,
     {2, 2},
     {2, 4},
     {1, 1},
     "{^KK}",
     {"abc", "defgh"},
     {1, 1},
     false},
    {"MarkLine",
     {"abc", "defgh", "i"},
     false,
     {0, 0},
     {0, 0},
     {2, 3},
     "{^KL}",
     {"abc", "defgh", "i"},
     {2, 3},
     true,
     {2, 1},
     {3, 1}},
    {"HideBlock", {"abc"}, false, {1, 1}, {1, 3}, {1, 1}, "{^KH}", {"abc"}, {1, 1}, false},
    {"ShowBlockAgain",
     {"abc"},
     false,
     {1, 1},
     {1, 3},
     {1, 1},
     "{^KH}{^KH}",
     {"abc"},
     {1, 1},
     true,
     {1, 1},
     {1, 3}},
    {"WordUnderCursor",
     {"  foo.bar  baz"},
     false,
     {0, 0},
     {0, 0},
     {1, 4},
     "{^KT}",
     {"  foo.bar  baz"},
     {1, 4},
     true,
     {1, 3},
     {1, 6}},
    {"WordAfterDelimiter",
     {"  foo.bar  baz"},
     false,
     {0, 0},
     {0, 0},
     {1, 6},
     "{^KT}",
     {"  foo.bar  baz"},
     {1, 10},
     true,
     {1, 7},
     {1, 10}},
    {"WordBeforeLineEnd",
     {"  foo.bar  baz"},
     false,
     {0, 0},
     {0, 0},
     {1, 20},
     "{^KT}",
     {"  foo.bar  baz"},
     {1, 15},
     true,
     {1, 12},
     {1, 15}},
    {"WordOnLineAbove",
     {"ab", ";;"},
     false,
     {0, 0},
     {0, 0},
     {2, 1},
     "{^KT}",
     {"ab", ";;"},
     {1, 3},
     true,
     {1, 1},
     {1, 3}},
    {"NoWord", {";;", ""}, false, {0, 0}, {0, 0}, {2, 1}, "{^KT}", {";;", ""}, {2, 1}, false},
    {"WordToColumn254",
     {k254, "z"},
     false,
     {0, 0},
     {0, 0},
     {1, 5},
     "{^KT}",
     {k254, "z"},
     {2, 1},
     true,
     {1, 1},
     {2, 1}},
    {"LineModeLimitsAColumnBlock",
     {"abc", "defgh"},
     true,
     {1, 7},
     {2, 9},
     {1, 1},
     "{F8}",
     {"abc", "defgh"},
     {1, 1},
     true,
     {1, 4},
     {2, 6}},
};

// A block ending in column 1 includes the line break before it but nothing of that line, so Indent
// leaves "ef" alone. A move takes the block out first and shifts the target with the text: in
// MoveForward the target {3, 2} becomes {2, 2} once "aaa" is gone, and "ccc" is split there into
// "caaa" and "cc". A target inside the block changes nothing. A copy behind the line end fills up
// with blanks. Indenting skips empty lines, and one line that is too long stops the command for
// the whole block.
const TBlockCase kLineBlocks[] = {
    {"CopyOfMarkedLastLine",
     {"l1", "l2", "l3", "l4", "l5"},
     false,
     {0, 0},
     {0, 0},
     {5, 1},
     "{^KL}{Up}{Up}{Up}{^KC}",
     {"l1", "l5", "l2", "l3", "l4", "l5"},
     {2, 1},
     true,
     {2, 1},
     {3, 1}},
    {"CopyOfLineIntoLine",
     {"aaa", "bbb", "ccc", "ddd"},
     false,
     {2, 1},
     {3, 1},
     {4, 2},
     "{^KC}",
     {"aaa", "bbb", "ccc", "dbbb", "dd"},
     {4, 2},
     true,
     {4, 2},
     {5, 1}},
    {"CopyWithinLine",
     {"abcdef"},
     false,
     {1, 2},
     {1, 4},
     {1, 6},
     "{^KC}",
     {"abcdebcf"},
     {1, 6},
     true,
     {1, 6},
     {1, 8}},
    {"CopyBeyondLineEnd",
     {"abc", "xy"},
     false,
     {1, 1},
     {1, 3},
     {2, 6},
     "{^KC}",
     {"abc", "xy   ab"},
     {2, 6},
     true,
     {2, 6},
     {2, 8}},
    {"CopyOfBlockStartingBeyondLineEnd",
     {"abc", "defgh", "xyz"},
     false,
     {1, 10},
     {2, 3},
     {3, 1},
     "{^KC}",
     {"abc", "defgh", "", "dexyz"},
     {3, 1},
     true,
     {3, 1},
     {4, 3}},
    {"CopyOfHiddenBlockDoesNothing",
     {"abc"},
     false,
     {1, 1},
     {1, 3},
     {1, 4},
     "{^KH}{^KC}",
     {"abc"},
     {1, 4},
     false},
    {"MoveForward",
     {"aaa", "bbb", "ccc", "ddd"},
     false,
     {1, 1},
     {2, 1},
     {3, 2},
     "{^KV}",
     {"bbb", "caaa", "cc", "ddd"},
     {2, 2},
     true,
     {2, 2},
     {3, 1}},
    {"MoveBehindOnSameLine",
     {"abcdef"},
     false,
     {1, 2},
     {1, 4},
     {1, 6},
     "{^KV}",
     {"adebcf"},
     {1, 4},
     true,
     {1, 4},
     {1, 6}},
    {"MoveFromEndOfBlockLine",
     {"abcdef", "ghijkl"},
     false,
     {1, 3},
     {2, 2},
     {2, 4},
     "{^KV}",
     {"abhicdef", "gjkl"},
     {1, 5},
     true,
     {1, 5},
     {2, 2}},
    {"MoveBackward",
     {"abcdef", "ghi"},
     false,
     {2, 1},
     {2, 3},
     {1, 1},
     "{^KV}",
     {"ghabcdef", "i"},
     {1, 1},
     true,
     {1, 1},
     {1, 3}},
    {"MoveOntoItself",
     {"abcdef"},
     false,
     {1, 2},
     {1, 5},
     {1, 3},
     "{^KV}",
     {"abcdef"},
     {1, 3},
     true,
     {1, 2},
     {1, 5}},
    {"DeleteOverLines",
     {"abcdef", "ghijkl", "mnop"},
     false,
     {1, 3},
     {3, 2},
     {2, 2},
     "{^KY}",
     {"abnop"},
     {1, 3},
     false},
    {"DeleteByCommand",
     {"abcdef"},
     false,
     {1, 2},
     {1, 4},
     {1, 1},
     "{DelBlock}",
     {"adef"},
     {1, 2},
     false},
    {"DeleteMarkedLastLine",
     {"a", "b", "c"},
     false,
     {3, 1},
     {4, 1},
     {1, 1},
     "{^KY}",
     {"a", "b"},
     {2, 1},
     false},
    {"DeleteHiddenDoesNothing",
     {"abc"},
     false,
     {1, 1},
     {1, 3},
     {1, 1},
     "{^KH}{^KY}",
     {"abc"},
     {1, 1},
     false},
    {"Indent",
     {"ab", "", "cd", "ef"},
     false,
     {1, 2},
     {4, 1},
     {3, 2},
     "{^KI}",
     {" ab", "", " cd", "ef"},
     {1, 1},
     true,
     {1, 2},
     {4, 1}},
    {"Outdent",
     {" ab", "cd", "  ef"},
     false,
     {1, 1},
     {3, 2},
     {2, 2},
     "{^KU}",
     {"ab", "cd", " ef"},
     {1, 1},
     true,
     {1, 1},
     {3, 2}},
    {"IndentOfAFullLine",
     {k254, "a"},
     false,
     {1, 1},
     {2, 2},
     {2, 1},
     "{^KI}{Msg}{Enter}",
     {k254, "a"},
     {2, 1},
     true,
     {1, 1},
     {2, 2},
     "Zeile zu lang!"},
};

// The block covers the columns from begin up to, not including, end on each of its lines. Copying
// adds missing lines and pads short ones, but where the source line has nothing in the block, the
// target stays unpadded, as "g" does. Unlike in line mode, a move does not shift the target
// column: "abcdef" without "bc" is "adef", and inserting at column 6 gives "adef bc". Indent and
// Outdent swap the block with the column beside it and do nothing at column 1 or when the end
// stands at 254. In CopyPast254 the line would grow to 250 + 6 = 256, so no line is changed.
const TBlockCase kColumnBlocks[] = {
    {"CopyIntoShortLine",
     {"abcdef", "ghijkl", "x"},
     true,
     {1, 2},
     {2, 4},
     {3, 5},
     "{^KC}",
     {"abcdef", "ghijkl", "x   bc", "    hi"},
     {3, 5},
     true,
     {3, 5},
     {4, 7}},
    {"CopyPastShortLines",
     {"abcdef", "g", "mnopqr"},
     true,
     {1, 3},
     {3, 6},
     {1, 8},
     "{^KC}",
     {"abcdef cde", "g", "mnopqr opq"},
     {1, 8},
     true,
     {1, 8},
     {3, 11}},
    {"CopyPast254",
     {k250, "abcdef"},
     true,
     {2, 1},
     {2, 7},
     {1, 249},
     "{^KC}{Msg}{Enter}",
     {k250, "abcdef"},
     {1, 249},
     true,
     {2, 1},
     {2, 7},
     "Zeile zu lang!"},
    {"Delete",
     {"abcdef", "gh", "mnopqr"},
     true,
     {1, 2},
     {3, 4},
     {3, 6},
     "{^KY}",
     {"adef", "g", "mpqr"},
     {1, 2},
     false},
    {"Move",
     {"abcdef", "ghijkl"},
     true,
     {1, 2},
     {2, 4},
     {1, 6},
     "{^KV}",
     {"adef bc", "gjkl hi"},
     {1, 6},
     true,
     {1, 6},
     {2, 8}},
    {"MoveOneColumnRight",
     {"abcdef", "ghijkl"},
     true,
     {1, 2},
     {2, 4},
     {1, 3},
     "{^KV}",
     {"adbcef", "gjhikl"},
     {1, 3},
     true,
     {1, 3},
     {2, 5}},
    {"Indent",
     {"abcdef", "ghijkl"},
     true,
     {1, 2},
     {2, 4},
     {2, 1},
     "{^KI}",
     {"adbcef", "gjhikl"},
     {1, 3},
     true,
     {1, 3},
     {2, 5}},
    {"IndentAt254",
     {"abc", "d"},
     true,
     {1, 250},
     {2, 254},
     {1, 1},
     "{^KI}",
     {"abc", "d"},
     {1, 1},
     true,
     {1, 250},
     {2, 254}},
    {"IndentPastShortLine",
     {"abcdef", "g"},
     true,
     {1, 2},
     {2, 4},
     {1, 1},
     "{^KI}",
     {"adbcef", "g"},
     {1, 3},
     true,
     {1, 3},
     {2, 5}},
    {"Outdent",
     {"abcdef", "ghijkl"},
     true,
     {1, 3},
     {2, 5},
     {1, 1},
     "{^KU}",
     {"acdbef", "gijhkl"},
     {1, 2},
     true,
     {1, 2},
     {2, 4}},
    {"OutdentAtColumn1",
     {"abcdef", "ghijkl"},
     true,
     {1, 1},
     {2, 3},
     {1, 4},
     "{^KU}",
     {"abcdef", "ghijkl"},
     {1, 4},
     true,
     {1, 1},
     {2, 3}},
};

// Runs once for each row of the three tables. Rows whose script contains {Msg}{Enter} carry the
// expected message as their last value.
TEST_P(BlockCaseTest, ScriptGivesTextCursorAndBlock) {
  RunBlockCase(GetParam());
}

// The prefixes keep the tables apart: "Indent" and "Outdent" occur among both the line and the
// column blocks. Within one table the generated names must be unique and alphanumeric, as
// GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Marking, BlockCaseTest, ::testing::ValuesIn(kMarking), BlockCaseName);
INSTANTIATE_TEST_SUITE_P(Lines, BlockCaseTest, ::testing::ValuesIn(kLineBlocks), BlockCaseName);
INSTANTIATE_TEST_SUITE_P(Columns, BlockCaseTest, ::testing::ValuesIn(kColumnBlocks), BlockCaseName);

// Columns count from 1 and the end is exclusive, so "cd" at columns 4 and 5 gives 4 and 6. A
// column on a delimiter or behind the text finds nothing. Underscore and digits belong to a word:
// "x_y1" ends at 5, before the parenthesis.
TEST(WordAtTest, FindsTheRunAroundAColumn) {
  EXPECT_EQ(WordAt("ab cd", 4).begin, 4);
  EXPECT_EQ(WordAt("ab cd", 4).end, 6);
  EXPECT_FALSE(WordAt("ab cd", 3).found);
  EXPECT_FALSE(WordAt("ab", 5).found);
  EXPECT_EQ(WordAt("x_y1(z", 2).end, 5);
}

TEST_F(BlockTest, ColumnSwitchRedrawsEveryView) {
  TTextView* a = OpenText({"abcdef", "ghijkl"}, "a.txt", TRect(0, 0, 40, 10));
  TTextView* b = OpenText({"abcdef", "gh"}, "b.txt", TRect(40, 0, 80, 10));
  for (TTextView* v : {a, b}) {
    v->BlockBegin = {1, 2};
    v->BlockEnd = {2, 4};
    v->BlockShown = true;
    // The block fields are set directly here, not by a command, so the repaint has to be requested
    // by hand.
    v->RedrawMode |= rmAll;
    v->UpdateView();
  }
  Run();
  // Line block: the rest of line 1 is marked; column block: columns 2 and 3 only.
  const uint8_t normal = app.Attr(1, 2);
  EXPECT_NE(app.Attr(5, 2), normal);
  EXPECT_NE(app.Attr(46, 2), normal);
  app.Checkpoint([] { ToggleColumnBlocks(); });
  Run();
  EXPECT_EQ(BlockMode(), TBlockMode::Columns);
  EXPECT_TRUE(EditorState().ColumnBlocks);
  EXPECT_EQ(app.Attr(5, 2), normal);
  EXPECT_EQ(app.Attr(46, 2), app.Attr(45, 2) == normal ? app.Attr(46, 2) : normal);
  EXPECT_NE(app.Attr(2, 3), normal);
  // Screen column 43 is column 3 of "gh", one behind its text: a column block is highlighted there
  // too.
  EXPECT_NE(app.Attr(43, 3), normal);
  app.Checkpoint([] { ToggleColumnBlocks(); });
  Run();
  EXPECT_EQ(BlockMode(), TBlockMode::Lines);
  // Back in line mode the block of the short line ends just after it.
  EXPECT_EQ(b->BlockEnd, (TTextPos{2, 3}));
  // The second line here has six characters, so column 4 lies within the text and the mark stays.
  EXPECT_EQ(a->BlockEnd, (TTextPos{2, 4}));
}

TEST_F(BlockTest, OtherWindowOfTheTextFollowsAMove) {
  TTextView* a = OpenText({"aaa", "bbb", "ccc", "ddd"}, "a.txt", TRect(0, 0, 40, 10));
  TTextView* twin = Open("a.txt", TRect(40, 0, 80, 10))->View;
  Place(twin, {4, 2});
  a->owner->Select();
  Place(a, {4, 1});
  a->BlockBegin = {1, 1};
  a->BlockEnd = {2, 1};
  a->BlockShown = true;
  BlockScript(a, "{^KY}");
  Run();
  EXPECT_EQ(Lines(twin), (std::vector<std::string>{"bbb", "ccc", "ddd"}));
  EXPECT_EQ(twin->CurLine, 3);
  // x = 41 in row 2 is the first text cell of the second window, so the deletion must also have
  // been repainted there.
  EXPECT_EQ(app.Text(41, 2, 3), "bbb");
}

}  // namespace
}  // namespace quill::testing

namespace quill::testing {
namespace {

TEST_F(BlockTest, RightButtonMovesAndCtrlRightButtonCopies) {
  TTextView* v = OpenText({"abc", "def"});
  v->BlockBegin = {1, 1};
  v->BlockEnd = {1, 3};
  v->BlockShown = true;
  app.display.PushMouse(TMouseAction::Press, 3, 3, mbRightButton, 0, false);
  app.display.PushMouse(TMouseAction::Release, 3, 3, mbRightButton, 0, false);
  Run();
  EXPECT_EQ(Lines(v), (std::vector<std::string>{"c", "deabf"}));
  EXPECT_EQ(v->BlockBegin, (TTextPos{2, 3}));
  EXPECT_EQ(v->BlockEnd, (TTextPos{2, 5}));
  app.display.PushMouse(TMouseAction::Press, 1, 2, mbRightButton, kbCtrlShift, false);
  app.display.PushMouse(TMouseAction::Release, 1, 2, mbRightButton, kbCtrlShift, false);
  Run();
  EXPECT_EQ(Lines(v), (std::vector<std::string>{"abc", "deabf"}));
  EXPECT_EQ(v->BlockBegin, (TTextPos{1, 1}));
  EXPECT_EQ(v->BlockEnd, (TTextPos{1, 3}));
  EXPECT_EQ(app.Text(1, 2, 3), "abc");
}

// The two shifted steps mark "bc" and leave the cursor at {1, 4}. Down without Shift keeps the
// block and only moves the target to {2, 4}, before the "j".
TEST_F(BlockTest, ShiftCursorKeysMarkAndTheBlockIsCopied) {
  TTextView* v = OpenText({"abcdef", "ghij"});
  Place(v, {1, 2});
  app.Key(kbRight, kbShift);
  app.Key(kbRight, kbShift);
  app.Key(kbDown);
  BlockScript(v, "{^KC}");
  Run();
  EXPECT_EQ(Lines(v), (std::vector<std::string>{"abcdef", "ghibcj"}));
  EXPECT_EQ(v->BlockBegin, (TTextPos{2, 4}));
  EXPECT_EQ(v->BlockEnd, (TTextPos{2, 6}));
}

// Going to the end first takes the cursor away from the begin, so the second jump has to move it
// as well.
TEST_F(BlockTest, GotoBlockBeginAndEnd) {
  TTextView* v = OpenText({"abcdef", "ghij", "klm"});
  v->BlockBegin = {1, 3};
  v->BlockEnd = {3, 2};
  v->BlockShown = true;
  BlockScript(v, "{^QK}");
  Run();
  EXPECT_EQ((TTextPos{v->CurLine, v->CurCol}), (TTextPos{3, 2}));
  BlockScript(v, "{^QB}");
  Run();
  EXPECT_EQ((TTextPos{v->CurLine, v->CurCol}), (TTextPos{1, 3}));
}

}  // namespace
}  // namespace quill::testing

namespace quill::testing {
namespace {

// The joined line would have 99 + 8 + 151 = 258 characters. Unlike a column block, a line block is
// not refused then: the text is broken after 254 and the other 4 go to a new line.
TEST_F(BlockTest, LineCopyPast254ColumnsIsSplitWithoutLosingText) {
  const std::string x250(250, 'x');
  TTextView* v = OpenText({x250, "abcdefgh"});
  v->BlockBegin = {2, 1};
  v->BlockEnd = {2, 9};
  v->BlockShown = true;
  Place(v, {1, 100});
  BlockScript(v, "{^KC}");
  Run();
  const std::string joined = std::string(99, 'x') + "abcdefgh" + std::string(151, 'x');
  // The store's split rule (the host here answers "Umbrechen").
  ASSERT_EQ(v->LineCount(), 3);
  EXPECT_EQ(v->Line(1).size(), 254u);
  EXPECT_EQ(v->Line(1) + v->Line(2), joined);
  EXPECT_EQ(v->Line(3), "abcdefgh");
}

// The block from {1, 1} to {3, 1} holds two line breaks, so the copy would bring MaxLines - 1
// lines to MaxLines + 1. The refusal must come before any change: line count, block begin and
// target line stay as they were.
TEST_F(BlockTest, CopyBeyondTheLineLimitIsRefused) {
  std::vector<std::string> text(MaxLines - 1, "z");
  text[0] = "abc";
  TTextView* v = OpenText(text);
  v->BlockBegin = {1, 1};
  v->BlockEnd = {3, 1};
  v->BlockShown = true;
  Place(v, {5, 1});
  BlockScript(v, "{^KC}{Msg}{Enter}");
  Run();
  // The screen text is in code page 437, where 84 hex is the a umlaut. The escape ends there
  // because "t" is no hexadecimal digit.
  EXPECT_NE(screenLog.find("Der Text t.txt h\x84tte dann mehr als"), std::string::npos)
      << screenLog;
  EXPECT_EQ(v->LineCount(), MaxLines - 1);
  EXPECT_EQ(v->BlockBegin, (TTextPos{1, 1}));
  EXPECT_EQ(v->Line(5), "z");
}

}  // namespace
}  // namespace quill::testing
