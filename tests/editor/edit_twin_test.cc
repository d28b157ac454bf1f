// Twin windows: an edit in one view moves the cursor, block and markers of the other view of
// the same text, and the twin window command opens such a view.
#include "edit_test_support.h"

namespace quill::testing {
namespace {

class EditTwinTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    one = OpenText({"abcdef", "xyz"}, "a.txt", TRect(0, 0, 40, 12));
    two = Open("a.txt", TRect(40, 0, 80, 12))->View;
    Place(two, {1, 5});
    two->BlockBegin = {1, 3};
    two->BlockEnd = {1, 6};
    two->BlockShown = true;
    SetGlobalMarker(1, *two, two->FileName());
    static_cast<TWindow*>(one->owner)->Select();
    Place(one, {1, 2});
  }
  void ExpectTwin(TTextPos cursor, TTextPos begin, TTextPos end) {
    EXPECT_EQ(two->CurLine, cursor.line);
    EXPECT_EQ(two->CurCol, cursor.col);
    EXPECT_EQ(two->BlockBegin, begin);
    EXPECT_EQ(two->BlockEnd, end);
    EXPECT_EQ(GlobalMarker(1).pos.line, cursor.line);
    EXPECT_EQ(GlobalMarker(1).pos.col, cursor.col);
  }
  TTextView* one = nullptr;
  TTextView* two = nullptr;
};

TEST_F(EditTwinTest, SharesTheStore) {
  EXPECT_EQ(one->Store, two->Store);
  EXPECT_EQ(one->Store->RefCount, 2);
}

TEST_F(EditTwinTest, TypingMovesTheTwin) {
  Script(one, "XY");
  Run();
  ExpectTwin({1, 7}, {1, 5}, {1, 8});
  EXPECT_EQ(app.Text(41, 2, 8), "aXYbcdef");
}

TEST_F(EditTwinTest, DeletingMovesTheTwinBack) {
  Script(one, "{Del}{Del}");
  Run();
  ExpectTwin({1, 3}, {1, 2}, {1, 4});
  EXPECT_EQ(app.Text(41, 2, 4), "adef");
}

TEST_F(EditTwinTest, SplitAndJoinCarryTheTwin) {
  Place(one, {1, 4});
  Script(one, "{Enter}");
  Run();
  EXPECT_EQ(Lines(one), (std::vector<std::string>{"abc", "def", "xyz"}));
  ExpectTwin({2, 2}, {1, 3}, {2, 3});
  Script(one, "{BS}");
  Run();
  EXPECT_EQ(Lines(one), (std::vector<std::string>{"abcdef", "xyz"}));
  ExpectTwin({1, 5}, {1, 3}, {1, 6});
}

TEST_F(EditTwinTest, LinesInsertedAboveMoveTheTwinDown) {
  Place(two, {2, 2});
  two->BlockBegin = {2, 1};
  two->BlockEnd = {2, 3};
  SetGlobalMarker(1, *two, two->FileName());
  Script(one, "{^N}{^N}");
  Run();
  ExpectTwin({4, 2}, {4, 1}, {4, 3});
  Script(one, "{Up}{^Y}");
  Run();
  ExpectTwin({3, 2}, {3, 1}, {3, 3});
}

// With column blocks the twin's block keeps its columns; only its lines follow the text.
TEST_F(EditTwinTest, ColumnBlocksOfTheTwinKeepTheirColumns) {
  SetBlockMode(TBlockMode::Columns);
  two->BlockBegin = {1, 3};
  two->BlockEnd = {2, 3};
  Script(one, "XY");
  Run();
  EXPECT_EQ(Lines(one), (std::vector<std::string>{"aXYbcdef", "xyz"}));
  EXPECT_EQ(two->CurCol, 7);
  EXPECT_EQ(two->BlockBegin, (TTextPos{1, 3}));
  EXPECT_EQ(two->BlockEnd, (TTextPos{2, 3}));
  Script(one, "{BS}{BS}{Del}");
  Run();
  EXPECT_EQ(Lines(one), (std::vector<std::string>{"acdef", "xyz"}));
  EXPECT_EQ(two->BlockBegin, (TTextPos{1, 3}));
  EXPECT_EQ(two->BlockEnd, (TTextPos{2, 3}));
  Place(one, {1, 4});
  Script(one, "{Enter}");
  Run();
  EXPECT_EQ(Lines(one), (std::vector<std::string>{"acd", "ef", "xyz"}));
  EXPECT_EQ(two->BlockBegin, (TTextPos{1, 3}));
  EXPECT_EQ(two->BlockEnd, (TTextPos{3, 3}));
  Script(one, "{BS}");
  Run();
  EXPECT_EQ(Lines(one), (std::vector<std::string>{"acdef", "xyz"}));
  EXPECT_EQ(two->BlockBegin, (TTextPos{1, 3}));
  EXPECT_EQ(two->BlockEnd, (TTextPos{2, 3}));
  Place(one, {1, 1});
  Script(one, "{^N}");
  Run();
  EXPECT_EQ(Lines(one), (std::vector<std::string>{"acdef", "", "xyz"}));
  EXPECT_EQ(two->BlockBegin, (TTextPos{1, 3}));
  EXPECT_EQ(two->BlockEnd, (TTextPos{3, 3}));
  Script(one, "{^Y}");
  Run();
  EXPECT_EQ(Lines(one), (std::vector<std::string>{"acdef", "xyz"}));
  EXPECT_EQ(two->BlockBegin, (TTextPos{1, 3}));
  EXPECT_EQ(two->BlockEnd, (TTextPos{2, 3}));
  Place(one, {1, 1});
  Script(one, "{Enter}");
  Run();
  EXPECT_EQ(Lines(one), (std::vector<std::string>{"", "acdef", "xyz"}));
  EXPECT_EQ(two->BlockBegin, (TTextPos{2, 3}));
  EXPECT_EQ(two->BlockEnd, (TTextPos{3, 3}));
  Script(one, "{BS}");
  Run();
  EXPECT_EQ(Lines(one), (std::vector<std::string>{"acdef", "xyz"}));
  EXPECT_EQ(two->BlockBegin, (TTextPos{1, 3}));
  EXPECT_EQ(two->BlockEnd, (TTextPos{2, 3}));
  EXPECT_TRUE(two->BlockShown);
}

// The line part of the adjustment for column blocks.
TEST(AdjustLineForTextChange, MovesOnlyLines) {
  struct TCase {
    int line, changeLine, changeCol, lineDelta, expected;
  };
  const TCase cases[] = {
      {5, 3, 4, 0, 5},   // within one line
      {2, 3, 1, 2, 2},   // before the change
      {3, 3, 1, 2, 5},   // lines inserted before it
      {3, 3, 4, 1, 3},   // split of its own line
      {4, 3, 4, 1, 5},   // split above it
      {4, 3, 1, -2, 3},  // its line removed
      {5, 3, 1, -2, 3},  // just after the removed lines
      {6, 3, 1, -2, 4},  // after the removed lines
      {4, 3, 5, -1, 3},  // its line joined to the change line
      {5, 3, 5, -1, 4},  // after the joined line
  };
  for (const TCase& c : cases) {
    int line = c.line;
    AdjustLineForTextChange(line, c.changeLine, c.changeCol, c.lineDelta);
    EXPECT_EQ(line, c.expected) << c.line << " " << c.changeLine << " " << c.changeCol << " "
                                << c.lineDelta;
  }
}

TEST_F(EditTwinTest, TwinWindowCommandOpensAThirdView) {
  app.Checkpoint([this] { Message(one, evCommand, cmTwinWindow, nullptr); });
  Run();
  EXPECT_EQ(one->Store->RefCount, 3);
  EXPECT_EQ(TextWindowsOf(one->Store).size(), 3u);
}

}  // namespace
}  // namespace quill::testing
