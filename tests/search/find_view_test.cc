// Find, replace and search again in a text window, through the event loop: scripted keys in,
// the dialogs and the text on the 80x25 screen out.
#include <gtest/gtest.h>

#include "../editor/edit_test_support.h"
#include "search/case_tables.h"
#include "search/find_dialogs_commands.h"
#include "search/search_settings.h"
#include "status_recorder.h"
#include "textui/status_line.h"

namespace quill::testing {
namespace {

// Runs the commands against a real window. Keys and checkpoints are only queued; nothing happens
// until Run(), which plays them in order, so a check on an intermediate state has to be a
// checkpoint.
class FindViewTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    ResetSearch();
    BuildCaseTables(false);
    // Without this the view would not know the search commands behind the keys.
    InstallSearchCommands();
  }
  // The first screen row that contains text, or -1.
  int RowOf(const std::string& text) const {
    for (int y = 0; y < 25; ++y)
      if (app.Row(y).find(text) != std::string::npos) return y;
    return -1;
  }
  // Records whether text is on the screen at this point of the script.
  void ExpectOnScreen(const std::string& text, int* row = nullptr) {
    // The text is captured by value because the check runs later, during Run(). The row is written
    // through the pointer at that time, so its target must still exist then.
    app.Checkpoint([this, text, row] {
      const int y = RowOf(text);
      EXPECT_GE(y, 0) << text << "\n" << Screen();
      if (row) *row = y;
    });
  }
  std::string Screen() const {
    std::string s;
    for (int y = 0; y < 25; ++y) s += app.Row(y) + "\n";
    return s;
  }
};

TEST_F(FindViewTest, FindDialogProposesTheWordAndFindsIt) {
  TTextView* v = OpenText({"alpha beta", "gamma beta", "beta"});
  Place(v, {2, 8});
  app.Key(kbCtrlQ);
  app.Key('F');
  ExpectOnScreen("Suchen");
  ExpectOnScreen("Zu suchender Text");
  ExpectOnScreen("beta");
  ExpectOnScreen("Nur ganze W\x94rter");
  ExpectOnScreen("Suchrichtung");
  ExpectOnScreen("Cursorposition");
  app.Key(kbEnter);
  Run();
  // Origin "Anfang": from the start of the text.
  EXPECT_EQ(SearchSettings().FindText, "beta");
  EXPECT_EQ(v->CurLine, 1);
  EXPECT_EQ(v->CurCol, 11);
  EXPECT_TRUE(v->Found.shown);
  EXPECT_EQ(v->Found.col, 7);
  EXPECT_EQ(v->Found.endCol, 11);
  // The hit is drawn in its own colour.
  EXPECT_NE(app.Attr(7, 2), app.Attr(3, 2));
  EXPECT_EQ(app.Attr(6, 2), app.Attr(3, 2));
  // The previous position is the cursor behind the proposed word.
  EXPECT_EQ(v->Marker0.line, 2);
}

TEST_F(FindViewTest, CancelledFindLeavesTheProposalForSearchAgain) {
  TTextView* v = OpenText({"one two", "two"});
  Place(v, {1, 5});
  app.Key(kbCtrlQ);
  app.Key('F');
  app.Key(kbEsc);
  Run();
  // The proposal goes into the settings when the dialog opens, so Esc does not take it back.
  // SearchDone stays false, as no search has run.
  EXPECT_EQ(SearchSettings().FindText, "two");
  EXPECT_EQ(v->CurCol, 8);  // behind the proposed word
  EXPECT_FALSE(v->Found.shown);
  EXPECT_FALSE(SearchState().SearchDone);
}

TEST_F(FindViewTest, SearchAgainWalksThroughTheHitsThenReportsNotFound) {
  TTextView* v = OpenText({"alpha beta", "gamma beta", "beta"});
  Place(v, {1, 7});
  app.Key(kbCtrlQ);
  app.Key('F');
  app.Key(kbEnter);
  app.Checkpoint([v] { EXPECT_EQ(v->CurLine, 1); });
  app.Key(kbCtrlL);
  app.Checkpoint([v] {
    EXPECT_EQ(v->CurLine, 2);
    EXPECT_EQ(v->CurCol, 11);
  });
  app.Key(kbCtrlL);
  app.Checkpoint([v] {
    EXPECT_EQ(v->CurLine, 3);
    EXPECT_EQ(v->CurCol, 5);
  });
  app.Key(kbCtrlL);
  ExpectOnScreen("Text nicht gefunden.");
  // Closes the message box. The cursor stays behind the last hit.
  app.Key(kbEnter);
  Run();
  EXPECT_EQ(v->CurLine, 3);
  EXPECT_EQ(v->CurCol, 5);
  EXPECT_EQ(RowOf("Text nicht gefunden."), -1);
  EXPECT_EQ(SearchSettings().FindOrigin, fbStart);  // search again changes it only for itself
}

// The text would match at column 2, but without a finished search SearchDone is not set and the
// key has no effect, not even a message.
TEST_F(FindViewTest, SearchAgainDoesNothingBeforeAFind) {
  TTextView* v = OpenText({"abc"});
  SearchSettings().FindText = "b";
  Place(v, {1, 1});
  app.Key(kbCtrlL);
  Run();
  EXPECT_EQ(v->CurCol, 1);
  EXPECT_EQ(RowOf("Text nicht gefunden."), -1);
}

// "alpha" is proposed and three times Right adds " be" from the line. Back deletes the "e" and
// counts as typing, so the next Right only moves the cursor and "alpha b" is searched.
TEST_F(FindViewTest, RightArrowExtendsTheProposalUntilSomethingIsTyped) {
  TTextView* v = OpenText({"alpha beta gamma"});
  Place(v, {1, 2});
  app.Key(kbCtrlQ);
  app.Key('F');
  app.Key(kbRight);
  app.Key(kbRight);
  app.Key(kbRight);
  ExpectOnScreen("alpha be");
  app.Key(kbBack);  // typing stops the pick-up
  app.Key(kbRight);
  app.Key(kbEnter);
  Run();
  EXPECT_EQ(SearchSettings().FindText, "alpha b");
  EXPECT_EQ(v->Found.col, 1);
}

// A delimiter is proposed alone. The cursor is not moved behind it as it is behind a word:
// searching from the cursor still finds this "+", the only one in the text.
TEST_F(FindViewTest, DelimiterAtTheCursorIsTheProposal) {
  TTextView* v = OpenText({"f(x) + g(y)"});
  Place(v, {1, 6});
  SearchSettings().FindOrigin = fbCursor;
  app.Key(kbCtrlQ);
  app.Key('F');
  app.Key(kbEnter);
  Run();
  EXPECT_EQ(SearchSettings().FindText, "+");
  EXPECT_EQ(v->Found.col, 6);
}

// With a blank under the cursor there is no word to step behind, so the cursor stays at column 2
// and the proposal is empty.
TEST_F(FindViewTest, BlankAtTheCursorProposesNothing) {
  TTextView* v = OpenText({"a b"});
  Place(v, {1, 2});
  app.Key(kbCtrlQ);
  app.Key('F');
  app.Key(kbEsc);
  Run();
  EXPECT_EQ(SearchSettings().FindText, "");
  EXPECT_EQ(v->CurCol, 2);
}

TEST_F(FindViewTest, DialogOptionsReachTheSettings) {
  TTextView* v = OpenText({"Wort wort WORT", "wort"});
  Place(v, {1, 6});
  app.Key(kbCtrlQ);
  app.Key('F');
  app.Key(kbAltL);  // case
  app.Key(kbAltR);  // backward
  app.Key(kbAltC);  // from the cursor
  app.Key(kbEnter);
  Run();
  // foConfirm is not set by this test. It is on after ResetSearch, and the find dialog, which
  // changes only the case option here, leaves it as it was.
  EXPECT_EQ(SearchSettings().FindOptions, foConfirm | foMatchCase);
  EXPECT_EQ(SearchSettings().FindDirection, fdBackward);
  EXPECT_EQ(SearchSettings().FindOrigin, fbCursor);
  // Backward from behind the proposed word: the word itself is the hit.
  EXPECT_EQ(v->CurLine, 1);
  // Proposing "wort" moves the cursor from 6 to 10. A backward hit may end at the cursor, so
  // columns 6 to 9 match and the cursor goes to the start of the hit.
  EXPECT_EQ(v->CurCol, 6);
}

TEST_F(FindViewTest, ColumnBlockIsSearchedLineWise) {
  SetBlockMode(TBlockMode::Columns);
  TTextView* v = OpenText({"der hund", "xx der x", "der"});
  v->BlockBegin = {1, 3};
  v->BlockEnd = {3, 6};
  v->BlockShown = true;
  Place(v, {3, 1});
  SearchSettings().FindScope = fsMarked;
  app.Key(kbCtrlQ);
  app.Key('F');
  app.Key(kbEnter);
  Run();
  EXPECT_EQ(BlockMode(), TBlockMode::Lines);
  EXPECT_EQ(v->Found.line, 2);
  EXPECT_EQ(v->Found.col, 4);
  EXPECT_EQ(v->BlockEnd, (TTextPos{3, 4}));  // clamped to the end of its line
}

TEST_F(FindViewTest, HitInTheLastColumnAndSearchAgain) {
  TTextView* v = OpenText({std::string(253, 'x') + "z", "z"});
  Place(v, {1, 1});
  SearchSettings().FindText = "z";
  // Stands for an earlier find, so that Ctrl+L searches at once without the dialog.
  SearchState().SearchDone = true;
  app.Key(kbCtrlL);
  app.Checkpoint([v] {
    EXPECT_EQ(v->Found.col, 254);
    // The place behind the hit would be column 255, but the view keeps the cursor on 254, the last
    // column. The next search must still go on behind the hit, although the cursor is on it.
    EXPECT_EQ(v->CurCol, 254);
    // The window shows 78 columns, the 80 of the screen less its frame, so the left column must be
    // at least 176 for column 254 to be in sight.
    EXPECT_GE(v->LeftCol, 254 - 78);
  });
  app.Key(kbCtrlL);
  Run();
  EXPECT_EQ(v->Found.line, 2);
  EXPECT_EQ(v->CurLine, 2);
  EXPECT_EQ(v->LeftCol, 1);
}

// The cursor is again on column 254, as right after the hit. Moving it has taken the marking away,
// though, and so the search begins at the cursor and finds the same "z" once more.
TEST_F(FindViewTest, CursorMovedOntoTheLastColumnSearchesFromIt) {
  TTextView* v = OpenText({std::string(253, 'x') + "z", "z"});
  SearchSettings().FindText = "z";
  SearchState().SearchDone = true;
  Place(v, {1, 1});
  app.Key(kbCtrlL);
  app.Key(kbLeft);
  app.Key(kbRight);  // back on column 254, the hit no longer shown
  app.Key(kbCtrlL);
  Run();
  EXPECT_EQ(v->Found.line, 1);
  EXPECT_EQ(v->Found.col, 254);
}

TEST_F(FindViewTest, ReplaceAllWithConfirmation) {
  TTextView* v = OpenText({"cat and cat", "a cat"});
  Place(v, {1, 2});
  app.Key(kbCtrlQ);
  app.Key('A');
  ExpectOnScreen("Ersetzen");
  ExpectOnScreen("Neuer Text");
  ExpectOnScreen("Alles ersetzen");
  ExpectOnScreen("Ersetzen best\x84tigen");
  app.Key(kbTab);  // to the new text
  for (char c : std::string("dog")) app.Key(static_cast<TKeyCode>(c));
  app.Key(kbAltE);
  ExpectOnScreen("Dieses Vorkommen ersetzen?");
  app.Key('j');
  ExpectOnScreen("Best\x84tigung");
  app.Key('n');
  app.Key('j');
  Run();
  EXPECT_EQ(Lines(v), (std::vector<std::string>{"dog and cat", "a dog"}));
  EXPECT_EQ(SearchState().FoundCount, 3);
  EXPECT_EQ(SearchState().ReplacedCount, 2);
  EXPECT_TRUE(SearchState().ReplaceAllMode);
  EXPECT_EQ(SearchSettings().ReplaceText, "dog");
  EXPECT_EQ(SearchSettings().FindOrigin, fbStart);
  EXPECT_FALSE(v->Found.shown);
  EXPECT_EQ(RowOf("Dieses Vorkommen ersetzen?"), -1);
  EXPECT_NE(RowOf("a dog"), -1);
}

// Esc at the second question ends the whole run. The replacement already made is kept, and the
// third hit is not asked about.
TEST_F(FindViewTest, CancelInTheQuestionKeepsTheRest) {
  TTextView* v = OpenText({"cat cat cat"});
  Place(v, {1, 1});
  app.Key(kbCtrlQ);
  app.Key('A');
  app.Key(kbTab);
  for (char c : std::string("dog")) app.Key(static_cast<TKeyCode>(c));
  app.Key(kbAltE);
  app.Key('j');
  app.Key(kbEsc);
  Run();
  EXPECT_EQ(v->Line(1), "dog cat cat");
  EXPECT_TRUE(SearchState().SearchCancelled);
}

TEST_F(FindViewTest, CancelledReplaceDialogChangesNothing) {
  TTextView* v = OpenText({"cat"});
  Place(v, {1, 1});
  SearchSettings().ReplaceText = "old";
  app.Key(kbCtrlQ);
  app.Key('A');
  app.Key(kbEsc);
  Run();
  EXPECT_EQ(v->Line(1), "cat");
  EXPECT_TRUE(SearchState().SearchCancelled);
  EXPECT_EQ(SearchSettings().ReplaceText, "old");  // only O.K. and replace all copy back
}

// The new text "abab" contains the old one, so the search must go on behind the replacement. After
// the first step the cursor is at 5, and the next "ab" is the one at 6; starting any earlier would
// replace inside the new text.
TEST_F(FindViewTest, ReplaceOnceThenSearchAgainReplacesTheNext) {
  TTextView* v = OpenText({"ab ab", "ab"});
  Place(v, {1, 1});
  SearchSettings().FindOptions = 0;  // no questions
  app.Key(kbCtrlQ);
  app.Key('A');
  app.Key(kbTab);
  for (char c : std::string("abab")) app.Key(static_cast<TKeyCode>(c));
  app.Key(kbEnter);  // O.K.: the first occurrence only
  app.Checkpoint([v] {
    EXPECT_EQ(v->Line(1), "abab ab");
    EXPECT_EQ(v->CurCol, 5);
    // This makes the next Ctrl+L replace again and not just find.
    EXPECT_FALSE(SearchState().LastOpFind);
  });
  app.Key(kbCtrlL);
  app.Checkpoint([v] { EXPECT_EQ(v->Line(1), "abab abab"); });
  app.Key(kbCtrlL);
  Run();
  EXPECT_EQ(Lines(v), (std::vector<std::string>{"abab abab", "abab"}));
  EXPECT_FALSE(SearchState().ReplaceAllMode);
  EXPECT_TRUE(v->Store->Modified);
}

TEST_F(FindViewTest, QuestionStaysClearOfTheMatch) {
  // Text line n is on screen row n + 1; the question normally covers rows 9..16.
  struct {
    int line;
    int textRow;
  } cases[] = {
      {1, 11},   // far enough: the usual place
      {10, 17},  // row 11: the question goes below
      {12, 4},   // row 13: the question goes up
      {20, 11},  // row 21: the usual place
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines(22, "-");
    lines[static_cast<size_t>(c.line - 1)] = "hit";
    TTextView* v = OpenText(lines, "q" + std::to_string(c.line) + ".txt");
    Place(v, {1, 1});
    SearchSettings().FindText = "hit";
    SearchSettings().ReplaceText = "x";
    SearchSettings().FindOptions = foConfirm;
    // The state is that after a single replacement, so Ctrl+L goes straight to the question.
    SearchState().SearchDone = true;
    SearchState().LastOpFind = false;
    SearchState().ReplaceAllMode = false;
    int row = -1;
    app.Key(kbCtrlL);
    ExpectOnScreen("Dieses Vorkommen ersetzen?", &row);
    app.Key('n');
    Run();
    EXPECT_EQ(row, c.textRow) << c.line;
    // Closes the window so that it does not lie below the one of the next case.
    static_cast<TTextWindow*>(v->owner)->Close();
  }
}

// The status line is swapped for a local recorder, so the old pointer must be back before the test
// returns. That is why the size check that can end the test comes after the pointer is restored.
TEST_F(FindViewTest, StatusLineShowsTheBusyTextAndTheCounts) {
  TTextView* v = OpenText({"ab ab", "ab"}, "50%.txt");
  Place(v, {1, 1});
  TRecordingStatusLine status;
  TStatusLine* old = TProgram::statusLine;
  TProgram::statusLine = &status;
  SearchSettings().FindOptions = 0;
  app.Key(kbCtrlQ);
  app.Key('A');
  app.Key(kbTab);
  app.Key('x');
  app.Key(kbAltE);
  app.Checkpoint([&status] {
    const std::vector<std::string>& log = status.log;
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), "begin:Suche Text...  ");
    EXPECT_EQ(log[1], "progress");
    EXPECT_NE(std::find(log.begin(), log.end(), "end"), log.end());
    // The counts after the busy text; the "%" of the name stays one for the format.
    const std::string tail = "50%%.txt: 3 Stellen gefunden, 3 ersetzt.";
    ASSERT_GE(log.back().size(), tail.size());
    // Only the end is compared, as the entry starts with the recorder's own prefix.
    EXPECT_EQ(log.back().substr(log.back().size() - tail.size()), tail);
    // With the log emptied, the entries of the find that follows start at index 0.
    status.log.clear();
  });
  app.Checkpoint([v] {
    SearchSettings().FindOrigin = fbCursor;
    v->RunCommand(cmFind);
  });
  app.Key(kbEnter);
  Run();
  TProgram::statusLine = old;
  ASSERT_GE(status.log.size(), 3u);
  EXPECT_EQ(status.log[0], "begin:Suche Text...   ");
  EXPECT_EQ(status.log.back(), "end");
}

// The command arrives as a message, not by keys, and opens the same dialog: "one" is proposed, and
// the cursor ends behind it at 4.
TEST_F(FindViewTest, FindCommandFromTheProgram) {
  TTextView* v = OpenText({"one two"});
  Place(v, {1, 1});
  app.Checkpoint([v] { Message(v, evCommand, cmFind, nullptr); });
  app.Key(kbEnter);
  Run();
  EXPECT_TRUE(v->Found.shown);
  EXPECT_EQ(v->CurCol, 4);
}

}  // namespace
}  // namespace quill::testing

namespace quill::testing {
namespace {

// A hit beyond the window lands a few rows inside it, with the lines after it in sight, as far
// as the text has them; searching backwards keeps the lines before it.
TEST_F(FindViewTest, HitIsKeptAFewRowsInsideTheWindow) {
  struct THitCase {
    const char* name;
    int startLine;
    bool backward;
    int hitLine;
  };
  std::vector<std::string> text(60, "text");
  // The hits are a few lines from the top, in the middle, and on the last two lines, where fewer
  // than three lines follow.
  for (int line : {5, 30, 59, 60}) text[static_cast<size_t>(line - 1)] = "text ziel";
  const THitCase cases[] = {
      {"forward beyond the window", 6, false, 30},
      {"forward onto the second last line", 31, false, 59},
      {"forward onto the last line", 60, false, 60},
      {"backward beyond the window", 29, true, 5},
  };
  int n = 0;
  for (const THitCase& c : cases) {
    TTextView* v = OpenText(text, "t" + std::to_string(++n) + ".txt");
    const int rows = v->TextRows();
    Place(v, {c.startLine, 1});
    int topBefore = 0;
    // The window is brought to rest around the start position inside the event loop, so that
    // topBefore is the top line the search really starts from.
    app.Checkpoint([v, &topBefore] {
      v->KeepCursorVisible();
      topBefore = v->TopLine;
    });
    SearchSettings().FindText = "ziel";
    SearchSettings().FindOrigin = fbCursor;
    SearchSettings().FindDirection = c.backward ? fdBackward : fdForward;
    SearchState().SearchDone = true;
    SearchState().LastOpFind = true;
    app.Key(kbCtrlL);
    Run();
    ASSERT_EQ(v->CurLine, c.hitLine) << c.name;
    const int bottom = v->TopLine + rows - 1;
    EXPECT_GE(v->CurLine - v->TopLine, std::min(3, c.hitLine - 1)) << c.name;
    EXPECT_GE(bottom - v->CurLine, std::min(3, 60 - c.hitLine)) << c.name;
    // A hit outside the window scrolls no further than that.
    if (c.backward && c.hitLine < topBefore) {
      EXPECT_EQ(v->TopLine, c.hitLine - 3) << c.name;
    } else if (!c.backward && c.hitLine > topBefore + rows - 1) {
      EXPECT_EQ(bottom, std::min(60, c.hitLine + 3)) << c.name;
    }
  }
}

}  // namespace
}  // namespace quill::testing
