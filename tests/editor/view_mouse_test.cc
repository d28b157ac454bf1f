// The mouse in the text view, and the commands it hands to the block commands.
#include <gtest/gtest.h>

#include <vector>

#include "common/commands.h"
#include "view_test_fixture.h"

namespace quill::testing {
namespace {

// The command together with the cursor position at the moment it arrived, which may differ from
// the position once the mouse event is done.
struct TSeen {
  uint16_t command;
  int line, col;
};
// Kept outside the fixture because the handler is registered as a plain function and has no access
// to the test object.
std::vector<TSeen> seen;

// Stands in for the block commands: records what the mouse asked for.
bool RecordBlockCommands(TTextView& v, const TViewCommand& c) {
  // False leaves the command to the other handlers; true below ends it here, so no real block is
  // marked, moved or copied.
  if (c.command != cmMarkLine && c.command != cmMarkWord && c.command != cmMoveToCursor &&
      c.command != cmCopyToCursor)
    return false;
  seen.push_back({c.command, v.CurLine, v.CurCol});
  return true;
}

class ViewMouseTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    // The list outlives each test, so entries of the previous one have to go.
    seen.clear();
    // First in line, or the real block commands could take the command before it is recorded.
    RegisterViewCommandHandlerFirst(&RecordBlockCommands);
  }
  void TearDown() override {
    // The registration is not tied to the fixture. If it stayed, later tests that need the real
    // block commands would find them replaced.
    UnregisterViewCommandHandler(&RecordBlockCommands);
    ViewTest::TearDown();
  }
  void Mouse(TMouseAction a, int x, int y, uint8_t button = mbLeftButton, uint16_t shift = 0,
             bool dbl = false) {
    app.display.PushMouse(a, x, y, button, shift, dbl);
  }
};

TEST_F(ViewMouseTest, ClickPlacesTheCursor) {
  WriteFile("a.txt", "kurz\r\neine lange Zeile\r\nx");
  TTextView* v = Open("a.txt")->View;
  app.Click(10, 3);  // screen column 10 of row 3: line 2, column 10
  Run();
  EXPECT_EQ(v->CurLine, 2);
  EXPECT_EQ(v->CurCol, 10);
  EXPECT_EQ(app.Screen().cursorX, 10);
  EXPECT_EQ(app.Screen().cursorY, 3);
  // Beyond the text: the last line, column 1.
  app.Click(20, 15);
  Run();
  EXPECT_EQ(v->CurLine, 3);
  EXPECT_EQ(v->CurCol, 1);
  // With "Cursor immer im Text" the column stops after the line's end.
  Options().Editor.CursorInText = true;
  app.Click(30, 2);
  Run();
  EXPECT_EQ(v->CurLine, 1);
  // "kurz" has 4 characters, so a click at column 30 ends at 5, just after the last one.
  EXPECT_EQ(v->CurCol, 5);
  EXPECT_FALSE(v->BlockShown);
}

TEST_F(ViewMouseTest, DragMarksABlock) {
  WriteFile("a.txt", "abcdefghij\r\nklmnopqrst\r\nuvwxyz");
  TTextView* v = Open("a.txt")->View;
  Mouse(TMouseAction::Press, 3, 2);
  Mouse(TMouseAction::Move, 5, 3, 0);
  Mouse(TMouseAction::Move, 6, 3, 0);
  Mouse(TMouseAction::Release, 6, 3);
  Run();
  EXPECT_TRUE(v->BlockShown);
  EXPECT_EQ(v->BlockBegin, (TTextPos{1, 3}));
  EXPECT_EQ(v->BlockEnd, (TTextPos{2, 6}));
  EXPECT_EQ(v->CurLine, 2);
  EXPECT_EQ(v->CurCol, 6);
  EXPECT_EQ(app.Attrs(1, 2, 3), "1E1E71");
  EXPECT_EQ(app.Attrs(1, 3, 6), "71717171711E");
  // A new click hides the block.
  app.Click(1, 4);
  Run();
  EXPECT_FALSE(v->BlockShown);
  // Dragging backwards from beyond a line's end anchors after its last character.
  Mouse(TMouseAction::Press, 40, 2);
  Mouse(TMouseAction::Move, 8, 2, 0);
  Mouse(TMouseAction::Release, 8, 2);
  Run();
  EXPECT_EQ(v->BlockBegin, (TTextPos{1, 8}));
  // The line has 10 characters, so the press at column 40 anchors at 11. The drag to column 8 lies
  // before the anchor, so 8 becomes the begin.
  EXPECT_EQ(v->BlockEnd, (TTextPos{1, 11}));
}

TEST_F(ViewMouseTest, DoubleClickMarksTheLineAndMovesDown) {
  WriteFile("a.txt", "eins\r\nzwei\r\ndrei");
  TTextView* v = Open("a.txt")->View;
  Mouse(TMouseAction::Press, 3, 3, mbLeftButton, 0, true);
  Mouse(TMouseAction::Release, 3, 3);
  Run();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].command, cmMarkLine);
  EXPECT_EQ(seen[0].line, 2);
  EXPECT_EQ(seen[0].col, 1);
  EXPECT_EQ(v->CurLine, 3);
  EXPECT_EQ(v->CurCol, 1);
}

TEST_F(ViewMouseTest, MiddleAndRightButtons) {
  WriteFile("a.txt", "ein Wort hier\r\nzwei");
  Open("a.txt");
  app.Click(6, 2, mbMiddleButton);
  app.Click(3, 3, mbRightButton);
  Mouse(TMouseAction::Press, 2, 3, mbRightButton, kbCtrlShift);
  Mouse(TMouseAction::Release, 2, 3, mbRightButton, kbCtrlShift);
  Run();
  // ASSERT rather than EXPECT, because the lines below index three entries.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].command, cmMarkWord);
  EXPECT_EQ(seen[0].col, 6);
  EXPECT_EQ(seen[1].command, cmMoveToCursor);
  EXPECT_EQ(seen[1].line, 2);
  EXPECT_EQ(seen[1].col, 3);
  // The right button asks for a move, and with Ctrl held for a copy. In both cases the cursor is
  // placed at the click first, so it names the target.
  EXPECT_EQ(seen[2].command, cmCopyToCursor);
  EXPECT_EQ(seen[2].col, 2);
}

}  // namespace
}  // namespace quill::testing

namespace quill::testing {
namespace {

TEST_F(ViewTest, DoubleClickShowsTheMarkedLine) {
  WriteFile("a.txt", "eins\r\nzwei\r\ndrei");
  TTextView* v = Open("a.txt")->View;
  app.display.PushMouse(TMouseAction::Press, 3, 3, mbLeftButton, 0, true);
  app.display.PushMouse(TMouseAction::Release, 3, 3, mbLeftButton);
  Run();
  EXPECT_TRUE(v->BlockShown);
  EXPECT_EQ(app.Attrs(1, 3, 4), "71717171");  // "zwei" marked
  EXPECT_EQ(app.Attrs(1, 2, 4), "1E1E1E1E");
  EXPECT_EQ(v->CurLine, 3);
  EXPECT_EQ(v->CurCol, 1);
}

}  // namespace
}  // namespace quill::testing
