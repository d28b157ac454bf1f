// The text view on the screen: rows, colours, scrolling and the cursor, driven through the
// real event loop.
#include <gtest/gtest.h>

#include "common/commands.h"
#include "view_test_fixture.h"

namespace quill::testing {
namespace {

// Attributes of the colour application palette.
constexpr uint8_t kNormal = 0x1E, kMarked = 0x71, kError = 0x2F, kSpecial = 0x1B,
                  kSpecialMarked = 0x79;

// The default of 78 is the inside width of an 80-column window with its frame. A longer string is
// cut to n.
std::string Pad(std::string s, size_t n = 78) {
  s.resize(n, ' ');
  return s;
}

// Screen positions count from 0. The window's frame takes column 0 and row 1, so text column c is
// at screen column c, and line n is at row n + 1 while the view is not scrolled.
TEST_F(ViewTest, ShowsTextTitleAndIndicator) {
  WriteFile("demo.txt", "Hallo Welt\r\nzweite Zeile\r\n");
  TTextWindow* w = Open("demo.txt");
  Run();
  EXPECT_EQ(w->ShortTitle, "demo.txt");
  EXPECT_NE(app.Row(1).find(" demo.txt "), std::string::npos);
  EXPECT_EQ(app.Text(1, 2, 78), Pad("Hallo Welt"));
  EXPECT_EQ(app.Text(1, 3, 78), Pad("zweite Zeile"));
  EXPECT_EQ(app.Text(1, 4, 78), Pad(""));
  EXPECT_EQ(app.Text(1, 23, 13), "\xCD\xCD\xCD\xCD\xCD 1:1 \xCD\xCD\xCD");
  EXPECT_EQ(app.Attr(1, 2), kNormal);
  EXPECT_EQ(app.Screen().cursorX, 1);
  EXPECT_EQ(app.Screen().cursorY, 2);
  EXPECT_EQ(app.Screen().cursorShape, TCursorShape::Underline);
}

TEST_F(ViewTest, EndOfFileRowOnlyWithTheOptionAndBelowTheLastLine) {
  WriteFile("a.txt", "eins\r\nzwei");
  Open("a.txt");
  Run();
  EXPECT_EQ(app.Text(1, 4, 78), Pad(""));
  Options().Editor.MarkEof = true;
  // The option is set directly, without a command, so the repaint has to be asked for.
  app.app.RedrawAll();
  Run();
  EXPECT_EQ(app.Text(1, 3, 78), Pad("zwei"));
  EXPECT_EQ(app.Text(1, 4, 78), Pad("********  Dateiende  ********"));
  EXPECT_EQ(app.Attr(1, 4), kSpecial);
  EXPECT_EQ(app.Attr(1, 3), kNormal);
  EXPECT_EQ(app.Text(1, 5, 78), Pad(""));
}

TEST_F(ViewTest, LineEndAndPageEndColours) {
  WriteFile("a.txt", Numbered(60));
  Options().Editor.LineEndColour = true;
  Options().Editor.PageEndColour = true;
  Options().Printer.LinesPerPage = 10;
  Options().Printer.HeaderFooterItems = 0x02;  // a header: 8 text lines per page
  Open("a.txt");
  Run();
  // "Zeile 1" ends at column 7: the cell after it is marked.
  EXPECT_EQ(app.Attr(7, 2), kNormal);
  EXPECT_EQ(app.Attr(8, 2), kSpecial);
  EXPECT_EQ(app.Attr(9, 2), kNormal);
  // Line 8 is the last of a printed page.
  EXPECT_EQ(app.Attr(1, 9), kSpecial);
  EXPECT_EQ(app.Attr(1, 8), kNormal);
  EXPECT_EQ(app.Attr(1, 17), kSpecial);  // line 16
}

// The fields are set directly, so each step sets rmAll and calls UpdateView before the screen is
// compared.
TEST_F(ViewTest, BlockFoundHitAndErrorLineColours) {
  WriteFile("a.txt", "abcdefgh\r\nijklmnop\r\nqrstuvwx\r\nyz");
  TTextWindow* w = Open("a.txt");
  TTextView* v = w->View;
  v->BlockBegin = {1, 3};
  v->BlockEnd = {3, 2};
  v->BlockShown = true;
  v->RedrawMode = rmAll;
  v->UpdateView();
  Run();
  // Attrs gives two hex digits per cell: two normal cells, then the block from column 3 on.
  EXPECT_EQ(app.Attrs(1, 2, 4), "1E1E7171");
  EXPECT_EQ(app.Attr(78, 2), kMarked);  // line-oriented: to the end of the row
  EXPECT_EQ(app.Attr(1, 3), kMarked);
  EXPECT_EQ(app.Attrs(1, 4, 3), "711E1E");
  // Column blocks: the rectangle only.
  SetBlockMode(TBlockMode::Columns);
  v->RedrawMode = rmAll;
  v->UpdateView();
  Run();
  EXPECT_EQ(app.Attrs(1, 3, 3), "1E1E1E");
  EXPECT_EQ(app.Attr(78, 2), kNormal);
  // The mode is set through a free function and not on this view, so it is put back before the
  // next checks.
  SetBlockMode(TBlockMode::Lines);
  // A find hit on a line replaces the block there.
  v->Found = {2, 4, 6, true};
  v->ErrorLine = 4;
  v->ErrorLineShown = true;
  v->RedrawMode = rmAll;
  v->UpdateView();
  Run();
  EXPECT_EQ(app.Attrs(1, 3, 6), "1E1E1E71711E");
  EXPECT_EQ(app.Attr(1, 5), kError);
  EXPECT_EQ(app.Attr(60, 5), kError);
  (void)kSpecialMarked;
}

TEST_F(ViewTest, NulCharactersShowAsBlanks) {
  // The explicit length is needed, as a string built from the literal alone would stop at the NUL.
  WriteFile("a.txt", std::string("a\0b", 3));
  Open("a.txt");
  Run();
  EXPECT_EQ(app.Text(1, 2, 4), "a b ");
}

// One key, or a prefix with its second key, pressed at a start position. The start assumes TopLine
// and LeftCol of 1.
struct KeyCase {
  const char* name;
  TKeyCode key;
  TKeyCode second;  // the key after a prefix, 0 for none
  int startLine, startCol;
  bool cursorInText;
  int wantLine, wantCol;
};

TEST_F(ViewTest, CursorKeysInBothSettings) {
  WriteFile("a.txt", "Erste Zeile hier\r\nkurz\r\n\r\n    eingerueckt text\r\n" + Numbered(60));
  TTextWindow* w = Open("a.txt");
  TTextView* v = w->View;
  // The view has 21 rows, so a page moves 20 lines: PgDn goes from 1 to 21 and PgUp from 30 to 10.
  // The second key of a prefix is accepted as a small letter, a capital or a control key.
  const KeyCase cases[] = {
      {"Left", kbLeft, 0, 1, 5, false, 1, 4},
      {"Ctrl-S", kbCtrlS, 0, 1, 5, false, 1, 4},
      {"Left at col 1 free", kbLeft, 0, 2, 1, false, 2, 1},
      {"Left at col 1 in text", kbLeft, 0, 2, 1, true, 1, 17},
      {"Right", kbRight, 0, 2, 5, false, 2, 6},
      {"Ctrl-D in text wraps", kbCtrlD, 0, 2, 5, true, 3, 1},
      {"Ctrl-A", kbCtrlA, 0, 1, 13, false, 1, 7},
      {"Ctrl-Left", kbCtrlLeft, 0, 1, 7, false, 1, 1},
      {"Ctrl-F", kbCtrlF, 0, 1, 1, false, 1, 7},
      {"Ctrl-Right past end", kbCtrlRight, 0, 1, 13, false, 2, 1},
      {"Home", kbHome, 0, 4, 9, false, 4, 1},
      {"Ctrl-Q S", kbCtrlQ, 's', 4, 9, false, 4, 1},
      {"End", kbEnd, 0, 4, 1, false, 4, 21},
      {"Up free", kbUp, 0, 4, 20, false, 3, 20},
      {"Up in text", kbUp, 0, 4, 20, true, 3, 1},
      {"Ctrl-E", kbCtrlE, 0, 2, 3, false, 1, 3},
      {"Down", kbDown, 0, 1, 17, false, 2, 17},
      {"Ctrl-X in text", kbCtrlX, 0, 1, 17, true, 2, 5},
      {"Ctrl-PgUp", kbCtrlPgUp, 0, 30, 4, false, 1, 1},
      {"Ctrl-PgDn", kbCtrlPgDn, 0, 3, 4, false, 64, 1},
      {"Ctrl-Home", kbCtrlHome, 0, 10, 4, false, 1, 4},
      {"Ctrl-End", kbCtrlEnd, 0, 3, 4, false, 21, 4},
      {"Ctrl-End in text", kbCtrlEnd, 0, 4, 19, true, 21, 9},
      {"PgDn free", kbPgDn, 0, 1, 10, false, 21, 10},
      {"PgDn in text", kbPgDn, 0, 1, 10, true, 21, 9},
      {"PgUp free", kbPgUp, 0, 30, 10, false, 10, 10},
      {"Ctrl-R in text", kbCtrlR, 0, 30, 10, true, 10, 8},
      {"Ctrl-W free", kbCtrlW, 0, 10, 10, false, 9, 10},
      {"Ctrl-W in text", kbCtrlW, 0, 10, 10, true, 9, 8},
      {"Ctrl-Z free", kbCtrlZ, 0, 10, 10, false, 11, 10},
      {"Ctrl-Z in text", kbCtrlZ, 0, 10, 10, true, 11, 8},
      {"Ctrl-Home in text", kbCtrlHome, 0, 10, 10, true, 1, 10},
      {"Ctrl-Q E", kbCtrlQ, 'e', 10, 3, false, 1, 3},
      {"Ctrl-Q X in text", kbCtrlQ, kbCtrlX, 2, 3, true, 21, 3},
      {"Ctrl-Q R", kbCtrlQ, 'R', 40, 3, false, 1, 1},
      {"Ctrl-Q C", kbCtrlQ, 'c', 4, 3, true, 64, 1},
      {"Ctrl-Q D", kbCtrlQ, 'd', 4, 3, false, 4, 21},
      {"Ctrl-Q D in text", kbCtrlQ, kbCtrlD, 2, 1, true, 2, 5},
      {"Ctrl-D free beyond end", kbCtrlD, 0, 2, 30, false, 2, 31},
      {"Ctrl-A from line start", kbCtrlA, 0, 2, 1, true, 1, 17},
      {"Ctrl-F at text end", kbCtrlF, 0, 64, 9, false, 64, 9},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Options().Editor.CursorInText = c.cursorInText;
    TPickEntry e;
    e.CurLine = static_cast<uint16_t>(c.startLine);
    e.CurCol = static_cast<uint16_t>(c.startCol);
    e.TopLine = 1;
    e.LeftCol = 1;
    v->SetPosition(e);
    // Vertical moves aim for the desired column; setting it here keeps a wish from an earlier case
    // out of this one.
    v->DesiredCol = c.startCol;
    app.Key(c.key);
    if (c.second != 0) app.Key(c.second);
    Run();
    EXPECT_EQ(v->CurLine, c.wantLine);
    EXPECT_EQ(v->CurCol, c.wantCol);
    // Screen column 1 shows LeftCol and screen row 2 shows TopLine, so this holds however far the
    // key scrolled the view.
    EXPECT_EQ(app.Screen().cursorX, c.wantCol - v->LeftCol + 1);
    EXPECT_EQ(app.Screen().cursorY, c.wantLine - v->TopLine + 2);
  }
}

TEST_F(ViewTest, PagingAtTheEndsOfTheText) {
  WriteFile("a.txt", Numbered(50));
  TTextWindow* w = Open("a.txt");
  TTextView* v = w->View;  // 21 rows
  Keys({kbPgDn});
  Run();
  EXPECT_EQ(v->TopLine, 21);
  EXPECT_EQ(v->CurLine, 21);
  EXPECT_EQ(app.Text(1, 2, 9), "Zeile 21 ");
  Keys({kbPgDn, kbCtrlC});
  Run();
  EXPECT_EQ(v->CurLine, 50);
  EXPECT_EQ(v->TopLine, 41);
  EXPECT_EQ(app.Text(1, 11, 9), "Zeile 50 ");
  Keys({kbPgUp, kbCtrlR, kbPgUp});
  Run();
  EXPECT_EQ(v->CurLine, 1);
  EXPECT_EQ(v->TopLine, 1);
  EXPECT_EQ(app.Text(1, 2, 9), "Zeile 1  ");
  // A text shorter than the view: page down goes to its last line.
  WriteFile("b.txt", Numbered(5));
  TTextWindow* b = Open("b.txt");
  Keys({kbPgDn});
  Run();
  EXPECT_EQ(b->View->CurLine, 5);
  EXPECT_EQ(b->View->TopLine, 1);
}

TEST_F(ViewTest, HorizontalScrollingToColumn254) {
  WriteFile("a.txt", std::string(254, 'x') + "\r\n" + std::string(176, 'y') + "abc");
  TTextWindow* w = Open("a.txt");
  TTextView* v = w->View;
  Keys({kbEnd});
  Run();
  EXPECT_EQ(v->CurCol, 254);
  EXPECT_EQ(v->LeftCol, 254 - 78 + 1);
  EXPECT_EQ(app.Text(1, 2, 78), std::string(78, 'x'));
  EXPECT_EQ(app.Text(1, 3, 78), Pad("abc"));  // columns 177.. of line 2
  EXPECT_EQ(app.Screen().cursorX, 78);
  Keys({kbRight});
  Run();
  EXPECT_EQ(v->CurCol, 254);
  // The bar counts from 0 and LeftCol from 1, so 177 appears as 176.
  EXPECT_EQ(w->HScrollBar->value, v->LeftCol - 1);
  Keys({kbHome});
  Run();
  EXPECT_EQ(v->LeftCol, 1);
  EXPECT_EQ(w->HScrollBar->value, 0);
}

TEST_F(ViewTest, ShiftSelectionThroughKeys) {
  WriteFile("a.txt", "abcdefgh\r\nijklmnop");
  TTextWindow* w = Open("a.txt");
  TTextView* v = w->View;
  Keys({kbRight, kbRight});
  app.Key(kbRight, kbLeftShift);
  app.Key(kbRight, kbLeftShift);
  app.Key(kbDown, kbLeftShift);
  Run();
  EXPECT_TRUE(v->BlockShown);
  EXPECT_EQ(v->BlockBegin, (TTextPos{1, 3}));
  EXPECT_EQ(v->BlockEnd, (TTextPos{2, 5}));
  EXPECT_EQ(app.Attrs(1, 2, 4), "1E1E7171");
  EXPECT_EQ(app.Attrs(1, 3, 5), "717171711E");
  // A move without Shift ends the selection; the next Shift move starts anew.
  Keys({kbLeft});
  app.Key(kbLeft, kbRightShift);
  Run();
  EXPECT_EQ(v->BlockBegin, (TTextPos{2, 3}));
  // The plain Left went from column 5 to 4, so the new anchor is {2, 4} and the shifted Left sets
  // the begin to 3.
  EXPECT_EQ(v->BlockEnd, (TTextPos{2, 4}));
}

TEST_F(ViewTest, OneCharacterMoveRedrawsLittle) {
  WriteFile("a.txt", Numbered(100));
  TTextWindow* w = Open("a.txt");
  Run();
  // This has to be a copy, since the screen it is compared with changes in the next run.
  const TScreenBuffer before = app.Screen();
  Keys({kbRight});
  Run();
  int changed = 0;
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 80; ++x)
      if (!(before.At(x, y) == app.Screen().At(x, y))) ++changed;
  // The indicator takes 13 cells of the frame; more changed cells would mean that text was redrawn
  // as well.
  EXPECT_LE(changed, 13);  // the indicator at most
  EXPECT_EQ(w->View->CurCol, 2);
  // Scrolling one line keeps every other row as it was, one row higher.
  Keys({kbCtrlZ});
  Run();
  EXPECT_EQ(app.Text(1, 2, 9), "Zeile 2  ");
  EXPECT_EQ(app.Text(1, 22, 9), "Zeile 22 ");
}

}  // namespace
}  // namespace quill::testing

namespace quill::testing {
namespace {

TEST_F(ViewTest, ScrollBarsMoveTheText) {
  WriteFile("a.txt", Numbered(100));
  TTextWindow* w = Open("a.txt");
  Run();
  EXPECT_EQ(w->VScrollBar->maxVal, 99);
  EXPECT_EQ(w->VScrollBar->pgStep, 21);
  EXPECT_EQ(w->HScrollBar->maxVal, 254 - 78);
  app.Click(79, 22);  // the down arrow of the vertical bar
  Run();
  EXPECT_EQ(w->View->TopLine, 2);
  EXPECT_EQ(w->View->CurLine, 1);  // the cursor stays where it was
  EXPECT_EQ(app.Text(1, 2, 9), "Zeile 2  ");
  EXPECT_EQ(app.Text(1, 22, 9), "Zeile 22 ");
  w->HScrollBar->SetValue(4);
  Run();
  // Value 4 means column 5, so "Zeile 2" shows from its last letter e onwards.
  EXPECT_EQ(w->View->LeftCol, 5);
  EXPECT_EQ(app.Text(1, 2, 5), "e 2  ");
}

TEST_F(ViewTest, IndicatorShowsTheFlags) {
  WriteFile("a.txt", "x");
  TTextWindow* w = Open("a.txt");
  Run();
  EXPECT_EQ(app.Text(1, 23, 13), "\xCD\xCD\xCD\xCD\xCD 1:1 \xCD\xCD\xCD");
  w->View->Store->ReplaceLine(0, "y");
  SetBlockMode(TBlockMode::Columns);
  // The mode change itself does not reach the window; the broadcast lets it update its indicator.
  Message(TProgram::deskTop, evBroadcast, cmBlockModeChanged, nullptr);
  Run();
  EXPECT_EQ(app.Text(1, 23, 3), "\x0FS\xCD");
  SetBlockMode(TBlockMode::Lines);
}

TEST_F(ViewTest, AWindowPartlyOffTheScreenKeepsTheCursorVisible) {
  WriteFile("a.txt", std::string(100, 'x'));
  // The text starts at screen column 41 and the screen ends at 79, so 39 of the 78 text columns
  // can be seen. Scrolling by the window's width alone would leave the cursor off the screen.
  TTextWindow* w = Open("a.txt", TRect(40, 0, 120, 10));  // 40 columns stick out
  Keys({kbEnd});
  Run();
  const int cursorScreenX = w->View->CurCol - w->View->LeftCol + 41;
  EXPECT_LT(cursorScreenX, 80);
  EXPECT_EQ(app.Screen().cursorX, cursorScreenX);
}

}  // namespace
}  // namespace quill::testing

namespace quill::testing {
namespace {

TEST_F(ViewTest, ErrorMessageRowPushesTheTextDownUntilTheNextKey) {
  WriteFile("a.txt", Numbered(40));
  TTextWindow* w = Open("a.txt");
  TTextView* v = w->View;
  v->CurLine = 3;
  TTextView::ShowMessageRow(v->FileName(), "a.txt(3): Fehler: ; erwartet");
  Run();
  EXPECT_EQ(app.Text(1, 2, 28), "a.txt(3): Fehler: ; erwartet");
  EXPECT_EQ(app.Attr(1, 2), 0x4F);
  EXPECT_EQ(app.Attr(70, 2), 0x4F);
  EXPECT_EQ(app.Text(1, 3, 8), "Zeile 1 ");
  EXPECT_EQ(app.Screen().cursorY, 5);
  // The next key ends the row; the text moves back up.
  Keys({kbCtrlEnd});
  Run();
  EXPECT_FALSE(TTextView::MessageRowShown());
  EXPECT_EQ(v->CurLine, 21);
  EXPECT_EQ(app.Screen().cursorY, 22);
  EXPECT_EQ(app.Text(1, 2, 8), "Zeile 1 ");
}

}  // namespace
}  // namespace quill::testing
