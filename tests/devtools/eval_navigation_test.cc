// Error navigation through the real event loop: windows activated or opened, the cursor on
// line and column, the message row and when it ends, positions that follow edits, the result
// window, and the end of an evaluation.
#include <gtest/gtest.h>

#include "common/commands.h"
#include "devtools/error_navigation.h"
#include "devtools/eval_commands.h"
#include "devtools/eval_presets.h"
#include "editor/result_window.h"
#include "tests/editor/view_test_fixture.h"
#include "textui/static_text.h"

namespace quill::testing {
namespace {

class EvalNavigation : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    InstallErrorNavigation();
    ErrorNavigator().Clear();
    TTextView::HideMessageRow();
  }
  void TearDown() override {
    ErrorNavigator().Clear();
    TTextView::HideMessageRow();
    ViewTest::TearDown();
  }
  void SetErrors(const std::vector<TErrorInfo>& errors, uint16_t current = 0) {
    TErrorList list;
    for (const TErrorInfo& e : errors) list.Insert(e);
    ErrorNavigator().Replace(std::move(list), current);
  }
  TTextView* FrontView() {
    auto* w = dynamic_cast<TTextWindow*>(TProgram::deskTop->current);
    return w ? w->View : nullptr;
  }
  std::string ScreenText() {
    std::string s;
    for (int y = 0; y < 25; ++y) s += app.Row(y) + "\n";
    return s;
  }
};

TEST_F(EvalNavigation, RowTexts) {
  EXPECT_EQ(ErrorRowText({3, "", "Bezeichner unbekannt", 1, 1}), " Fehler 3: Bezeichner unbekannt");
  EXPECT_EQ(ErrorRowText({3, "", "", 1, 1}), " Fehler 3");
  EXPECT_EQ(ErrorRowText({0, "", "Typen passen nicht", 1, 1}), " Fehler : Typen passen nicht");
  EXPECT_EQ(ErrorRowText({0, "", "", 1, 1}), " Fehler");
}

TEST_F(EvalNavigation, StepsThroughErrorsInOpenAndClosedFiles) {
  const std::string a = WriteFile("a.c", Numbered(40));
  const std::string b = WriteFile("b.c", Numbered(10));
  Open("a.c");
  SetErrors({{0, a, "erster", 5, 3}, {7, b, "zweiter", 2, 4}, {0, a, "dritter", 30, 1}});
  ShowErrorCommand(cmShowError);
  Run();
  TTextView* va = FrontView();
  ASSERT_NE(va, nullptr);
  EXPECT_EQ(va->FileName(), a);
  EXPECT_EQ(va->CurLine, 5);
  EXPECT_EQ(va->CurCol, 3);
  EXPECT_TRUE(va->MessageRowHere());
  // The message row in the top row of the view, colour 3 across the whole width.
  EXPECT_EQ(app.Text(1, 2, 16), " Fehler : erster");
  EXPECT_EQ(app.Attr(1, 2), app.Attr(70, 2));
  EXPECT_NE(app.Attr(1, 2), app.Attr(1, 3));
  EXPECT_EQ(app.Text(1, 3, 8), "Zeile 1 ");
  EXPECT_FALSE(ErrorNavigator().CanPrev());
  EXPECT_TRUE(ErrorNavigator().CanNext());

  // Next: b.c had no window; it is opened and brought to the front.
  ShowErrorCommand(cmNextError);
  Run();
  TTextView* vb = FrontView();
  ASSERT_NE(vb, nullptr);
  EXPECT_EQ(vb->FileName(), b);
  EXPECT_EQ(vb->CurLine, 2);
  EXPECT_EQ(vb->CurCol, 4);
  EXPECT_NE(ScreenText().find(" Fehler 7: zweiter"), std::string::npos);
  EXPECT_FALSE(va->MessageRowHere());

  ShowErrorCommand(cmNextError);
  Run();
  EXPECT_EQ(FrontView(), va);
  EXPECT_EQ(va->CurLine, 30);
  EXPECT_FALSE(ErrorNavigator().CanNext());
  ShowErrorCommand(cmNextError);  // at the end: nothing
  EXPECT_EQ(ErrorNavigator().Current(), 2);

  ShowErrorCommand(cmPrevError);
  Run();
  EXPECT_EQ(FrontView(), vb);
  ShowErrorCommand(cmPrevError);
  Run();
  EXPECT_EQ(FrontView(), va);
  EXPECT_EQ(va->CurLine, 5);
}

TEST_F(EvalNavigation, KeysOfTheTextViewReachTheNavigation) {
  const std::string a = WriteFile("a.c", Numbered(40));
  TTextWindow* w = Open("a.c");
  SetErrors({{0, a, "eins", 4, 1}, {0, a, "zwei", 9, 2}}, 1);
  Keys({kbCtrlQ, 'W'});  // Ctrl-Q W shows the current error again
  Run();
  EXPECT_EQ(w->View->CurLine, 9);
  EXPECT_EQ(w->View->CurCol, 2);
  EXPECT_NE(ScreenText().find(" Fehler : zwei"), std::string::npos);
}

TEST_F(EvalNavigation, TheLineAboveStaysVisibleAndLine1PutsTheRowAtTheBottom) {
  const std::string a = WriteFile("a.c", Numbered(60));
  TTextWindow* w = Open("a.c");
  TTextView* v = w->View;
  v->CurLine = 50;
  v->TopLine = 40;
  SetErrors({{0, a, "oben", 10, 1}, {0, a, "erste Zeile", 1, 1}});
  ShowErrorCommand(cmShowError);
  Run();
  EXPECT_EQ(v->CurLine, 10);
  EXPECT_EQ(v->TopLine, 9);
  EXPECT_EQ(app.Text(1, 3, 9), "Zeile 9  ");
  EXPECT_EQ(app.Screen().cursorY, 4);
  ShowErrorCommand(cmNextError);
  Run();
  EXPECT_EQ(v->CurLine, 1);
  EXPECT_EQ(v->TopLine, 1);
  EXPECT_EQ(v->MessageRowY(), v->size.y - 1);
  EXPECT_EQ(app.Text(1, 2, 8), "Zeile 1 ");
  EXPECT_EQ(app.Text(1, 22, 20), " Fehler : erste Zeil");
}

TEST_F(EvalNavigation, TheRowEndsWithAKeyAClickActivationOrClosing) {
  const std::string a = WriteFile("a.c", Numbered(40));
  const std::string b = WriteFile("b.c", Numbered(40));
  TTextWindow* wa = Open("a.c", TRect(0, 0, 80, 11));
  TTextWindow* wb = Open("b.c", TRect(0, 11, 80, 22));
  SetErrors({{0, a, "x", 5, 1}});
  struct {
    const char* what;
    std::function<void()> act;
  } enders[] = {
      {"key", [&] { Keys({kbRight}); }},
      {"click", [&] { app.Click(10, 5); }},
      {"another text view becomes active", [&] { Keys({kbF6}); }},
  };
  for (auto& e : enders) {
    wa->Select();
    ShowErrorCommand(cmShowError);
    Run();
    ASSERT_TRUE(TTextView::MessageRowShown()) << e.what;
    e.act();
    Run();
    EXPECT_FALSE(TTextView::MessageRowShown()) << e.what;
  }
  // A key in a view of another file ends it too.
  wa->Select();
  ShowErrorCommand(cmShowError);
  Run();
  wb->Select();
  TTextView::ShowMessageRow(a, " Fehler");
  Keys({kbRight});
  Run();
  EXPECT_FALSE(TTextView::MessageRowShown());
  // Closing the window of the file.
  wa->Select();
  ShowErrorCommand(cmShowError);
  Run();
  ASSERT_TRUE(TTextView::MessageRowShown());
  wa->Close();
  EXPECT_FALSE(TTextView::MessageRowShown());
}

TEST_F(EvalNavigation, TwinWindowsShowTheRowToo) {
  const std::string a = WriteFile("a.c", Numbered(40));
  TTextWindow* w1 = Open("a.c", TRect(0, 0, 80, 11));
  TTextWindow* w2 = Open("a.c", TRect(0, 11, 80, 22));
  SetErrors({{0, a, "beide", 5, 1}});
  ShowErrorCommand(cmShowError);
  Run();
  EXPECT_TRUE(w1->View->MessageRowHere());
  EXPECT_TRUE(w2->View->MessageRowHere());
  // The twin's cursor is on line 1: its row is its bottom row.
  EXPECT_EQ(app.Text(1, 2, 8), "Zeile 1 ");
  EXPECT_EQ(app.Text(1, 10, 15), " Fehler : beide");
  EXPECT_EQ(app.Text(1, 13, 15), " Fehler : beide");
}

TEST_F(EvalNavigation, PositionsFollowLaterEdits) {
  const std::string a = WriteFile("a.c", Numbered(40));
  TTextWindow* w = Open("a.c");
  SetErrors({{0, a, "drei", 3, 5}, {0, a, "zehn", 10, 2}, {0, a, "zehn b", 10, 7}});
  // Two new lines above the first error, then a word typed in front of the third.
  Keys({kbCtrlPgUp, kbEnter, kbEnter});
  Run();
  EXPECT_EQ(ErrorNavigator().List().At(0).Line, 5);
  EXPECT_EQ(ErrorNavigator().List().At(1).Line, 12);
  w->View->CurLine = 12;
  w->View->CurCol = 3;
  Type("abc");
  Run();
  // Typing moves the columns right of the cursor on that line.
  EXPECT_EQ(ErrorNavigator().List().At(1).Column, 2);
  EXPECT_EQ(ErrorNavigator().List().At(2).Column, 10);
  ShowErrorCommand(cmShowError);
  Run();
  EXPECT_EQ(w->View->CurLine, 5);
  EXPECT_EQ(w->View->CurCol, 5);
  // Deleting the line with an error keeps the error at the change.
  w->View->CurLine = 5;
  Keys({kbCtrlY});
  Run();
  EXPECT_EQ(ErrorNavigator().List().At(0).Line, 5);
  EXPECT_EQ(ErrorNavigator().List().At(1).Line, 11);
}

TEST_F(EvalNavigation, ANameThatIsNoFileSaysWhereTheErrorIs) {
  WriteFile("a.c", Numbered(5));
  Open("a.c");
  SetErrors({{0, dir + "/cc1", "error", 7, 0}});
  std::string box;
  app.Checkpoint([&] { box = ScreenText(); });
  app.Key(kbEnter);
  ShowErrorCommand(cmShowError);
  EXPECT_NE(box.find("Fehlerposition:"), std::string::npos) << box;
  EXPECT_NE(box.find(dir + "/cc1(7)"), std::string::npos) << box;
  EXPECT_EQ(FindTextWindowOf(dir + "/cc1"), nullptr);
}

TEST_F(EvalNavigation, EvaluationShowsTheFirstErrorAndCounts) {
  const std::string a = WriteFile("main.c", Numbered(10));
  Open("main.c");
  const TEvaluationSettings& gcc = EvalPresets()[0].settings;
  const std::vector<std::string> out = {"main.c:3:11: error: 'y' undeclared",
                                        "main.c:4:2: error: expected ';'"};
  EXPECT_EQ(EvaluateProgramOutput(gcc, out, 1, false), TEvalOutcome::Errors);
  Run();
  EXPECT_EQ(ErrorNavigator().List().Count(), 2);
  EXPECT_EQ(FrontView()->CurLine, 3);
  EXPECT_EQ(FrontView()->CurCol, 11);
  EXPECT_NE(ScreenText().find(" Fehler : error: 'y' undeclared"), std::string::npos);
  // Exit code 0: error-free, the list emptied.
  EXPECT_EQ(EvaluateProgramOutput(gcc, out, 0, false), TEvalOutcome::NoError);
  EXPECT_FALSE(ErrorNavigator().CanShow());
}

// An error box in the middle of an evaluation keeps the errors found before it, and they are
// shown: the last of them is the current one.
class EvalNavigationStopped : public EvalNavigation {
 protected:
  void Check(const std::vector<std::string>& out, const char* further, const char* box, int kept,
             int line) {
    WriteFile("main.c", Numbered(10));
    Open("main.c");
    TEvaluationSettings s = EvalPresets()[0].settings;
    if (further) s.FurtherErrorId = further;
    std::string screen;
    app.Checkpoint([&] { screen = ScreenText(); });
    app.Key(kbEnter);
    EXPECT_EQ(EvaluateProgramOutput(s, out, 1, false), TEvalOutcome::Stopped);
    Run();
    EXPECT_NE(screen.find(box), std::string::npos) << screen;
    EXPECT_EQ(ErrorNavigator().List().Count(), kept);
    EXPECT_EQ(ErrorNavigator().Current(), kept - 1);
    ASSERT_NE(FrontView(), nullptr);
    EXPECT_EQ(FrontView()->CurLine, line);
    EXPECT_TRUE(TTextView::MessageRowShown());
  }
};

TEST_F(EvalNavigationStopped, AnItemThatIsNotFound) {
  // The second error has no line number.
  Check({"main.c:3:11: error: eins", "main.c:x:2: error: zwei"}, nullptr, "Fehler beim Suchen der",
        1, 3);
}

TEST_F(EvalNavigationStopped, AFurtherErrorPathThatLoops) {
  // After two errors the further-error path loops for ever.
  Check({"main.c:3:11: error: eins", "main.c:5:2: error: zwei", "x"}, "D A M1 I'x'1 =m",
        "Suchweg nach 100000", 2, 5);
}

TEST_F(EvalNavigation, ErrorPositionsInTheResultWindow) {
  WriteFile("main.c", Numbered(10));
  const TEvaluationSettings& gcc = EvalPresets()[0].settings;
  const std::vector<std::string> out = {"main.c:3:11: error: 'y' undeclared",
                                        "main.c:4:2: error: expected ';'"};
  EXPECT_EQ(EvaluateProgramOutput(gcc, out, 1, true), TEvalOutcome::Errors);
  Run();
  auto* rw = dynamic_cast<TSearchResultWindow*>(TProgram::deskTop->current);
  ASSERT_NE(rw, nullptr);
  ASSERT_EQ(rw->Viewer->List()->Count(), 2);
  const std::string screen = ScreenText();
  EXPECT_NE(screen.find("Textstellen"), std::string::npos);
  EXPECT_NE(screen.find("main.c(3,11): error: 'y' undeclared"), std::string::npos) << screen;
  EXPECT_NE(screen.find("main.c(4,2): error: expected ';'"), std::string::npos);
  // Space on the second entry opens the file at its line and column.
  Keys({kbDown, kbSpace});
  Run();
  ASSERT_NE(FrontView(), nullptr);
  EXPECT_EQ(FrontView()->CurLine, 4);
  EXPECT_EQ(FrontView()->CurCol, 2);
}

}  // namespace
}  // namespace quill::testing
