// Position markers: the previous position, the global markers 1..9 within and across files.
#include <gtest/gtest.h>

#include "common/commands.h"
#include "view_test_fixture.h"

namespace quill::testing {
namespace {

void To(TTextView* v, int line, int col) {
  TPickEntry e;
  e.CurLine = static_cast<uint16_t>(line);
  e.CurCol = static_cast<uint16_t>(col);
  e.TopLine = 1;
  e.LeftCol = 1;
  v->SetPosition(e);
}

TEST_F(ViewTest, MarkerWithinAFile) {
  WriteFile("a.txt", Numbered(80));
  TTextView* v = Open("a.txt")->View;
  To(v, 50, 4);
  Keys({kbCtrlK, '3'});
  Keys({kbCtrlPgUp});
  Run();
  EXPECT_EQ(v->CurLine, 1);
  Keys({kbCtrlQ, '3'});
  Run();
  EXPECT_EQ(v->CurLine, 50);
  EXPECT_EQ(v->CurCol, 4);
  // The cursor has to be drawn on the marker's line wherever the jump scrolled the view to.
  EXPECT_EQ(app.Screen().cursorY - 2, 50 - v->TopLine);
  // Ctrl-O 3 takes only the column.
  To(v, 10, 1);
  Keys({kbCtrlO, '3'});
  Run();
  EXPECT_EQ(v->CurLine, 10);
  EXPECT_EQ(v->CurCol, 4);
  // An unset marker does nothing.
  Keys({kbCtrlQ, '7'});
  Run();
  EXPECT_EQ(v->CurLine, 10);
}

// Before a large jump the command leaves the cursor alone. Ctrl-PgDn stores the position, and
// Ctrl-Q P restores line, column and top line.
TEST_F(ViewTest, PreviousPosition) {
  WriteFile("a.txt", Numbered(80));
  TTextView* v = Open("a.txt")->View;
  To(v, 5, 3);
  Keys({kbCtrlQ, 'p'});  // nothing jumped yet
  Run();
  EXPECT_EQ(v->CurLine, 5);
  EXPECT_EQ(v->CurCol, 3);
  Keys({kbCtrlPgDn, kbCtrlQ, kbCtrlP});
  Run();
  EXPECT_EQ(v->CurLine, 5);
  EXPECT_EQ(v->CurCol, 3);
  EXPECT_EQ(v->TopLine, 1);
}

TEST_F(ViewTest, MarkerInAnotherFileBringsItsWindowToTheFront) {
  WriteFile("a.txt", Numbered(30, "a"));
  WriteFile("b.txt", Numbered(30, "b"));
  TTextWindow* a = Open("a.txt");
  To(a->View, 20, 2);
  Keys({kbCtrlK, '2'});
  Run();
  TTextWindow* b = Open("b.txt");
  Run();
  EXPECT_EQ(TProgram::deskTop->current, b);
  Keys({kbCtrlQ, '2'});
  Run();
  EXPECT_EQ(TProgram::deskTop->current, a);
  EXPECT_EQ(a->View->CurLine, 20);
  EXPECT_EQ(a->View->CurCol, 2);
  EXPECT_EQ(b->View->CurLine, 1);
  // Once its window is closed, the marker opens the file again.
  Message(a, evCommand, cmClose, nullptr);
  Run();
  Keys({kbCtrlQ, '2'});
  Run();
  auto* opened = dynamic_cast<TTextWindow*>(TProgram::deskTop->current);
  ASSERT_NE(opened, nullptr);
  EXPECT_NE(opened, b);
  EXPECT_EQ(opened->View->FileName(), dir + "/a.txt");
  EXPECT_EQ(opened->View->CurLine, 20);
}

TEST_F(ViewTest, MarkersFollowInsertedAndDeletedLines) {
  WriteFile("a.txt", Numbered(30));
  TTextWindow* w = Open("a.txt");
  To(w->View, 20, 2);
  Keys({kbCtrlK, '1'});
  Run();
  To(w->View, 1, 1);
  w->View->Store->InsertLine(0, "neu");
  w->View->Store->InsertLine(0, "neu");
  EXPECT_EQ(GlobalMarker(1).pos.line, 22);
  w->View->Store->DeleteLine(5);
  EXPECT_EQ(GlobalMarker(1).pos.line, 21);
  Keys({kbCtrlQ, '1'});
  Run();
  EXPECT_EQ(w->View->CurLine, 21);
  EXPECT_EQ(w->View->Line(21), "Zeile 20");
}

// A change starts at line L, column c, and moves what follows by ld lines and cd columns. A
// position inside deleted text falls back to c: column 4 with c = 2 and cd = -5 gives 2. When a
// deletion joins lines, the text before c is added: 9 - 6 + 3 = 6. For an insertion at column 6
// whose last line has 4 characters, column 8 becomes 4 + 2 + 1 = 7.
TEST(MarkerAdjustment, TableOfChanges) {
  struct Case {
    const char* name;
    int line, col;     // position before
    int L, c, ld, cd;  // the change (1-based line)
    int wantLine, wantCol;
  } const cases[] = {
      {"insert line before", 5, 3, 5, 1, 1, 7, 6, 3},
      {"insert line after", 5, 3, 6, 1, 1, 7, 5, 3},
      {"delete line before", 5, 3, 2, 1, -1, -4, 4, 3},
      {"delete own line", 5, 3, 5, 1, -1, -4, 5, 1},
      {"delete chars left", 5, 10, 5, 2, 0, -3, 5, 7},
      {"delete chars around", 5, 4, 5, 2, 0, -5, 5, 2},
      {"delete chars right", 5, 1, 5, 2, 0, -3, 5, 1},
      {"block delete over lines", 7, 9, 5, 4, -2, -6, 5, 6},
      {"block delete containing", 6, 1, 5, 4, -2, -6, 5, 4},
      {"block insert mid-line", 5, 8, 5, 6, 2, 4, 7, 7},
      {"block insert after the position", 5, 3, 5, 6, 2, 4, 5, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // AdjustForTextChange changes both values in place, so it gets copies of the constant table
    // entry.
    int line = k.line, col = k.col;
    AdjustForTextChange(line, col, k.L, k.c, k.ld, k.cd);
    EXPECT_EQ(line, k.wantLine);
    EXPECT_EQ(col, k.wantCol);
  }
}

}  // namespace
}  // namespace quill::testing
