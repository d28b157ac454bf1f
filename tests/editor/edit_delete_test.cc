// Deleting characters, words, word parts, line ends and lines, the joins at line ends, and
// restoring the cursor line.
#include "edit_test_support.h"
#include "platform/memory.h"

namespace quill::testing {
namespace {

// After the expected cursor a row may give 0 or kColumnBlocks, the marks before and the marks
// after. Line marks move with their text: deleting column 2 takes {1, 4} to {1, 3}, and a join
// carries {2, 2} behind "abc" to {1, 5}. Column marks keep their columns, so a join only moves
// them up a line: {2, 1} becomes {1, 1}. A join with the cursor past the line end fills the gap
// with blanks: 10 characters and cursor column 40 give 29 blanks before "next".
const TEditCase kDeleteCases[] = {
    {"BackspaceAtTextStart", {"abc"}, {1, 1}, "{BS}", {"abc"}, {1, 1}},
    {"BackspaceJoins", {"abc", "def"}, {2, 1}, "{BS}", {"abcdef"}, {1, 4}},
    {"BackspaceJoinsEmptyLine", {"", "def"}, {2, 1}, "{BS}", {"def"}, {1, 1}},
    {"BackspaceInLine", {"abc"}, {1, 3}, "{BS}", {"ac"}, {1, 2}},
    {"BackspaceBeyondEnd", {"abc"}, {1, 10}, "{BS}", {"abc"}, {1, 9}},
    {"BackspaceMovesBlock",
     {"abcdef"},
     {1, 3},
     "{BS}",
     {"acdef"},
     {1, 2},
     0,
     {1, 4},
     {1, 6},
     {1, 3},
     {1, 5}},
    {"BackspaceJoinCarriesBlock",
     {"abc", "defg"},
     {2, 1},
     "{BS}",
     {"abcdefg"},
     {1, 4},
     0,
     {2, 2},
     {2, 4},
     {1, 5},
     {1, 7}},
    {"BackspaceKeepsColumnBlock",
     {"abcdef"},
     {1, 3},
     "{BS}",
     {"acdef"},
     {1, 2},
     kColumnBlocks,
     {1, 4},
     {1, 6},
     {1, 4},
     {1, 6}},
    {"JoinMovesColumnBlockUpOnly",
     {"ab", "cd", "ef"},
     {1, 3},
     "{Del}",
     {"abcd", "ef"},
     {1, 3},
     kColumnBlocks,
     {2, 1},
     {3, 2},
     {1, 1},
     {2, 2}},
    {"DelInLine", {"abc"}, {1, 2}, "{Del}", {"ac"}, {1, 2}},
    {"DelJoinsAtCursor",
     {"0123456789", "next"},
     {1, 40},
     "{Del}",
     {"0123456789" + std::string(29, ' ') + "next"},
     {1, 40}},
    {"DelAtLineEnd",
     {"ab", "cd", "ef"},
     {1, 3},
     "{Del}",
     {"abcd", "ef"},
     {1, 3},
     0,
     {2, 1},
     {3, 2},
     {1, 3},
     {2, 2}},
    {"DelOnLastLineAtEnd", {"ab"}, {1, 3}, "{Del}", {"ab"}, {1, 3}},
    {"DelWord", {"foo bar"}, {1, 1}, "{^T}", {"bar"}, {1, 1}},
    {"DelWordBlanks", {"foo  bar"}, {1, 4}, "{^T}", {"foobar"}, {1, 4}},
    {"DelWordDelimiter", {"a,b"}, {1, 2}, "{^T}", {"ab"}, {1, 2}},
    {"DelWordMidWord", {"foobar baz"}, {1, 4}, "{^T}", {"foobaz"}, {1, 4}},
    {"DelWordJoins", {"ab", "cd"}, {1, 5}, "{^T}", {"ab  cd"}, {1, 5}},
    {"DelWordPartUpper", {"getValueFor"}, {1, 4}, "{^U}", {"getFor"}, {1, 4}},
    {"DelWordPartLower", {"getValue"}, {1, 1}, "{^U}", {"Value"}, {1, 1}},
    {"DelWordPartThenBlank", {"getValue for"}, {1, 4}, "{^U}", {"getfor"}, {1, 4}},
    {"DelWordPartUmlaut",
     {"x\x8E"
      "pfelBaum"},
     {1, 2},
     "{^U}",
     {"xBaum"},
     {1, 2}},
    {"DelWordPartBlanks", {"a   b"}, {1, 2}, "{^U}", {"ab"}, {1, 2}},
    {"DelEnd", {"abcdef"}, {1, 3}, "{^QY}", {"ab"}, {1, 3}, 0, {1, 2}, {1, 6}, {1, 2}, {1, 3}},
    {"DelLine",
     {"a", "b", "c"},
     {2, 3},
     "{^Y}",
     {"a", "c"},
     {2, 1},
     0,
     {3, 1},
     {3, 2},
     {2, 1},
     {2, 2}},
    {"DelLastLineEmptiesIt", {"a", "b"}, {2, 1}, "{^Y}", {"a", ""}, {2, 1}},
    {"DelLineThenRestoreKeepsNextLine",
     {"a", "b", "c"},
     {2, 1},
     "{^Y}x{AltBS}",
     {"a", "c"},
     {2, 1}},
    {"RestoreAfterEdits", {"abc"}, {1, 2}, "XY{Del}{BS}{Left}Z{AltBS}", {"abc"}, {1, 2}},
    {"RestoreWithCtrlQL", {"abc", "d"}, {1, 4}, "xyz{^QL}", {"abc", "d"}, {1, 4}},
    {"RestoreAfterJoinKeepsJoinedText", {"ab", "cd"}, {1, 3}, "{Del}{AltBS}", {"abcd"}, {1, 3}},
    {"RestoreLimitsBlock",
     {"abc"},
     {1, 4},
     "defgh{AltBS}",
     {"abc"},
     {1, 4},
     0,
     {1, 2},
     {1, 8},
     {1, 2},
     {1, 4}},
    {"RestoreOnUnmodifiedText", {"abc"}, {1, 2}, "{AltBS}", {"abc"}, {1, 2}},
};

// A class of its own gives these rows a suite separate from other cases run through EditCaseTest.
class DeleteCaseTest : public EditCaseTest {};

TEST_P(DeleteCaseTest, DeletionsGiveTextCursorAndBlock) {
  RunCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Delete, DeleteCaseTest, ::testing::ValuesIn(kDeleteCases), CaseName);

TEST_F(EditTest, JoinBeyond254SplitsWithoutLosingText) {
  const std::string a(200, 'a'), b(100, 'b');
  TTextView* v = OpenText({a, b, "z"});
  Place(v, {1, 201});
  Script(v, "{Del}");
  Run();
  const std::vector<std::string> lines = Lines(v);
  // Stops the test on a wrong count, since the checks below index the lines.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0] + lines[1], a + b);
  EXPECT_LE(lines[0].size(), 254u);
  EXPECT_EQ(lines[2], "z");
}

TEST_F(EditTest, BackspaceJoinBeyond254SplitsWithoutLosingText) {
  const std::string a(200, 'a'), b(100, 'b');
  TTextView* v = OpenText({a, b});
  Place(v, {2, 1});
  Script(v, "{BS}");
  Run();
  const std::vector<std::string> lines = Lines(v);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0] + lines[1], a + b);
  EXPECT_EQ(v->CurLine, 1);
  EXPECT_EQ(v->CurCol, 201);
}

}  // namespace
}  // namespace quill::testing

namespace quill::testing {
namespace {

// With memory below the reserve every store operation reports it; splitting and joining
// must still keep every character of the text.
struct TShortMemoryCase {
  const char* name;
  // Column 1 selects backspace and so a join; any other column selects Enter and a split.
  TTextPos cursor;
};
void PrintTo(const TShortMemoryCase& c, std::ostream* os) {
  *os << c.name;
}

class ShortMemoryTest : public EditTest, public ::testing::WithParamInterface<TShortMemoryCase> {};

TEST_P(ShortMemoryTest, KeepsTheText) {
  // Automatic indentation could add blanks to the new line, and the comparison below allows no
  // extra characters.
  Options().Editor.AutoIndent = false;
  TTextView* v = OpenText({"abcdef", "ghi"});
  Place(v, GetParam().cursor);
  // The budget outlives the test, so it is kept and put back before the checks; later tests would
  // otherwise run short.
  const size_t budget = ConvBudget();
  // Lowers the budget until 100 is left free: with a budget of 1000 and 600 free, 400 is in use
  // and the new budget is 500. As a checkpoint it takes effect right before the key, after the
  // text was opened with full memory.
  app.Checkpoint([] { ConvSetBudget(ConvBudget() - MemAvail() + 100); });
  // More than one message can come up, hence several {Esc}; {Msg} records the screen before the
  // first of them.
  Script(v,
         GetParam().cursor.col == 1 ? "{BS}{Msg}{Esc}{Esc}{Esc}" : "{Enter}{Msg}{Esc}{Esc}{Esc}");
  Run();
  ConvSetBudget(budget);
  std::string all;
  // Putting the lines together without separators lets one expected string serve both the split
  // and the join.
  for (const std::string& l : Lines(v)) all += l;
  EXPECT_EQ(all, "abcdefghi");
  EXPECT_NE(screenLog.find("Zu wenig Speicher"), std::string::npos) << screenLog;
}

INSTANTIATE_TEST_SUITE_P(SplitAndJoin, ShortMemoryTest,
                         ::testing::Values(TShortMemoryCase{"Split", {1, 4}},
                                           TShortMemoryCase{"Join", {2, 1}}),
                         [](const ::testing::TestParamInfo<TShortMemoryCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace quill::testing
