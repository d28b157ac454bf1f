// Replacing: the new line of one replacement, the replace loop with its questions, replace
// all in a block, lines that grow past the maximum length, and loops that must end.
#include <gtest/gtest.h>

#include "search_test_support.h"

namespace quill::search_test {
namespace {

// Checks replacing at two levels: a table feeds single lines to ComposeReplacement, and the loop
// tests run RunReplaceLoop over a filled store with a scripted host giving the answers. The loop
// tests set the shared search settings first, then call Replace, which prepares the shared search
// state, and finally look at the lines, the counters, the cursor and what the host recorded. Text
// positions are line and column counted from 1, whereas GetLine counts from 0.
struct TComposeCase {
  const char* name;
  std::string line;
  int col, endCol;
  std::string replacement;
  std::string expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name for a failing
// parameter instead of its raw bytes.
void PrintTo(const TComposeCase& c, std::ostream* os) {
  *os << c.name;
}

class ComposeTable : public ::testing::TestWithParam<TComposeCase> {};

TEST_P(ComposeTable, NewLine) {
  const TComposeCase& c = GetParam();
  EXPECT_EQ(ComposeReplacement(c.line, c.col, c.endCol, c.replacement).Joined(), c.expected);
}

// The columns count from 1 and endCol lies just behind the match: 5 to 8 in "one two three" is
// "two". Blanks that end up at the end of the new line are dropped, even the one before the match
// when the replacement is all blanks; blanks with text behind them stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComposeTable,
    ::testing::Values(TComposeCase{"Middle", "one two three", 5, 8, "2", "one 2 three"},
                      TComposeCase{"Start", "one two", 1, 4, "eins", "eins two"},
                      TComposeCase{"LastWord", "one two", 5, 8, "zwei", "one zwei"},
                      TComposeCase{"LastWordByTextEndingInBlanks", "one two", 5, 8, "zwei  ",
                                   "one zwei"},
                      TComposeCase{"LastWordByBlanksOnly", "one two", 5, 8, "   ", "one"},
                      TComposeCase{"TrailingBlanksAfterTheMatch", "one two   ", 5, 8, "x", "one x"},
                      TComposeCase{"BlankTextInTheMiddleStays", "a b c", 3, 4, "  ", "a    c"},
                      TComposeCase{"Deleting", "abcdef", 3, 5, "", "abef"},
                      TComposeCase{"WholeLine", "abc", 1, 4, "", ""},
                      TComposeCase{"Growing", "a", 1, 2, "aa", "aa"}));

class ReplaceLoopTest : public SearchStoreTest {
 protected:
  // The counters are cleared on every call because a test may run the loop twice on the same
  // state. The settings are left as the test made them.
  void Replace(TTextStore& store, TFindPlace& place, TScriptedHost& answers, bool all) {
    SearchState().ReplaceAllMode = all;
    SearchState().LastOpFind = false;
    SearchState().FoundCount = SearchState().ReplacedCount = 0;
    RunReplaceLoop(store, place, answers);
  }
};

TEST_F(ReplaceLoopTest, ConfirmEachHitYesNoYes) {
  TTextStore store;
  Fill(store, {"a b a", "b a"});
  S().FindText = "a";
  S().ReplaceText = "XY";
  TFindPlace place;
  TScriptedHost answers;
  answers.answers = {cmYes, cmNo, cmYes};
  Replace(store, place, answers, true);
  EXPECT_EQ(Lines(store), (std::vector<std::string>{"XY b a", "b XY"}));
  EXPECT_EQ(answers.questions, 3);
  EXPECT_EQ(answers.questionNumbers, (std::vector<int>{1, 2, 3}));
  // A declined match still counts as found, so the two counters differ by the one cmNo.
  EXPECT_EQ(SearchState().FoundCount, 3);
  EXPECT_EQ(SearchState().ReplacedCount, 2);
  EXPECT_FALSE(SearchState().SearchCancelled);
  EXPECT_EQ(answers.reported, 0);  // replacing all ends without the box
  // The question saw each match highlighted.
  ASSERT_EQ(answers.shown.size(), 3u);
  EXPECT_EQ(answers.shown[1].line, 1);
  // The second "a" stood in column 5; "XY" for "a" made the line one longer.
  EXPECT_EQ(answers.shown[1].col, 6);  // behind the first replacement
  EXPECT_FALSE(place.found.shown);
  EXPECT_EQ(S().FindOrigin, fbStart);  // the record is restored
}

TEST_F(ReplaceLoopTest, CancelStopsAtOnce) {
  TTextStore store;
  Fill(store, {"a a a"});
  S().FindText = "a";
  S().ReplaceText = "b";
  TFindPlace place;
  TScriptedHost answers;
  answers.answers = {cmYes, cmCancel};
  Replace(store, place, answers, true);
  EXPECT_EQ(store.GetLine(0), "b a a");
  EXPECT_TRUE(SearchState().SearchCancelled);
  EXPECT_EQ(SearchState().ReplacedCount, 1);
  EXPECT_TRUE(place.found.shown);  // the highlight stays until the next event
  // A run that is cancelled leaves the origin at the cursor, while the completed run above has
  // fbStart again.
  EXPECT_EQ(S().FindOrigin, fbCursor);
}

TEST_F(ReplaceLoopTest, QuestionThatCannotBeAskedCancels) {
  TTextStore store;
  Fill(store, {"a"});
  S().FindText = "a";
  S().ReplaceText = "b";
  TFindPlace place;
  TScriptedHost answers;
  // An answer of 0 ends the loop as a cancel does, with the text untouched.
  answers.answers = {0};
  Replace(store, place, answers, false);
  EXPECT_EQ(store.GetLine(0), "a");
  EXPECT_TRUE(SearchState().SearchCancelled);
}

TEST_F(ReplaceLoopTest, OnceReplacesOneAndLeavesTheCursorBehind) {
  TTextStore store;
  Fill(store, {"x a a"});
  S().FindText = "a";
  S().ReplaceText = "bbb";
  S().FindOptions = 0;
  TFindPlace place;
  TScriptedHost answers;
  Replace(store, place, answers, false);
  EXPECT_EQ(store.GetLine(0), "x bbb a");
  // The match began in column 3 and the new text is 3 long, so the cursor stands at 3 + 3 = 6.
  EXPECT_EQ(place.cursor, (TTextPos{1, 6}));
  EXPECT_EQ(answers.questions, 0);
  // The next one from the cursor (as search again does).
  S().FindOrigin = fbCursor;
  Replace(store, place, answers, false);
  EXPECT_EQ(store.GetLine(0), "x bbb bbb");
}

TEST_F(ReplaceLoopTest, BackwardCursorStaysBeforeTheInsertedText) {
  TTextStore store;
  Fill(store, {"a a a"});
  S().FindText = "a";
  S().ReplaceText = "aa";
  S().FindOptions = 0;
  S().FindDirection = fdBackward;
  TFindPlace place;
  TScriptedHost answers;
  Replace(store, place, answers, true);
  EXPECT_EQ(store.GetLine(0), "aa aa aa");
  // The last replacement is at column 1 and the cursor stays at its start. Behind the new "aa" a
  // backward search would meet it again and never finish.
  EXPECT_EQ(place.cursor, (TTextPos{1, 1}));
  EXPECT_EQ(SearchState().ReplacedCount, 3);
}

TEST_F(ReplaceLoopTest, ReplacementContainingTheSearchTextEnds) {
  for (uint16_t direction : {fdForward, fdBackward}) {
    TTextStore store;
    Fill(store, {"aaa", "", "bab"});
    S().FindText = "a";
    S().ReplaceText = "aa";
    S().FindOptions = 0;
    S().FindDirection = direction;
    S().FindOrigin = fbStart;
    TFindPlace place;
    TScriptedHost answers;
    Replace(store, place, answers, true);
    EXPECT_EQ(Lines(store), (std::vector<std::string>{"aaaaaa", "", "baab"})) << direction;
    // Three matches in "aaa", none in the empty line and one in "bab".
    EXPECT_EQ(SearchState().ReplacedCount, 4) << direction;
  }
}

TEST_F(ReplaceLoopTest, ReplaceAllInAMarkedBlockOnly) {
  TTextStore store;
  Fill(store, {"cat cat", "cat cat", "cat"});
  S().FindText = "cat";
  S().ReplaceText = "dog";
  S().FindOptions = 0;
  S().FindScope = fsMarked;
  TFindPlace place;
  place.blockMarked = true;
  place.blockBegin = {1, 5};
  place.blockEnd = {2, 4};
  TScriptedHost answers;
  Replace(store, place, answers, true);
  EXPECT_EQ(Lines(store), (std::vector<std::string>{"cat dog", "dog cat", "cat"}));
  EXPECT_EQ(SearchState().ReplacedCount, 2);
}

TEST_F(ReplaceLoopTest, BlockKeepsItsCharacters) {
  TTextStore store;
  Fill(store, {"ab ab xyz"});
  S().FindText = "ab";
  S().ReplaceText = "abcd";
  S().FindOptions = 0;
  S().FindScope = fsMarked;
  TFindPlace place;
  place.blockMarked = true;
  place.blockBegin = {1, 1};
  place.blockEnd = {1, 9};
  TScriptedHost answers;
  Replace(store, place, answers, true);
  EXPECT_EQ(store.GetLine(0), "abcd abcd xyz");
  // The block still ends on the same character (before the "z").
  EXPECT_EQ(place.blockBegin, (TTextPos{1, 1}));
  // Each of the two replacements before the end adds 2 characters, so column 9 moves to 13.
  EXPECT_EQ(place.blockEnd, (TTextPos{1, 13}));
}

TEST_F(ReplaceLoopTest, GrowingPastTheMaximumLengthWraps) {
  TTextStore store;
  const std::string head(250, 'y');
  Fill(store, {head + " ab", "ab"});
  S().FindText = "ab";
  S().ReplaceText = "0123456789";
  S().FindOptions = 0;
  host.splitAnswer = cmYes;
  TFindPlace place;
  TScriptedHost answers;
  Replace(store, place, answers, true);
  EXPECT_EQ(host.splitQuestions, 1);
  ASSERT_EQ(store.Count(), 3);
  // The line would be 250 + 1 + 10 = 261 long. 254 characters stay and the other 7 go to a new
  // line, so the second "ab" is now on the third line and must still be found there.
  EXPECT_EQ(store.GetLine(0).size(), 254u);
  EXPECT_EQ(store.GetLine(0) + store.GetLine(1), head + " 0123456789");
  EXPECT_EQ(store.GetLine(2), "0123456789");
  EXPECT_EQ(SearchState().ReplacedCount, 2);
}

TEST_F(ReplaceLoopTest, WrappedReplacementIsNotSearchedAgain) {
  TTextStore store;
  Fill(store, {std::string(253, 'y') + "a"});
  S().FindText = "a";
  S().ReplaceText = "aa";
  S().FindOptions = 0;
  host.splitAnswer = cmYes;
  TFindPlace place;
  TScriptedHost answers;
  Replace(store, place, answers, true);
  EXPECT_EQ(Lines(store), (std::vector<std::string>{std::string(253, 'y') + "a", "a"}));
  EXPECT_EQ(SearchState().ReplacedCount, 1);
  EXPECT_EQ(place.cursor, (TTextPos{2, 2}));
}

TEST_F(ReplaceLoopTest, GrowingPastTheMaximumLengthCuts) {
  TTextStore store;
  Fill(store, {std::string(250, 'y') + " ab"});
  S().FindText = "ab";
  S().ReplaceText = "0123456789";
  S().FindOptions = 0;
  host.splitAnswer = cmNo;
  TFindPlace place;
  TScriptedHost answers;
  Replace(store, place, answers, true);
  ASSERT_EQ(store.Count(), 1);
  // With cmNo the text beyond 254 characters is lost: after 250 + 1 only "012" fits.
  EXPECT_EQ(store.GetLine(0), std::string(250, 'y') + " 012");
}

TEST_F(ReplaceLoopTest, GrowingLastLineIsSearchedToItsNewEnd) {
  TTextStore store;
  Fill(store, {"x", "a b a"});
  S().FindText = "a";
  S().ReplaceText = "cccc";
  S().FindOptions = 0;
  TFindPlace place;
  TScriptedHost answers;
  Replace(store, place, answers, true);
  // After the first replacement the second "a" is in column 8, beyond the old length of 5. A
  // search end remembered from before the change would miss it.
  EXPECT_EQ(store.GetLine(1), "cccc b cccc");
}

TEST_F(ReplaceLoopTest, NothingFoundChangesNothing) {
  TTextStore store;
  Fill(store, {"abc"});
  S().FindText = "q";
  S().ReplaceText = "z";
  TFindPlace place;
  place.cursor = {1, 2};
  TScriptedHost answers;
  Replace(store, place, answers, false);
  EXPECT_EQ(store.GetLine(0), "abc");
  EXPECT_FALSE(store.Modified);
  // A single replace that finds nothing reports it once, unlike the replace all above that ended
  // without a report.
  EXPECT_EQ(answers.reported, 1);
  EXPECT_EQ(place.cursor, (TTextPos{1, 2}));
}

}  // namespace
}  // namespace quill::search_test
