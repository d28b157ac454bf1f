// Typing, new lines with indentation, tabs and word wrap, run as key scripts against small
// texts.
#include "edit_test_support.h"

namespace quill::testing {
namespace {

// Runs tables of key scripts through one shared test body, then covers pasting, the type-character
// command, the screen and a full text with tests of their own. In a table case the text is opened,
// cursor and block are placed, the keys are queued, and Run processes them before text, cursor and
// block are compared. Two limits shape many of the numbers: a line holds at most 254 characters,
// and the fixture sets the wrap column to 20.
const std::string k253(253, 'a');
const std::string k254(254, 'a');
// Leaves room for exactly four more characters, fewer than a plain tab of eight wants.
const std::string k250(250, 'a');

// A character typed beyond the line end fills the gap with blanks, but a blank typed there just
// moves the cursor. At column 254 the cursor stays put, so in OverwriteAt254StaysThere the Y
// replaces the X: 2 + 251 + 1 = 254. Two characters typed at column 2 move a block of columns 2 to
// 5 to 4 to 7, while a column block keeps its columns.
const TEditCase kTyping[] = {
    {"InsertInLine", {"abc"}, {1, 2}, "X", {"aXbc"}, {1, 3}},
    {"InsertBeyondEnd", {"abc"}, {1, 6}, "X", {"abc  X"}, {1, 7}},
    {"BlankBeyondEndKeepsLength", {"abc"}, {1, 6}, " ", {"abc"}, {1, 7}},
    {"Overwrite", {"abcd"}, {1, 2}, "XY", {"aXYd"}, {1, 4}, kOverwrite},
    {"OverwriteBeyondEnd", {"ab"}, {1, 4}, "X", {"ab X"}, {1, 5}, kOverwrite},
    {"AtColumn254", {k253}, {1, 254}, "X", {k253 + "X"}, {1, 254}},
    {"FullLineRefuses",
     {k254},
     {1, 1},
     "X{Msg}{Enter}",
     {k254},
     {1, 1},
     0,
     {0, 0},
     {0, 0},
     {0, 0},
     {0, 0},
     "Zeile zu lang!"},
    {"BeyondColumn254Refuses",
     {k253 + "X"},
     {1, 254},
     "Y{Msg}{Enter}",
     {k253 + "X"},
     {1, 254},
     0,
     {0, 0},
     {0, 0},
     {0, 0},
     {0, 0},
     "Zeile zu lang!"},
    {"OverwriteAt254StaysThere",
     {"ab"},
     {1, 254},
     "XY",
     {"ab" + std::string(251, ' ') + "Y"},
     {1, 254},
     kOverwrite},
    {"LiteralControlChar",
     {"ab"},
     {1, 2},
     "{^P}{^A}",
     {"a\x01"
      "b"},
     {1, 3}},
    {"BlockAfterCursorMoves",
     {"abcdef"},
     {1, 2},
     "XY",
     {"aXYbcdef"},
     {1, 4},
     0,
     {1, 2},
     {1, 5},
     {1, 4},
     {1, 7}},
    {"BlockBeforeCursorStays",
     {"abcdef"},
     {1, 5},
     "X",
     {"abcdXef"},
     {1, 6},
     0,
     {1, 1},
     {1, 3},
     {1, 1},
     {1, 3}},
    {"ColumnBlockKeepsColumns",
     {"abcdef"},
     {1, 2},
     "XY",
     {"aXYbcdef"},
     {1, 4},
     kColumnBlocks,
     {1, 2},
     {1, 5},
     {1, 2},
     {1, 5}},
};

const TEditCase kNewLine[] = {
    {"SplitKeepsIndent", {"    abc def"}, {1, 9}, "{Enter}", {"    abc", "    def"}, {2, 5}},
    {"SplitWithoutIndent",
     {"    abc def"},
     {1, 9},
     "{Enter}",
     {"    abc", "def"},
     {2, 1},
     kNoIndent},
    {"EmptyLineUnderIndented", {"  x", ""}, {2, 3}, "{Enter}", {"  x", "", ""}, {3, 3}},
    {"AtLineEnd", {"  abc"}, {1, 6}, "{Enter}", {"  abc", ""}, {2, 3}},
    {"IndentHeldWithCursorInText",
     {"  abc"},
     {1, 6},
     "{Enter}",
     {"  abc", ""},
     {2, 3},
     kCursorInText},
    {"TypedBlankHeldWithCursorInText", {"ab"}, {1, 3}, "  ", {"ab"}, {1, 5}, kCursorInText},
    {"AtLineStart", {"abc", "def"}, {2, 1}, "{Enter}", {"abc", "", "def"}, {3, 1}},
    {"IndentFromLineAbove", {"  if", "x"}, {2, 2}, "{Enter}", {"  if", "x", ""}, {3, 1}},
    {"SkipsDeeperLines",
     {"  a", "        b", ""},
     {3, 5},
     "{Enter}",
     {"  a", "        b", "", ""},
     {4, 3}},
    {"OverwriteDoesNotSplit",
     {"  abc", "x"},
     {1, 4},
     "{Enter}",
     {"  abc", "x"},
     {2, 3},
     kOverwrite},
    {"OverwriteAppendsAtEnd", {"  abc"}, {1, 4}, "{Enter}", {"  abc", ""}, {2, 3}, kOverwrite},
    {"BlockOnSplitLineFollows",
     {"abcdef", "x"},
     {1, 3},
     "{Enter}",
     {"ab", "cdef", "x"},
     {2, 1},
     0,
     {1, 4},
     {2, 1},
     {2, 2},
     {3, 1}},
    {"ColumnBlockOnlyLinesMove",
     {"abcdef", "x"},
     {1, 3},
     "{Enter}",
     {"ab", "cdef", "x"},
     {2, 1},
     kColumnBlocks,
     {1, 4},
     {2, 2},
     {1, 4},
     {3, 2}},
    {"InsertLine",
     {"a", "b"},
     {1, 1},
     "{^N}",
     {"a", "", "b"},
     {2, 1},
     0,
     {2, 1},
     {2, 2},
     {3, 1},
     {3, 2}},
    {"OutdentToPreviousLevel", {"a", "    b", ""}, {3, 9}, "{BS}", {"a", "    b", ""}, {3, 5}},
    {"OutdentTwice", {"a", "    b", ""}, {3, 9}, "{BS}{BS}", {"a", "    b", ""}, {3, 1}},
    {"OutdentDeletesBlanks", {"x", "    y"}, {2, 5}, "{BS}", {"x", "y"}, {2, 1}},
    {"OutdentOff", {"x", "    y"}, {2, 5}, "{BS}", {"x", "   y"}, {2, 4}, kNoOutdent},
};

// Automatic tabs follow the line above: columns 5, 8 and 10 are the starts of its words, then come
// 13 and 16. On an empty line they move the cursor without storing blanks. A plain tab inserts
// eight blanks, or as many as still fit: 250 + 4 = 254. GuidedTabTooLong would need 20 blanks, so
// the text stays as it is, yet the cursor still goes to column 21.
const TEditCase kTabs[] = {
    {"PlainTabAtStart", {"ab"}, {1, 1}, "{Tab}", {"        ab"}, {1, 9}, kNoAutoTab},
    {"AutoTab1", {"    if x then", ""}, {2, 1}, "{Tab}", {"    if x then", ""}, {2, 5}},
    {"AutoTab2", {"    if x then", ""}, {2, 1}, "{Tab}{Tab}", {"    if x then", ""}, {2, 8}},
    {"AutoTab3", {"    if x then", ""}, {2, 1}, "{Tab}{Tab}{Tab}", {"    if x then", ""}, {2, 10}},
    {"AutoTab4",
     {"    if x then", ""},
     {2, 1},
     "{Tab}{Tab}{Tab}{Tab}",
     {"    if x then", ""},
     {2, 13}},
    {"AutoTab5",
     {"    if x then", ""},
     {2, 1},
     "{Tab}{Tab}{Tab}{Tab}{Tab}",
     {"    if x then", ""},
     {2, 16}},
    {"AutoTabInsertsBlanks",
     {"    if x then", "ab"},
     {2, 1},
     "{Tab}",
     {"    if x then", "    ab"},
     {2, 5}},
    {"TabNearTheLimit", {k250}, {1, 1}, "{Tab}", {"    " + k250}, {1, 5}, kNoAutoTab},
    {"TabAt254", {"ab"}, {1, 254}, "{Tab}", {"ab"}, {1, 254}, kNoAutoTab},
    {"GuidedTabTooLong",
     {"a                   b", k250},
     {2, 1},
     "{Tab}{Msg}{Enter}",
     {"a                   b", k250},
     {2, 21},
     0,
     {0, 0},
     {0, 0},
     {0, 0},
     {0, 0},
     "Zeile zu lang!"},
    {"TabMovesBlock",
     {"abc"},
     {1, 1},
     "{Tab}",
     {"        abc"},
     {1, 9},
     kNoAutoTab,
     {1, 2},
     {1, 3},
     {1, 10},
     {1, 11}},
};

// The first text has 19 characters, so typing three more passes column 20 and the last word moves
// down with what was typed. A line without a blank has no place to break and grows past the
// column. In WrapKeepsTypedBlank the x lands in column 21, leaving a gap after bar that must
// survive the move.
const TEditCase kWrapCases[] = {
    {"WrapsLastWord",
     {"hello world foo bar"},
     {1, 20},
     "xyz",
     {"hello world foo", "barxyz"},
     {2, 7},
     kWrap},
    {"WrapKeepsIndent",
     {"  hello world foo ba"},
     {1, 21},
     "rx",
     {"  hello world foo", "  barx"},
     {2, 7},
     kWrap},
    {"WrapKeepsTypedBlank",
     {"hello world foo bar"},
     {1, 21},
     "x",
     {"hello world foo", "bar x"},
     {2, 6},
     kWrap},
    {"NoWrapOfOneWord",
     {"abcdefghijklmnopqrstu"},
     {1, 22},
     "x",
     {"abcdefghijklmnopqrstux"},
     {1, 23},
     kWrap},
    {"NoWrapWhenOff", {"hello world foo bar"}, {1, 21}, "x", {"hello world foo bar x"}, {1, 22}},
};

TEST_P(EditCaseTest, KeysGiveTextCursorAndBlock) {
  RunCase(GetParam());
}

// The four tables share the fixture and body above; the prefix tells their test names apart, so a
// case name must be unique within its own table.
INSTANTIATE_TEST_SUITE_P(Typing, EditCaseTest, ::testing::ValuesIn(kTyping), CaseName);
INSTANTIATE_TEST_SUITE_P(NewLine, EditCaseTest, ::testing::ValuesIn(kNewLine), CaseName);
INSTANTIATE_TEST_SUITE_P(Tabs, EditCaseTest, ::testing::ValuesIn(kTabs), CaseName);
INSTANTIATE_TEST_SUITE_P(Wrap, EditCaseTest, ::testing::ValuesIn(kWrapCases), CaseName);

TEST_F(EditTest, PasteIsTypedWithoutIndentOrWrap) {
  Options().Editor.WordWrap = true;
  TTextView* v = OpenText({"    abc"});
  Place(v, {1, 8});
  // Both CR LF and a bare LF end a line once. The first line reaches 27 characters although
  // wrapping is on at column 20, and xy gets none of the four blanks of indent above it.
  app.display.PushPaste(" def ghi jkl mno pqr\r\nxy\nz");
  Run();
  EXPECT_EQ(Lines(v), (std::vector<std::string>{"    abc def ghi jkl mno pqr", "xy", "z"}));
  EXPECT_EQ(v->CurLine, 3);
  EXPECT_EQ(v->CurCol, 2);
}

TEST_F(EditTest, TypeCharCommandTypesItsCharacter) {
  TTextView* v = OpenText({"ab"});
  Place(v, {1, 2});
  app.Checkpoint([v] {
    TEvent e = TEvent::Command(cmTypeChar, nullptr);
    // The character travels in infoLong rather than as a key event.
    e.message.infoLong = 'Q';
    v->HandleEvent(e);
  });
  Run();
  EXPECT_EQ(v->Line(1), "aQb");
}

TEST_F(EditTest, TypedLineShowsOnScreen) {
  TTextView* v = OpenText({"abc"});
  Place(v, {1, 1});
  Script(v, "xy");
  Run();
  // Row 2 of the screen, from column 1, shows the start of the first text line.
  EXPECT_EQ(app.Text(1, 2, 5), "xyabc");
}

}  // namespace
}  // namespace quill::testing

namespace quill::testing {
namespace {

TEST_F(EditTest, LongPasteEndsOnScreen) {
  TTextView* v = OpenText({""});
  std::string text;
  for (int i = 1; i <= 300; ++i) text += "Zeile " + std::to_string(i) + "\r\n";
  app.display.PushPaste(text + "Ende");
  // A second paste must go on where the first one ended, directly behind Ende.
  app.display.PushPaste("!");
  Run();
  EXPECT_EQ(v->LineCount(), 301);
  EXPECT_EQ(v->Line(300), "Zeile 300");
  EXPECT_EQ(v->Line(301), "Ende!");
  EXPECT_EQ(v->CurLine, 301);
  // The first visible line is on screen row 2, so the cursor line is CurLine - TopLine rows below
  // that.
  EXPECT_NE(app.Row(v->CurLine - v->TopLine + 2).find("Ende!"), std::string::npos);
}

}  // namespace
}  // namespace quill::testing

namespace quill::testing {
namespace {

// A text of MaxLines lines takes no further line: Enter says so and keeps the line whole.
TEST_F(EditTest, EnterInAFullTextKeepsTheLine) {
  std::vector<std::string> lines(MaxLines, "x");
  // A last line with its own text shows whether Enter cut it at column 4 before the line limit was
  // noticed.
  lines.back() = "abcdef";
  TTextView* v = OpenText(lines);
  Place(v, {MaxLines, 4});
  // Enter and ^N both ask for one line too many; the Esc after each closes its message so that the
  // next key reaches the text.
  Script(v, "{Enter}{Msg}{Esc}{^N}{Msg}{Esc}");
  Run();
  EXPECT_EQ(v->LineCount(), MaxLines);
  EXPECT_EQ(v->Line(MaxLines), "abcdef");
  EXPECT_NE(screenLog.find("Der Text t.txt h\x84tte dann mehr als"), std::string::npos)
      << screenLog;
  EXPECT_EQ(screenLog.find("Zu wenig Speicher"), std::string::npos);
}

}  // namespace
}  // namespace quill::testing
