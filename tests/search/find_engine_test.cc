// Find next over a fixture text: every option alone and combined, both directions, both
// scopes and origins, whole words at the edges and beside delimiters, code page 437 case.
#include <gtest/gtest.h>

#include "search_test_support.h"

namespace quill::search_test {
namespace {

// Line 6 holds 253 x and a Z in column 254.
std::vector<std::string> Fixture() {
  // Some literals are split because a hex escape takes as many hex digits as follow it: "\x84ft"
  // in one piece would be read as the single escape \x84f, which is no character of the code page.
  return {
      "Der Hund bellt; der hund schl\x84"
      "ft.",
      "foobar foo_bar foo-bar (bar)",
      "  Gr\x94\xE1"
      "e GR\x99\xE1"
      "E gr\x94sse",
      "aaaa",
      "\x84rger \x8E"
      "RGER \x83t\xB6",
      std::string(253, 'x') + "Z",
      "end hund",
  };
}

// The options are 16-bit flags, so they can be joined: kWords | kCase is computed as int, but as a
// constant that fits it still initializes the uint16_t field inside braces.
enum : uint16_t { kCase = foMatchCase, kWords = foWholeWords };

// One row of the table. It is an aggregate filled by position, so the order of the fields is the
// order of the values in each row; moving a field here silently changes the meaning of all rows
// whose types still fit.
struct TFindCase {
  const char* name;
  std::string text;
  uint16_t options;
  uint16_t direction, scope, origin;
  TTextPos cursor;
  TTextPos expected;  // line 0: nothing found
  TTextPos blockBegin{0, 0}, blockEnd{0, 0};
};

// GoogleTest finds this by argument-dependent lookup and prints the name of a failing case instead
// of its raw bytes. The suite passes no name generator, so the tests themselves are only numbered
// and the name shows up here.
void PrintTo(const TFindCase& c, std::ostream* os) {
  *os << c.name;
}

class FindTable : public SearchStoreTest, public ::testing::WithParamInterface<TFindCase> {};

// Runs one row: the settings go in through S(), the cursor and block through the place, and
// FindNext writes the hit and the new cursor back into that same place.
TEST_P(FindTable, FindsTheExpectedPlace) {
  const TFindCase& c = GetParam();
  TTextStore store;
  Fill(store, Fixture());
  S().FindText = c.text;
  S().FindOptions = c.options;
  S().FindDirection = c.direction;
  S().FindScope = c.scope;
  S().FindOrigin = c.origin;
  TFindPlace place;
  place.cursor = c.cursor;
  // A block is marked only if the row gives one. MarkedWithoutBlock asks for the marked scope
  // without it and must find nothing, rather than fall back to the whole text.
  if (c.blockBegin.line != 0) {
    place.blockBegin = c.blockBegin;
    place.blockEnd = c.blockEnd;
    place.blockMarked = true;
  }
  TScriptedHost answers;
  const bool found = FindNext(store, place, &answers);
  // A search counts as done whether or not it found something.
  EXPECT_TRUE(SearchState().SearchDone);
  if (c.expected.line == 0) {
    EXPECT_FALSE(found);
    EXPECT_EQ(store.Status, tsNotFound);
    EXPECT_EQ(place.cursor, c.cursor);  // the cursor stays
    EXPECT_EQ(answers.reported, 1);
    EXPECT_EQ(SearchState().FoundCount, 0);
    // A miss ends here, because the checks below compare the place of a hit.
    return;
  }
  ASSERT_TRUE(found);
  // The text is in a one-byte code page, so its size in bytes is also its width in columns,
  // umlauts included.
  const int n = static_cast<int>(c.text.size());
  EXPECT_EQ(place.found.line, c.expected.line);
  EXPECT_EQ(place.found.col, c.expected.col);
  EXPECT_EQ(place.found.endCol, c.expected.col + n);
  EXPECT_TRUE(place.found.shown);
  // The cursor ends up on the far side of the hit in the direction of search, so that a repeated
  // search does not meet the same hit. For "hund" at {1, 21} it is {1, 25} going forward and {1,
  // 21} going backward.
  const TTextPos cursor =
      c.direction == fdBackward ? c.expected : TTextPos{c.expected.line, c.expected.col + n};
  EXPECT_EQ(place.cursor, cursor);
  EXPECT_EQ(SearchState().FoundCount, 1);
  EXPECT_EQ(answers.notFound, 0);
}

// Short forms for the three setting columns of the table: F or B for the direction, G or M for the
// scope, C or S0 for the origin.
constexpr uint16_t F = fdForward, B = fdBackward, G = fsGlobal, M = fsMarked, C = fbCursor,
                   S0 = fbStart;

// From the start, the cursor of the row has no influence: IgnoringCaseFromStart has it at {4, 2}
// and still finds "Hund" at {1, 5}. Backward from the cursor, a hit must end at or before it:
// "hund" in columns 21 to 24 is missed from column 24 and found from column 25. The limits of the
// range count as word boundaries, so "bar" inside "foobar" is a whole word when the search begins
// at its "b".
INSTANTIATE_TEST_SUITE_P(
    Cases, FindTable,
    ::testing::Values(
        TFindCase{"IgnoringCaseFromStart", "hund", 0, F, G, S0, {4, 2}, {1, 5}},
        TFindCase{"MatchCase", "hund", kCase, F, G, S0, {1, 1}, {1, 21}},
        TFindCase{"MatchCaseUpper", "Hund", kCase, F, G, C, {1, 6}, {0, 0}},
        TFindCase{"FromCursorBeginsAtTheCursor", "hund", kCase, F, G, C, {1, 21}, {1, 21}},
        TFindCase{"FromCursorSkipsWhatLiesBefore", "hund", 0, F, G, C, {1, 6}, {1, 21}},
        TFindCase{"FromCursorOntoLaterLines", "hund", 0, F, G, C, {1, 22}, {7, 5}},
        TFindCase{"BackwardFromStartTakesTheLastLine", "hund", 0, B, G, S0, {1, 1}, {7, 5}},
        TFindCase{"BackwardIncludesTheLastCharacter", "d", 0, B, G, S0, {1, 1}, {7, 8}},
        TFindCase{"BackwardFromCursorOnlyBeforeTheCursor", "hund", 0, B, G, C, {1, 24}, {1, 5}},
        TFindCase{"BackwardFromCursorEndingAtTheCursor", "hund", 0, B, G, C, {1, 25}, {1, 21}},
        TFindCase{"BackwardFromCursorOntoEarlierLines", "hund", 0, B, G, C, {2, 10}, {1, 21}},
        TFindCase{"BackwardTakesTheLastOfTheEnumeration", "aa", 0, B, G, C, {5, 1}, {4, 3}},
        TFindCase{"ForwardTakesTheFirst", "aa", 0, F, G, C, {3, 20}, {4, 1}},
        TFindCase{"WholeWordAtLineStart", "der", kWords, F, G, S0, {1, 1}, {1, 1}},
        TFindCase{"WholeWordAtLineEnd", "gr\x94sse", kWords, F, G, C, {3, 2}, {3, 15}},
        TFindCase{"WholeWordBesideAHyphen", "bar", kWords, F, G, S0, {1, 1}, {2, 20}},
        TFindCase{"UnderscoreIsAWordCharacter", "foo", kWords, F, G, S0, {1, 1}, {2, 16}},
        TFindCase{"WholeWordInParentheses", "bar", kWords, F, G, C, {2, 21}, {2, 25}},
        TFindCase{"DelimiterAloneIsAWholeWord", "(", kWords, F, G, S0, {1, 1}, {2, 24}},
        TFindCase{"CursorStartIsAWordBoundary", "bar", kWords, F, G, C, {2, 4}, {2, 4}},
        TFindCase{"PartOfAWordWithoutTheOption", "bar", 0, F, G, C, {1, 30}, {2, 4}},
        TFindCase{"WholeWordsCaseBackward", "hund", kWords | kCase, B, G, S0, {1, 1}, {7, 5}},
        TFindCase{
            "WholeWordsCaseBackwardFromCursor", "Hund", kWords | kCase, B, G, C, {7, 1}, {1, 5}},
        TFindCase{"UmlautIgnoringCase",
                  "GR\x99\xE1"
                  "E",
                  0,
                  F,
                  G,
                  S0,
                  {1, 1},
                  {3, 3}},
        TFindCase{"UmlautIgnoringCaseAfterTheFirst",
                  "gr\x94\xE1"
                  "e",
                  0,
                  F,
                  G,
                  C,
                  {3, 4},
                  {3, 9}},
        TFindCase{"UmlautWithCase",
                  "GR\x99\xE1"
                  "E",
                  kCase,
                  F,
                  G,
                  S0,
                  {1, 1},
                  {3, 9}},
        TFindCase{"UmlautWithCaseNotThere",
                  "gr\x94\xE1"
                  "e",
                  kCase,
                  F,
                  G,
                  S0,
                  {1, 1},
                  {0, 0}},
        TFindCase{"CapitalUmlautForSmall", "\x84rger", 0, F, G, C, {5, 2}, {5, 7}},
        TFindCase{"AccentOfCodePage850", "\x83", 0, F, G, C, {5, 14}, {5, 15}},
        TFindCase{"AccentWithCase", "\x83", kCase, F, G, C, {5, 14}, {0, 0}},
        TFindCase{"HitInColumn254", "z", 0, F, G, S0, {1, 1}, {6, 254}},
        TFindCase{"HitInColumn254Backward", "xz", 0, B, G, C, {7, 1}, {6, 253}},
        TFindCase{"NoHit", "Katze", 0, F, G, S0, {1, 1}, {0, 0}},
        TFindCase{"NoHitBackward", "Katze", 0, B, G, S0, {1, 1}, {0, 0}},
        TFindCase{"EmptyTextFindsNothing", "", 0, F, G, S0, {1, 1}, {0, 0}},
        TFindCase{"FromCursorAtTheEndOfTheText", "d", 0, F, G, C, {7, 9}, {0, 0}},
        // Marked blocks: end column exclusive.
        TFindCase{"LineBlockFromStart", "hund", 0, F, M, S0, {1, 1}, {7, 5}, {5, 1}, {7, 9}},
        TFindCase{"LineBlockEndIsExclusive", "hund", 0, F, M, S0, {1, 1}, {0, 0}, {5, 1}, {7, 8}},
        TFindCase{"LineBlockBackwardFromStart", "aa", 0, B, M, S0, {1, 1}, {4, 3}, {2, 1}, {4, 5}},
        TFindCase{"LineBlockBackwardStopsAtTheBlockStart",
                  "hund",
                  0,
                  B,
                  M,
                  S0,
                  {7, 1},
                  {0, 0},
                  {1, 22},
                  {3, 1}},
        TFindCase{
            "BlockEdgesAreWordBoundaries", "oob", kWords, F, M, S0, {1, 1}, {2, 2}, {2, 2}, {2, 5}},
        TFindCase{
            "BlockFromCursorBeforeTheBlock", "hund", 0, F, M, C, {1, 1}, {1, 21}, {1, 10}, {2, 1}},
        TFindCase{"BlockFromCursorInside", "a", 0, F, M, C, {4, 2}, {4, 2}, {4, 1}, {4, 4}},
        TFindCase{"BlockFromCursorAfterTheBlock", "a", 0, F, M, C, {4, 4}, {0, 0}, {4, 1}, {4, 4}},
        TFindCase{"BlockBackwardFromCursorAfterTheBlock",
                  "a",
                  0,
                  B,
                  M,
                  C,
                  {5, 3},
                  {4, 3},
                  {4, 1},
                  {4, 4}},
        TFindCase{
            "BlockBackwardFromCursorAtTheStart", "a", 0, B, M, C, {4, 1}, {0, 0}, {4, 1}, {4, 4}},
        TFindCase{"MarkedWithoutBlock", "a", 0, F, M, S0, {1, 1}, {0, 0}}));

// The arguments are the text, the line, whole words, and whether to take the last match instead of
// the first; the result is a column, or 0 for none. Candidates are taken from the left without
// overlap. In "aaa" the match at 1 uses columns 1 and 2 and column 3 is too short for another, so
// the last is 1; "aaaa" has matches at 1 and 3.
TEST(MatchInLine, Enumeration) {
  EXPECT_EQ(MatchInLine("aa", "aaa", false, true), 1);
  EXPECT_EQ(MatchInLine("aa", "aaaa", false, true), 3);
  EXPECT_EQ(MatchInLine("aa", "aaaa", false, false), 1);
  // A rejected candidate is skipped whole: "foofoo" rejects at 1, the next try is at 4.
  EXPECT_EQ(MatchInLine("foo", "foofoo foo", true, false), 8);
  EXPECT_EQ(MatchInLine("foo", "foo foofoo", true, true), 1);
  EXPECT_EQ(MatchInLine("bar", "foo_bar", true, false), 0);
  EXPECT_EQ(MatchInLine("bar", "foo-bar", true, false), 5);
  // An empty text matches nowhere, not at column 1; a text longer than the line gives 0 as well.
  EXPECT_EQ(MatchInLine("", "abc", false, false), 0);
  EXPECT_EQ(MatchInLine("abcd", "abc", false, false), 0);
  // A delimiter counts as a whole word even beside letters, as "(" before "bar" does in the table.
  // If \x84 were taken for a delimiter, this would give 2.
  EXPECT_EQ(MatchInLine("\x84", "x\x84y", true, false), 0);  // umlauts are word characters
}

// With ReplaceAllMode set and LastOpFind false, a miss is the normal end of the run: the host is
// still told of it through notFound, but no report is made.
TEST_F(SearchStoreTest, ReportIsSuppressedWhileReplacingAll) {
  TTextStore store;
  Fill(store, {"abc"});
  S().FindText = "q";
  TFindPlace place;
  TScriptedHost answers;
  SearchState().LastOpFind = false;
  SearchState().ReplaceAllMode = true;
  EXPECT_FALSE(FindNext(store, place, &answers));
  EXPECT_EQ(answers.notFound, 1);
  EXPECT_EQ(answers.reported, 0);
  // The same miss outside the replace-all run is reported. The counters add up over both searches,
  // so the 1 below belongs to this one.
  SearchState().ReplaceAllMode = false;
  EXPECT_FALSE(FindNext(store, place, &answers));
  EXPECT_EQ(answers.reported, 1);
}

// Columns beyond the end of a line are pulled back to the place behind its last character, and the
// block in the place itself is corrected: 40 becomes 4 for "abc", and 90 becomes 3 for "de".
TEST_F(SearchStoreTest, BlockColumnsAreClampedToTheirLines) {
  TTextStore store;
  Fill(store, {"abc", "de"});
  S().FindText = "e";
  S().FindScope = fsMarked;
  TFindPlace place;
  place.blockMarked = true;
  place.blockBegin = {1, 40};
  place.blockEnd = {2, 90};
  ASSERT_TRUE(FindNext(store, place, nullptr));
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(place.blockBegin, (TTextPos{1, 4}));
  EXPECT_EQ(place.blockEnd, (TTextPos{2, 3}));
  EXPECT_EQ(place.found.line, 2);
}

// Nothing matches, so the search passes through all 100 lines and calls the host's progress 100 /
// 25 = 4 times.
TEST_F(SearchStoreTest, SpinnerEveryTwentyFifthLine) {
  TTextStore store;
  Fill(store, std::vector<std::string>(100, "nothing here"));
  S().FindText = "q";
  TFindPlace place;
  TScriptedHost answers;
  FindNext(store, place, &answers);
  EXPECT_EQ(answers.progress, 4);
}

TEST_F(SearchStoreTest, SearchCursorHoldsTheRange) {
  TTextStore store;
  Fill(store, {"one", "two two", "three"});
  S().FindText = "two";
  S().FindOrigin = fbCursor;
  TFindPlace place;
  // The cursor stands on the "w" of the first "two", so that hit lies before the range and the one
  // at column 5 is found.
  place.cursor = {2, 2};
  ASSERT_TRUE(FindNext(store, place, nullptr));
  EXPECT_EQ(place.range[0], 2);  // start line
  EXPECT_EQ(place.range[1], 2);  // start column
  EXPECT_EQ(place.range[2], 3);  // end line
  EXPECT_EQ(place.range[3], 5);  // end column: length of the last line
  // The line counter has already moved on when the search returns, so it is one more than the line
  // of the hit, which is 2.
  EXPECT_EQ(place.range[4], 3);  // the line after the match
  EXPECT_EQ(place.range[5], 5);  // the match column
}

}  // namespace
}  // namespace quill::search_test
