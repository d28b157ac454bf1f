// Block operations of the text store in both block modes.
#include <gtest/gtest.h>

#include "store_test_support.h"

namespace quill::store_test {
namespace {

using Strings = std::vector<std::string>;

// Lines count from 0 and columns from 1. The tests start from three lines of 11, 11 and 5
// characters and from an empty list of changes.
class StoreBlockTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    text = std::make_unique<TTextStore>();
    Fill(*text, {"Hello world", "second line", "third"});
    // Filling the store may report changes of its own; once cleared, the list holds just what the
    // tested operation reports.
    host.changes.clear();
  }
  void TearDown() override {
    // The store is destroyed while the base fixture is still set up; left to the member's
    // destructor, it would go after the teardown.
    text.reset();
    StoreFixture::TearDown();
  }
  // Clears the changes again, those of text included, so a block has to be built before the
  // operation whose changes are checked.
  std::unique_ptr<TTextStore> Block(const Strings& lines) {
    auto b = std::make_unique<TTextStore>();
    Fill(*b, lines);
    host.changes.clear();
    return b;
  }
  std::unique_ptr<TTextStore> text;
};

struct TCopyCase {
  const char* name;
  TBlockMode mode;
  int line1, column1, line2, column2;
  Strings expected;
};

// Test lists and ctest show the case by its name.
void PrintTo(const TCopyCase& c, std::ostream* os) {
  *os << c.name;
}

class StoreCopyBlockTest : public StoreBlockTest,
                           public ::testing::WithParamInterface<TCopyCase> {};

TEST_P(StoreCopyBlockTest, CopiesTheBlock) {
  const TCopyCase& c = GetParam();
  auto block = text->CopyBlock(c.mode, c.line1, c.column1, c.line2, c.column2);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(Lines(*block), c.expected);
  EXPECT_EQ(Lines(*text), (Strings{"Hello world", "second line", "third"}));
  EXPECT_FALSE(text->Modified);
}

// Within one line a copy stops at the line's end: columns 4 to 40 of "third" give "rd". Over
// several lines the last one is padded up to column2: 11 characters and 3 blanks make 14. A line2
// past the text means the last line in full width, whatever column2 says, so "third" gets 249
// blanks to reach 254. A column block cuts the same columns from each line and pads short ones:
// columns 5 to 8 of "third" are "d" and three blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreCopyBlockTest,
    ::testing::Values(
        TCopyCase{"OneLine", TBlockMode::Lines, 1, 1, 1, 6, {"second"}},
        TCopyCase{"OneLinePastItsEnd", TBlockMode::Lines, 2, 4, 2, 40, {"rd"}},
        TCopyCase{"Lines", TBlockMode::Lines, 0, 7, 2, 3, {"world", "second line", "thi"}},
        TCopyCase{"LinesLastPadded", TBlockMode::Lines, 0, 11, 1, 14, {"d", "second line   "}},
        TCopyCase{"PastTheLastLine",
                  TBlockMode::Lines,
                  1,
                  8,
                  99,
                  3,
                  {"line", "third" + std::string(249, ' ')}},
        TCopyCase{"Columns", TBlockMode::Columns, 0, 2, 2, 4, {"ell", "eco", "hir"}},
        TCopyCase{"ColumnsPadShortLines", TBlockMode::Columns, 1, 5, 2, 8, {"nd l", "d   "}},
        TCopyCase{"ColumnsOneLineIsLikeLines", TBlockMode::Columns, 0, 1, 0, 5, {"Hello"}}),
    [](const auto& p) { return std::string(p.param.name); });

// Without a mode argument CopyBlock takes the global one. In line mode the same corners would give
// "ello world" and "sec".
TEST_F(StoreBlockTest, CopyBlockFollowsTheProgramWideMode) {
  SetBlockMode(TBlockMode::Columns);
  auto block = text->CopyBlock(0, 2, 1, 3);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(Lines(*block), (Strings{"el", "ec"}));
  // The mode outlives this test, so it is put back for those that follow in the same process.
  SetBlockMode(TBlockMode::Lines);
}

// ConvBudget() - MemAvail() is the memory in use, so the new budget leaves 50 bytes above the
// reserve.
TEST_F(StoreBlockTest, CopyBlockWithoutMemoryGivesNothing) {
  // Room for the new table (40 bytes) and the first line, not for the second.
  ConvSetBudget(ConvBudget() - MemAvail() + kMemoryReserve + 50);
  // A copy that fails halfway gives null, not the lines that did fit, and the shortage is reported
  // once.
  auto block = text->CopyBlock(TBlockMode::Lines, 0, 1, 2, 5);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(host.outOfMemory, 1);
}

struct TDeleteCase {
  const char* name;
  TBlockMode mode;
  int line1, column1, line2, column2;
  Strings expected;
  // A change is line, column, lines added and columns added; negative numbers stand for text taken
  // away.
  std::vector<TChange> changes;
};

// Test lists and ctest show the case by its name.
void PrintTo(const TDeleteCase& c, std::ostream* os) {
  *os << c.name;
}

class StoreDeleteBlockTest : public StoreBlockTest,
                             public ::testing::WithParamInterface<TDeleteCase> {};

TEST_P(StoreDeleteBlockTest, RemovesTheBlock) {
  const TDeleteCase& c = GetParam();
  text->DeleteBlock(c.mode, c.line1, c.column1, c.line2, c.column2);
  EXPECT_EQ(Lines(*text), c.expected);
  EXPECT_EQ(host.changes, c.changes);
  EXPECT_TRUE(text->Modified);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreDeleteBlockTest,
    ::testing::Values(
        TDeleteCase{"WithinOneLine",
                    TBlockMode::Lines,
                    0,
                    1,
                    0,
                    6,
                    {"world", "second line", "third"},
                    {{0, 1, 0, -6}}},
        TDeleteCase{"LineEndTrimmed",
                    TBlockMode::Lines,
                    1,
                    7,
                    1,
                    11,
                    {"Hello world", "second", "third"},
                    {{1, 7, 0, -5}}},
        TDeleteCase{"OverLines", TBlockMode::Lines, 0, 6, 2, 2, {"Helloird"}, {{0, 6, -2, -2}}},
        TDeleteCase{"FromPastALineEnd",
                    TBlockMode::Lines,
                    0,
                    15,
                    1,
                    7,
                    {"Hello world   line", "third"},
                    {{0, 15, -1, -7}}},
        TDeleteCase{"PastTheLastLine",
                    TBlockMode::Lines,
                    1,
                    1,
                    50,
                    1,
                    {"Hello world", ""},
                    {{1, 1, -1, -254}}},
        TDeleteCase{
            "Columns", TBlockMode::Columns, 0, 2, 1, 4, {"Ho world", "snd line", "third"}, {}},
        TDeleteCase{"ColumnsInOneLine",
                    TBlockMode::Columns,
                    1,
                    7,
                    1,
                    20,
                    {"Hello world", "second", "third"},
                    {}}),
    [](const auto& p) { return std::string(p.param.name); });

// 200 characters stay before column 201 and 240 remain after column 10, 440 in all. A line holds
// 254, so 54 of the b's fit and 186 go to a new line.
TEST_F(StoreBlockTest, JoiningTwoLongEndsGoesThroughTheSplitRule) {
  Fill(*text, {std::string(200, 'a'), "mid", std::string(250, 'b')});
  text->DeleteBlock(TBlockMode::Lines, 0, 201, 2, 10);
  EXPECT_EQ(host.splitQuestions, 1);
  EXPECT_EQ(Lines(*text),
            (Strings{std::string(200, 'a') + std::string(54, 'b'), std::string(186, 'b')}));
}

TEST_F(StoreBlockTest, InsertOneLineIntoALine) {
  auto block = Block({"big "});
  text->InsertBlock(TBlockMode::Lines, block, 0, 7);
  // InsertBlock takes the block over and leaves the caller's pointer empty.
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(text->GetLine(0), "Hello big world");
  EXPECT_EQ(host.changes, (std::vector<TChange>{{0, 7, 0, 4}}));
  EXPECT_TRUE(text->Modified);
}

// Column 9 needs eight characters before it; "third" has five, so three blanks fill the gap.
TEST_F(StoreBlockTest, InsertPastTheLineEndPadsWithBlanks) {
  auto block = Block({"X"});
  text->InsertBlock(TBlockMode::Lines, block, 2, 9);
  EXPECT_EQ(text->GetLine(2), "third   X");
}

TEST_F(StoreBlockTest, InsertAtTheEndAppendsALine) {
  auto block = Block({"tail"});
  text->InsertBlock(TBlockMode::Lines, block, 3, 1);
  EXPECT_EQ(Lines(*text), (Strings{"Hello world", "second line", "third", "tail"}));
}

// The first block line joins the text before the column, the last one the text after it; those
// between become lines of their own.
TEST_F(StoreBlockTest, InsertSeveralLinesMovesTheMiddleLines) {
  auto block = Block({"AA", "BB", "B2", "CC"});
  // Taken before the insert, since the block is gone afterwards.
  TSwapHandle middle = block->HandleAt(1);
  text->InsertBlock(TBlockMode::Lines, block, 0, 7);
  EXPECT_EQ(Lines(*text), (Strings{"Hello AA", "BB", "B2", "CCworld", "second line", "third"}));
  EXPECT_EQ(text->HandleAt(1), middle);  // moved, not copied
  EXPECT_EQ(host.changes, (std::vector<TChange>{{0, 7, 3, 2}}));
}

TEST_F(StoreBlockTest, CopyThenInsertRestoresADeletedBlock) {
  auto block = text->CopyBlock(TBlockMode::Lines, 0, 7, 1, 6);
  text->DeleteBlock(TBlockMode::Lines, 0, 7, 1, 6);
  EXPECT_EQ(Lines(*text), (Strings{"Hello  line", "third"}));
  text->InsertBlock(TBlockMode::Lines, block, 0, 7);
  EXPECT_EQ(Lines(*text), (Strings{"Hello world", "second line", "third"}));
}

class StoreInsertLongTest : public StoreBlockTest,
                            public ::testing::WithParamInterface<uint16_t> {};

TEST_P(StoreInsertLongTest, OneLineIntoA250CharacterLine) {
  std::string line(250, 'a');
  // Running letters show a lost or shifted character, which a line of equal ones would hide.
  for (size_t i = 0; i < line.size(); ++i) line[i] = static_cast<char>('a' + i % 26);
  Fill(*text, {line});
  host.splitAnswer = GetParam();
  auto block = Block({"123456"});
  text->InsertBlock(TBlockMode::Lines, block, 0, 100);
  // Column 100 has 99 characters before it. 250 and 6 make 256, two more than a line holds.
  std::string composed = line.substr(0, 99) + "123456" + line.substr(99);
  EXPECT_EQ(host.splitQuestions, 1);
  // After cmNo the last two characters are dropped; after cmYes they move to a new line.
  if (GetParam() == cmNo) {
    EXPECT_EQ(Lines(*text), (Strings{composed.substr(0, 254)}));
  } else {
    EXPECT_EQ(Lines(*text), (Strings{composed.substr(0, 254), composed.substr(254)}));
    EXPECT_EQ(text->Status, tsWrapped);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, StoreInsertLongTest, ::testing::Values(cmNo, cmYes));

TEST_F(StoreBlockTest, SeveralLinesWithoutRoomLeaveTheTextAlone) {
  Fill(*text, Strings(10, "line"));
  // The table has to be full: the insert adds four lines, and with enough free slots it would not
  // have to grow.
  ASSERT_EQ(text->Limit(), 10);
  auto block = Block({"A", "B", "C", "D", "E"});
  ConvSetBudget(ConvBudget() - MemAvail() + kMemoryReserve + 20);
  text->InsertBlock(TBlockMode::Lines, block, 2, 3);
  EXPECT_EQ(Lines(*text), Strings(10, "line"));
  EXPECT_EQ(host.outOfMemory, 1);
  EXPECT_FALSE(text->Valid);
  // The block is used up even when the insert fails, so a caller cannot try again with it.
  EXPECT_EQ(block, nullptr);
}

TEST_F(StoreBlockTest, InsertBeyondTheTextEndsTheProgram) {
  EXPECT_EXIT(
      {
        auto block = Block({"x"});
        text->InsertBlock(TBlockMode::Lines, block, 4, 1);
      },
      ::testing::ExitedWithCode(213), "");
}

TEST_F(StoreBlockTest, ColumnInsertKeepsTheRectangle) {
  Fill(*text, {"abc", "abcdefgh"});
  auto block = Block({"XY", "ZW", "QQ"});
  text->InsertBlock(TBlockMode::Columns, block, 0, 6);
  EXPECT_EQ(Lines(*text), (Strings{"abc  XY", "abcdeZWfgh", "     QQ"}));
  EXPECT_EQ(host.changes, (std::vector<TChange>{{2, 1, 1, 7}}));
  EXPECT_EQ(block, nullptr);
}

// Blanks that would end a line are not kept, so "abc" stays at three characters; inside the longer
// line they count.
TEST_F(StoreBlockTest, ColumnInsertOfEmptyBlockLinesLeavesShortLines) {
  Fill(*text, {"abc", "abcdefgh"});
  auto block = Block({"  ", "  "});
  text->InsertBlock(TBlockMode::Columns, block, 0, 6);
  EXPECT_EQ(Lines(*text), (Strings{"abc", "abcde  fgh"}));
}

TEST_F(StoreBlockTest, ColumnCopyDeleteInsertRoundTrip) {
  Fill(*text, {"0123456789", "abcdefghij", "ABCDEFGHIJ"});
  auto block = text->CopyBlock(TBlockMode::Columns, 0, 3, 2, 5);
  text->DeleteBlock(TBlockMode::Columns, 0, 3, 2, 5);
  EXPECT_EQ(Lines(*text), (Strings{"0156789", "abfghij", "ABFGHIJ"}));
  text->InsertBlock(TBlockMode::Columns, block, 0, 3);
  EXPECT_EQ(Lines(*text), (Strings{"0123456789", "abcdefghij", "ABCDEFGHIJ"}));
}

}  // namespace
}  // namespace quill::store_test
