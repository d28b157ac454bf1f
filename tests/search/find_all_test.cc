// The find and the replace in all open texts, through the event loop: the dialog, the sorted
// result list and its window, walking the results (also into a text closed meanwhile and after
// edits that move lines), replace with its questions per hit and per file.
#include "search/find_all.h"

#include <gtest/gtest.h>

#include "../editor/edit_test_support.h"
#include "editor/result_window.h"
#include "search/case_tables.h"
#include "search/find_dialogs_commands.h"
#include "search/search_settings.h"
#include "status_recorder.h"

namespace quill::testing {
namespace {

class FindAllTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    ResetSearch();
    BuildCaseTables(false);
    InstallSearchCommands();
    status = std::make_unique<TStatusRecorderScope>();
  }
  void TearDown() override {
    status.reset();
    EditTest::TearDown();
  }
  int RowOf(const std::string& text) const {
    for (int y = 0; y < 25; ++y)
      if (app.Row(y).find(text) != std::string::npos) return y;
    return -1;
  }
  void ExpectOnScreen(const std::string& text) {
    app.Checkpoint([this, text] { EXPECT_GE(RowOf(text), 0) << text; });
  }
  // Starts the find in all files and answers its dialog with text.
  void FindAll(const std::string& text) {
    app.Checkpoint([] { FindInAllFiles(); });
    ExpectOnScreen("In allen Dateien Suchen");
    Type(text);
    app.Key(kbEnter);
  }
  static TSearchResultWindow* Results() {
    for (TView* v : TProgram::deskTop->SubViews())
      if (auto* w = dynamic_cast<TSearchResultWindow*>(v)) return w;
    return nullptr;
  }
  static std::vector<std::string> Entries(TSearchResultWindow* w) {
    std::vector<std::string> out;
    for (int i = 0; i < w->Viewer->List()->Count(); ++i) {
      TResultEntry e = w->Viewer->List()->EntryAt(i);
      out.push_back(e.file.substr(e.file.rfind('/') + 1) + ":" + std::to_string(e.line));
    }
    return out;
  }
  // Three texts: c.txt (opened first), a.txt with twelve lines, b.txt in front.
  void OpenThree() {
    c = OpenText({"alpha", "beta gamma", "gamma"}, "c.txt");
    std::vector<std::string> lines;
    for (int i = 1; i <= 12; ++i) lines.push_back("line " + std::to_string(i));
    lines[8] = "gamma at nine";
    lines[9] = "gamma gamma gamma";
    a = OpenText(lines, "a.txt");
    b = OpenText({"nothing", "GAMMA"}, "b.txt");
    Place(c, {1, 3});
    Place(a, {4, 2});
    Place(b, {1, 1});
  }
  TTextView* a = nullptr;
  TTextView* b = nullptr;
  TTextView* c = nullptr;
  std::unique_ptr<TStatusRecorderScope> status;
};

TEST_F(FindAllTest, ThreeTextsGiveOneSortedListAndEveryEntryLeadsToItsLine) {
  OpenThree();
  TTextWindow* twin = Open("a.txt");  // a second window of a.txt, in front
  FindAll("gamma");
  Run();
  TSearchResultWindow* w = Results();
  ASSERT_NE(w, nullptr);
  // Sorted by file, then line (9 before 10); a.txt once although two windows show it.
  EXPECT_EQ(Entries(w),
            (std::vector<std::string>{"a.txt:9", "a.txt:10", "b.txt:2", "c.txt:2", "c.txt:3"}));
  EXPECT_EQ(status->line.LastBegin(), "Suchen in allen Dateien: 7 Stellen gefunden.");
  EXPECT_NE(app.Row(17).find(" Suchen: gamma "), std::string::npos);
  EXPECT_EQ(app.Text(2, 18, 24), "a.txt(9): gamma at nine ");
  EXPECT_EQ(app.Text(2, 19, 28), "a.txt(10): gamma gamma gamma");
  // Every text's cursor is back where it was; the twin was not moved.
  EXPECT_EQ(a->CurLine, 4);
  EXPECT_EQ(a->CurCol, 2);
  EXPECT_EQ(c->CurLine, 1);
  EXPECT_EQ(c->CurCol, 3);
  EXPECT_EQ(twin->View->CurLine, 1);
  EXPECT_FALSE(a->Found.shown);
  EXPECT_EQ(SearchSettings().FindOrigin, fbCursor);
  EXPECT_TRUE(SearchState().LastOpFind);

  app.Key(kbEnter);
  app.Checkpoint([&] {
    EXPECT_EQ(TProgram::deskTop->current, w);
    EXPECT_EQ(twin->View->CurLine, 9);  // the front window of a.txt
    EXPECT_EQ(w->Next(), twin);
  });
  app.Key(kbDown);
  app.Key(kbEnter);
  app.Checkpoint([&] { EXPECT_EQ(twin->View->CurLine, 10); });
  app.Key(kbDown);
  app.Key(kbEnter);
  app.Checkpoint([&] {
    EXPECT_EQ(b->CurLine, 2);
    EXPECT_EQ(w->Next(), b->owner);
  });
  app.Key(kbCtrlPgDn);
  app.Key(kbSpace);  // the last entry, and into its text
  Run();
  EXPECT_EQ(TProgram::deskTop->current, c->owner);
  EXPECT_EQ(c->CurLine, 3);
}

TEST_F(FindAllTest, ATextClosedWhileItsResultsAreListedIsOpenedAgain) {
  OpenThree();
  FindAll("gamma");
  Run();
  TSearchResultWindow* w = Results();
  ASSERT_NE(w, nullptr);
  const std::string nameC = c->Store->FileName;
  Message(c->owner, evCommand, cmClose, nullptr);
  Run();
  ASSERT_EQ(FindTextWindowOf(nameC), nullptr);
  EXPECT_EQ(w->Viewer->range, 5);
  w->Select();
  app.Key(kbCtrlPgDn);
  app.Key(kbEnter);
  Run();
  TTextWindow* again = FindTextWindowOf(nameC);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->View->CurLine, 3);
  EXPECT_EQ(again->View->Line(3), "gamma");
}

TEST_F(FindAllTest, ResultsFollowEditsThatMoveLines) {
  OpenThree();
  FindAll("gamma");
  Run();
  TSearchResultWindow* w = Results();
  ASSERT_NE(w, nullptr);
  // Two new lines at the top of a.txt, typed in its window.
  a->owner->Select();
  Place(a, {1, 1});
  app.Key(kbEnter);
  app.Key(kbEnter);
  Run();
  EXPECT_EQ(Entries(w)[0], "a.txt:11");
  EXPECT_EQ(Entries(w)[1], "a.txt:12");
  // The line of the first hit deleted: its entry goes.
  Place(a, {11, 1});
  app.Key(kbCtrlY);
  Run();
  EXPECT_EQ(Entries(w), (std::vector<std::string>{"a.txt:11", "b.txt:2", "c.txt:2", "c.txt:3"}));
  w->Select();
  app.Key(kbEnter);
  Run();
  EXPECT_EQ(a->CurLine, 11);
  EXPECT_EQ(a->Line(11), "gamma gamma gamma");
}

TEST_F(FindAllTest, NoHitAnywhereSaysSoAndOpensNoWindow) {
  OpenThree();
  FindAll("delta");
  ExpectOnScreen("Text nicht gefunden!");
  app.Key(kbEnter);
  Run();
  EXPECT_EQ(Results(), nullptr);
  EXPECT_EQ(RowOf("Text nicht gefunden."), -1);  // the single-text message never came
  EXPECT_EQ(a->CurLine, 4);
}

TEST_F(FindAllTest, CancellingTheDialogEndsEverything) {
  OpenThree();
  app.Checkpoint([] { FindInAllFiles(); });
  app.Key(kbEsc);
  Run();
  EXPECT_EQ(Results(), nullptr);
  EXPECT_TRUE(SearchState().SearchCancelled);
  EXPECT_EQ(RowOf("Text nicht gefunden"), -1);
  EXPECT_EQ(b->CurLine, 1);
}

TEST_F(FindAllTest, CtrlBreakDiscardsThePartialResult) {
  OpenThree();
  app.Checkpoint([] { FindInAllFiles(); });
  Type("gamma");
  app.Checkpoint([] { TProgram::ctrlBreakHit = true; });
  app.Key(kbEnter);
  ExpectOnScreen("Suche abgebrochen.");
  app.Key(kbEnter);
  Run();
  EXPECT_EQ(Results(), nullptr);
  EXPECT_FALSE(TProgram::ctrlBreakHit);
}

TEST_F(FindAllTest, SearchAgainGoesOnFromTheCursorAfterwards) {
  OpenThree();
  FindAll("gamma");
  app.Key(kbSpace);  // a.txt(9), and into its window
  app.Key(kbCtrlL);
  app.Checkpoint([&] {
    EXPECT_EQ(a->CurLine, 9);  // the hit at the cursor itself
    EXPECT_TRUE(a->Found.shown);
  });
  app.Key(kbCtrlL);
  Run();
  EXPECT_EQ(a->CurLine, 10);
  EXPECT_EQ(a->CurCol, 6);
}

class ReplaceAllTest : public FindAllTest {
 protected:
  // x.txt in front, then y.txt, then z.txt; the cursor of x on "cat".
  void OpenCats() {
    z = OpenText({"cat z", "cat"}, "z.txt");
    y = OpenText({"cat y", "cat"}, "y.txt");
    x = OpenText({"cat x", "cat"}, "x.txt");
    Place(x, {1, 1});
  }
  // Replace in all files: the dialog with "cat" proposed, the new text, "Alles ersetzen".
  void ReplaceAll(const std::string& with) {
    app.Checkpoint([] { ReplaceInAllFiles(); });
    ExpectOnScreen("Ersetzen");
    app.Key(kbTab);
    Type(with);
    app.Key(kbAltE);
  }
  TTextView* x = nullptr;
  TTextView* y = nullptr;
  TTextView* z = nullptr;
};

TEST_F(ReplaceAllTest, QuestionsPerHitAndAbbruchSparesTheRemainingFiles) {
  OpenCats();
  ReplaceAll("dog");
  ExpectOnScreen("Dieses Vorkommen ersetzen?");
  app.Key('j');  // x, first
  app.Key('n');  // x, second
  ExpectOnScreen("Dieses Vorkommen ersetzen?");
  app.Checkpoint([&] {
    // The question stands in front of y's window.
    for (TView* v : TProgram::deskTop->SubViews())
      if (dynamic_cast<TTextWindow*>(v)) {
        EXPECT_EQ(v, y->owner);
        break;
      }
  });
  app.Key('j');    // y, first
  app.Key(kbEsc);  // y, second: Abbruch
  Run();
  EXPECT_EQ(Lines(x), (std::vector<std::string>{"dog x", "cat"}));
  EXPECT_EQ(Lines(y), (std::vector<std::string>{"dog y", "cat"}));
  EXPECT_EQ(Lines(z), (std::vector<std::string>{"cat z", "cat"}));
  EXPECT_FALSE(z->Store->Modified);
  EXPECT_EQ(status->line.LastBegin(), "Ersetzen in allen Dateien: 4 Stellen gefunden, 2 ersetzt.");
  EXPECT_EQ(TProgram::deskTop->current, x->owner);
  EXPECT_FALSE(SearchState().LastOpFind);
}

TEST_F(ReplaceAllTest, EveryTextWithoutQuestions) {
  OpenCats();
  SearchSettings().FindOptions = 0;
  ReplaceAll("dog");
  Run();
  for (TTextView* v : {x, y, z}) {
    EXPECT_EQ(v->Line(1).substr(0, 3), "dog");
    EXPECT_EQ(v->Line(2), "dog");
  }
  EXPECT_EQ(status->line.LastBegin(), "Ersetzen in allen Dateien: 6 Stellen gefunden, 6 ersetzt.");
}

TEST_F(ReplaceAllTest, ACancelledDialogReplacesNothingAnywhere) {
  OpenCats();
  app.Checkpoint([] { ReplaceInAllFiles(); });
  app.Key(kbEsc);
  Run();
  for (TTextView* v : {x, y, z}) EXPECT_FALSE(v->Store->Modified);
  EXPECT_TRUE(status->line.LastBegin().empty());
}

TEST_F(ReplaceAllTest, ATextInTwoWindowsIsReplacedOnce) {
  OpenCats();
  Open("y.txt");  // a twin of y
  x->owner->Select();
  SearchSettings().FindOptions = 0;
  ReplaceAll("cats");  // the new text holds the old one
  Run();
  EXPECT_EQ(Lines(y), (std::vector<std::string>{"cats y", "cats"}));
  EXPECT_EQ(Lines(x), (std::vector<std::string>{"cats x", "cats"}));
}

}  // namespace
}  // namespace quill::testing

namespace quill::testing {
namespace {

TEST_F(ReplaceAllTest, SearchAgainRepeatsTheReplaceInTheActiveWindow) {
  OpenCats();
  SearchSettings().FindOptions = 0;
  app.Checkpoint([] { ReplaceInAllFiles(); });
  app.Key(kbTab);
  Type("dog");
  app.Key(kbEnter);  // O.K.: one occurrence in each text
  app.Checkpoint([&] {
    EXPECT_EQ(Lines(x), (std::vector<std::string>{"dog x", "cat"}));
    EXPECT_EQ(Lines(z), (std::vector<std::string>{"dog z", "cat"}));
  });
  app.Key(kbCtrlL);  // x is active again: its next one
  Run();
  EXPECT_EQ(Lines(x), (std::vector<std::string>{"dog x", "dog"}));
  EXPECT_EQ(Lines(y), (std::vector<std::string>{"dog y", "cat"}));
}

}  // namespace
}  // namespace quill::testing
