// Line operations of the text store: composition, the split question, change notices,
// limits and memory shortage.
#include <gtest/gtest.h>

#include "storage/line_text.h"
#include "store_test_support.h"
#include "textui/stream_memory.h"

namespace quill::store_test {
namespace {

using StoreLinesTest = StoreFixture;

// A fresh store already holds one empty line, so inserting at index 0 pushes that line down
// instead of filling it. Tests that need exact contents drop it first with FreeLines.
TEST_F(StoreLinesTest, NewStoreHoldsOneEmptyLine) {
  TTextStore store;
  EXPECT_EQ(store.Count(), 1);
  EXPECT_EQ(store.GetLine(0), "");
  EXPECT_EQ(store.Status, tsOk);
  EXPECT_TRUE(store.Valid);
  EXPECT_FALSE(store.Modified);
  EXPECT_EQ(store.RefCount, 1);
  EXPECT_TRUE(store.FileName.empty());
  EXPECT_TRUE(IsConventionalHandle(store.HandleAt(0)));
}

TEST_F(StoreLinesTest, GetLineOutsideTheTextIsEmpty) {
  TTextStore store;
  store.ReplaceLine(0, "abc");
  // Reading outside the text is tolerated on both sides, while DeleteLine and At end the program
  // for a bad index, as IndexErrorsEndTheProgram checks.
  EXPECT_EQ(store.GetLine(-1), "");
  EXPECT_EQ(store.GetLine(store.Count()), "");
  std::string s = "old";
  store.GetLine(5, s);
  EXPECT_EQ(s, "");
}

TEST_F(StoreLinesTest, InsertLineComposesThePartsAndAnnounces) {
  TTextStore store;
  store.InsertLine(0, "ab", "cd  ", "e ");
  EXPECT_EQ(store.GetLine(0), "abcd  e ");  // stored exactly, not trimmed
  EXPECT_EQ(store.Count(), 2);
  EXPECT_TRUE(store.Modified);
  ASSERT_EQ(host.changes.size(), 1u);
  EXPECT_EQ(host.changes[0], (TChange{0, 1, 1, 8}));
  store.InsertLine(2, "end");
  EXPECT_EQ(Lines(store), (std::vector<std::string>{"abcd  e ", "", "end"}));
}

TEST_F(StoreLinesTest, PartsAreCutTo254Each) {
  TTextStore store;
  std::string part(300, 'x');
  // Answering cmNo would also leave 254 characters if the question were asked, so the counter is
  // what shows that no question came up.
  host.splitAnswer = cmNo;
  store.InsertLine(0, part);
  EXPECT_EQ(host.splitQuestions, 0);  // p1 alone was cut to 254 before composing
  EXPECT_EQ(store.GetLine(0), std::string(254, 'x'));
}

TEST_F(StoreLinesTest, ReplaceWithTheSameTextLeavesModifiedAlone) {
  TTextStore store;
  Fill(store, {"same"});
  store.ReplaceLine(0, "same");
  EXPECT_FALSE(store.Modified);
  // The two parts compose to the text already stored, yet Modified is set; the exemption holds for
  // the single-part call above.
  store.ReplaceLine(0, "sa", "me");
  EXPECT_TRUE(store.Modified);
  EXPECT_EQ(store.GetLine(0), "same");
  EXPECT_TRUE(host.changes.empty() || host.changes.size() == 1u);  // Fill's insert only
}

TEST_F(StoreLinesTest, ReplaceLineSendsNoNotice) {
  TTextStore store;
  Fill(store, {"a", "b"});
  host.changes.clear();
  store.ReplaceLine(1, "bbb");
  EXPECT_EQ(store.GetLine(1), "bbb");
  EXPECT_TRUE(host.changes.empty());
  EXPECT_EQ(store.Status, tsOk);
}

TEST_F(StoreLinesTest, DeleteLineAnnouncesItsLength) {
  TTextStore store;
  Fill(store, {"one", "three", "x"});
  host.changes.clear();
  store.DeleteLine(1);
  EXPECT_EQ(Lines(store), (std::vector<std::string>{"one", "x"}));
  EXPECT_TRUE(store.Modified);
  ASSERT_EQ(host.changes.size(), 1u);
  EXPECT_EQ(host.changes[0], (TChange{1, 1, -1, -5}));
}

// A composition of 300 characters whose split point falls after blanks.
std::string LongComposition() {
  std::string t;
  // Each round adds 7 characters, so 42 rounds give 294 and the 43rd gives 301. The cut to 300
  // takes one of the two final blanks, which leaves the text ending in a single blank.
  for (int i = 0; t.size() < 300; ++i) t += "word" + std::to_string(i % 10) + "  ";
  return t.substr(0, 300);
}

TEST_F(StoreLinesTest, OverlongInsertAnsweredWithSplitKeepsEveryCharacter) {
  TTextStore store;
  std::string t = LongComposition();
  store.FreeLines();
  host.splitAnswer = cmYes;
  store.InsertLine(0, t.substr(0, 200), t.substr(200));
  ASSERT_EQ(store.Count(), 2);
  std::string first = store.GetLine(0), second = store.GetLine(1);
  EXPECT_LE(first.size(), 254u);
  EXPECT_EQ(first, std::string(Trimmed(first)));
  // The first line has no trailing blanks, so blanks removed at the split must reappear at the
  // start of the second for the sum to match.
  EXPECT_EQ(first + second, std::string(Trimmed(t)));  // nothing lost, nothing doubled
  EXPECT_EQ(store.Status, tsWrapped);
  EXPECT_EQ(host.splitQuestions, 1);
  ASSERT_EQ(host.changes.size(), 2u);
  EXPECT_EQ(host.changes[0], (TChange{0, 1, 1, static_cast<int>(first.size())}));
  EXPECT_EQ(host.changes[1], (TChange{1, 1, 1, static_cast<int>(second.size())}));
}

TEST_F(StoreLinesTest, EscapeOnTheSplitQuestionAlsoSplits) {
  TTextStore store;
  host.splitAnswer = cmCancel;
  store.ReplaceLine(0, std::string(200, 'a'), std::string(100, 'b'));
  // The split falls after 254 characters: 200 of a and 54 of b stay, and the remaining 46 move to
  // a new line.
  EXPECT_EQ(Lines(store), (std::vector<std::string>{std::string(200, 'a') + std::string(54, 'b'),
                                                    std::string(46, 'b')}));
  EXPECT_EQ(store.Status, tsWrapped);
}

TEST_F(StoreLinesTest, OverlongInsertAnsweredWithCutKeepsOneTrimmedLine) {
  TTextStore store;
  store.FreeLines();
  host.splitAnswer = cmNo;
  // The blanks fill positions 250 to 253, so the cut at 254 removes all of the z and trimming then
  // removes the four blanks, leaving 250 characters.
  std::string t = std::string(250, 'a') + "    " + std::string(46, 'z');
  store.InsertLine(0, t.substr(0, 150), t.substr(150));
  EXPECT_EQ(Lines(store), (std::vector<std::string>{std::string(250, 'a')}));
  EXPECT_NE(store.Status, tsWrapped);
  ASSERT_EQ(host.changes.size(), 1u);
  EXPECT_EQ(host.changes[0], (TChange{0, 1, 1, 250}));
}

TEST_F(StoreLinesTest, BlanksTrimmedAtTheSplitBeginTheContinuation) {
  TTextStore store;
  std::string t = std::string(250, 'a') + "    " + std::string(46, 'z');
  // Same text as in the test before, now with the default answer cmYes: the second line gets the
  // four blanks and the 46 z, 50 characters in all.
  store.ReplaceLine(0, t.substr(0, 254), t.substr(254));
  EXPECT_EQ(Lines(store),
            (std::vector<std::string>{std::string(250, 'a'), "    " + std::string(46, 'z')}));
}

TEST_F(StoreLinesTest, ThreeFullPartsSplitIntoThreeLinesWithoutLoss) {
  TTextStore store;
  std::string a(254, 'a'), b(254, 'b'), c(254, 'c');
  store.ReplaceLine(0, a, b, c);
  EXPECT_EQ(Lines(store), (std::vector<std::string>{a, b, c}));
  EXPECT_EQ(store.Status, tsWrapped);
}

TEST_F(StoreLinesTest, SplitQuestionThatCannotBeShownIsOutOfMemory) {
  TTextStore store;
  host.splitAnswer = 0;
  store.ReplaceLine(0, std::string(200, 'a'), std::string(100, 'b'));
  EXPECT_FALSE(store.Valid);
  EXPECT_EQ(store.GetLine(0), std::string(200, 'a') + std::string(54, 'b'));
}

TEST_F(StoreLinesTest, SetLimitClampsToMaxLinesAndCount) {
  TTextStore store;
  store.SetLimit(20000);
  EXPECT_EQ(store.Limit(), MaxLines);
  store.SetLimit(0);
  EXPECT_EQ(store.Limit(), 1);
  EXPECT_EQ(store.Status, tsOk);
}

TEST_F(StoreLinesTest, SetLimitWithoutRoomBesideTheReserveFails) {
  TTextStore store;
  // The budget minus the available memory is what is already in use. The new budget therefore
  // leaves the reserve plus 200 bytes, enough for a limit of 50 at four bytes an entry and too
  // little for 51.
  ConvSetBudget(ConvBudget() - MemAvail() + kMemoryReserve + 4 * 50);
  store.SetLimit(50);
  EXPECT_EQ(store.Limit(), 50);
  EXPECT_EQ(store.Status, tsOk);
  store.SetLimit(51);
  EXPECT_EQ(store.Limit(), 50);
  EXPECT_EQ(store.Status, tsNoMemory);
  EXPECT_FALSE(store.Valid);
}

TEST_F(StoreLinesTest, FullStoreRefusesAnotherLine) {
  TTextStore store;
  for (int i = 1; i < MaxLines; ++i) store.InsertLine(store.Count(), "x");
  ASSERT_EQ(store.Count(), MaxLines);
  store.InsertLine(0, "one too many");
  EXPECT_EQ(store.Count(), MaxLines);
  EXPECT_EQ(store.Status, tsNoMemory);
  EXPECT_EQ(store.GetLine(0), "");
}

TEST_F(StoreLinesTest, NoMemoryForTheLineReportsAndChangesNothing) {
  TTextStore store;
  Fill(store, {"keep"});
  ConvSetBudget(ConvBudget() - MemAvail() + 100);  // below the reserve, no swap memory
  store.ReplaceLine(0, "new text");
  // The old text must survive the failure, so a replacement may give up the old string only after
  // it has the new one.
  EXPECT_EQ(store.GetLine(0), "keep");
  EXPECT_EQ(store.Status, tsNoMemory);
  EXPECT_EQ(host.outOfMemory, 1);
}

TEST_F(StoreLinesTest, MemoryShortAfterStoringIsReported) {
  TTextStore store;
  // Room for the line string but then less than the reserve is left.
  ConvSetBudget(ConvBudget() - MemAvail() + kMemoryReserve + 30);
  // With its length byte the string needs at least 31 bytes, more than the 30 above the reserve.
  // The line is kept all the same, so tsNoMemory here does not mean that the text was lost.
  store.InsertLine(0, std::string(30, 'q'));
  EXPECT_EQ(store.GetLine(0), std::string(30, 'q'));
  EXPECT_EQ(store.Status, tsNoMemory);
  EXPECT_EQ(host.outOfMemory, 1);
}

TEST_F(StoreLinesTest, IndexErrorsEndTheProgram) {
  EXPECT_EXIT(
      {
        TTextStore store;
        store.DeleteLine(3);
      },
      ::testing::ExitedWithCode(213), "");
  EXPECT_EXIT(
      {
        TTextStore store;
        store.At(1);
      },
      ::testing::ExitedWithCode(213), "");
  EXPECT_EXIT(
      {
        TTextStore store;
        store.InsertLine(5, "x");
      },
      ::testing::ExitedWithCode(213), "");
}

TEST_F(StoreLinesTest, AtGivesTheLengthPrefixedString) {
  TTextStore store;
  store.ReplaceLine(0, "hello");
  const uint8_t* p = ItemPtr<uint8_t>(store.At(0));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[0], 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 1), 5), "hello");
}

TEST_F(StoreLinesTest, LoadedTextCountFollowsLoadsAndDisposal) {
  int before = LoadedTextCount();
  {
    TTextStore loaded;
    loaded.LoadFromFile(Path("new.txt"));
    EXPECT_EQ(LoadedTextCount(), before + 1);
    loaded.LoadFromFile(Path("new.txt"));  // reloading counts the store once
    EXPECT_EQ(LoadedTextCount(), before + 1);
    TTextStore block;  // never loaded: not counted
  }
  EXPECT_EQ(LoadedTextCount(), before);
}

TEST_F(StoreLinesTest, SwapStringListStreamFormRoundTrip) {
  TMemoryStream s;
  {
    TSwapStringList list(4, 4);
    list.AddString("eins");
    list.AddString("");
    // The byte above 127 checks that strings are stored unconverted. The escape ends before i,
    // since i is not a hexadecimal digit.
    list.AddString("dr\x84i");
    list.Store(s);
  }
  s.Seek(0);
  TSwapStringList back(0, 0);
  ASSERT_TRUE(back.Load(s));
  ASSERT_EQ(back.Count(), 3);
  EXPECT_EQ(back.StringAt(0), "eins");
  EXPECT_EQ(back.StringAt(1), "");
  EXPECT_EQ(back.StringAt(2), "dr\x84i");
  EXPECT_EQ(back.Status, 0);
  EXPECT_TRUE(back.Valid);
}

TEST_F(StoreLinesTest, FreeingTheStoreReturnsItsMemory) {
  size_t before = MemAvail();
  {
    TTextStore store;
    for (int i = 0; i < 100; ++i) store.InsertLine(0, std::string(100, 'm'));
    EXPECT_LT(MemAvail(), before);
  }
  EXPECT_EQ(MemAvail(), before);
}

// The same operations with the paged swap memory in place of conventional blocks.
class StoreOnSwapTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    // The base SetUp has already started swap memory in its disabled form, so that is ended before
    // the paged configuration starts.
    SwapDone();
    TSwapConfig config;
    config.emsKB = 5 * 64;
    config.xmsKB = 0;
    config.swapFile = false;
    config.tempDir = dir;
    SwapInitWith(config);
  }
};

TEST_F(StoreOnSwapTest, LinesLiveInSwapPagesAndBehaveTheSame) {
  TTextStore store;
  store.FreeLines();
  for (int i = 0; i < 2000; ++i) store.InsertLine(store.Count(), "line " + std::to_string(i));
  EXPECT_FALSE(IsConventionalHandle(store.HandleAt(0)));
  store.ReplaceLine(1000, std::string(200, 'a'), std::string(100, 'b'));
  store.DeleteLine(0);
  EXPECT_EQ(store.Count(), 2000);
  EXPECT_EQ(store.GetLine(0), "line 1");
  EXPECT_EQ(store.GetLine(999), std::string(200, 'a') + std::string(54, 'b'));
  EXPECT_EQ(store.GetLine(1000), std::string(46, 'b'));
  EXPECT_EQ(store.GetLine(1999), "line 1999");
}

TEST_F(StoreOnSwapTest, FileRoundTripIsByteExact) {
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes += "swap line " + std::to_string(i) + "\r\n";
  WriteBytes(Path("t.txt"), bytes);
  TTextStore store;
  store.LoadFromFile(Path("t.txt"));
  // The last line end is followed by an empty line, which makes 5001 from 5000. Saving must not
  // write a line end after that one, or the bytes would differ.
  ASSERT_EQ(store.Count(), 5001);
  EXPECT_FALSE(IsConventionalHandle(store.HandleAt(4000)));
  store.SaveToFile();
  EXPECT_EQ(store.Status, tsOk);
  EXPECT_EQ(ReadBytes(Path("t.txt")), bytes);
}

}  // namespace
}  // namespace quill::store_test
