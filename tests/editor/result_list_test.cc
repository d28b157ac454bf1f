// The entries of a result window: their form, their order, batches, the texts' changes they
// follow, the full table and the stream form.
#include "editor/result_list.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/memory.h"
#include "storage/swap_memory.h"
#include "textui/stream_memory.h"
#include "textui/stream_registry.h"

namespace quill::testing {
namespace {

class ResultList : public ::testing::Test {
 protected:
  // The tests keep their lists in swap memory, which has to be set up before a list is created.
  // Registering the stream type lets the round trip test read a list back through its base class.
  void SetUp() override {
    // Real swap pages, so that entries are read back through the frame.
    TSwapConfig config;
    config.emsKB = 256;
    config.xmsKB = 256;
    // Without a swap file the pages live in the two 256 KB memory areas alone, so the tests leave
    // nothing on disk.
    config.swapFile = false;
    SwapInitWith(config);
    RegisterResultListStreamType();
  }
  // gtest calls this after the test body has returned. Lists that are local to a test are thus
  // destroyed while the swap pages still exist.
  void TearDown() override { SwapDone(); }

  // Reads the entries back one by one in index order, so a comparison checks the order and the
  // stored text together.
  static std::vector<std::string> Texts(TSearchResultList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list.TextAt(i));
    return out;
  }
};

// The position is the first parenthesis with a number in it that is followed by a colon. In
// "f(1).c(3): t" the "(1)" has no colon after it and stays in the name; in "a.c(7): (x)(9): y" the
// "(7)" is found first and the rest is text. A column that is not given is 0.
TEST(ResultEntryForm, ParseAndFormat) {
  struct Case {
    const char* text;
    TResultEntry entry;
    bool hasKey;
  } cases[] = {
      {"/src/a.c(12): int x;", {"/src/a.c", 12, 0, "int x;"}, true},
      {"MAIN.SRC(12,5): Bezeichner unbekannt", {"MAIN.SRC", 12, 5, "Bezeichner unbekannt"}, true},
      {"f(1).c(3): t", {"f(1).c", 3, 0, "t"}, true},  // parentheses inside the name
      {"a.c(7): (x)(9): y", {"a.c", 7, 0, "(x)(9): y"}, true},
      {"a.c(4):", {"a.c", 4, 0, ""}, true},
      {"odd(x): y", {"odd", 0, 0, "y"}, true},  // no number: the first "(" ends the name
      {"no key at all", {"no key at all", 0, 0, ""}, false},
  };
  for (const Case& c : cases) {
    TResultEntry e;
    EXPECT_EQ(ParseResultEntry(c.text, e), c.hasKey) << c.text;
    EXPECT_EQ(e, c.entry) << c.text;
  }
  // Column 0 means none and is left out, so 12 and 0 give "(12)" while 12 and 5 give "(12,5)".
  EXPECT_EQ(FormatResultEntry({"a.c", 12, 0, "x"}), "a.c(12): x");
  EXPECT_EQ(FormatResultEntry({"a.c", 12, 5, "x"}), "a.c(12,5): x");
}

TEST_F(ResultList, OrderedByFileThenLineNumberOnceEach) {
  TSearchResultList list;
  for (const char* e : {"b.c(1): b1", "a.c(10): a10", "a.c(9): a9", "a.c(10): again", "a.b(2): x"})
    list.Add(std::string_view(e));
  EXPECT_EQ(Texts(list),
            (std::vector<std::string>{"a.b(2): x", "a.c(9): a9", "a.c(10): a10", "b.c(1): b1"}));
  EXPECT_EQ(list.Status, kResultListOk);
  EXPECT_TRUE(list.DialogPending);
  EXPECT_EQ(list.LowerBound("a.c", 10), 2);
  EXPECT_EQ(list.LowerBound("a.c", 11), 3);
  EXPECT_EQ(list.LowerBound("z", 0), 4);
}

// Order depends on file and line but not on column: column 3 stays ahead of column 1 because it
// was added first.
TEST_F(ResultList, DuplicatesKeepTheOrderTheyCameIn) {
  TSearchResultList list(TResultDuplicates::Yes);
  list.Add(TResultEntry{"m.c", 5, 3, "first"});
  list.Add(TResultEntry{"m.c", 2, 0, "before"});
  list.Add(TResultEntry{"m.c", 5, 1, "second"});
  EXPECT_EQ(Texts(list),
            (std::vector<std::string>{"m.c(2): before", "m.c(5,3): first", "m.c(5,1): second"}));
}

// A batch gives the same list as the same entries added one by one.
TEST_F(ResultList, BatchesMatchSingleInsertions) {
  // The fixed seed makes each run use the same entries, so a failure can be repeated.
  std::mt19937 rng(7);
  for (bool dup : {false, true}) {
    const auto mode = dup ? TResultDuplicates::Yes : TResultDuplicates::No;
    TSearchResultList one(mode), many(mode);
    // Both lists are kept over the 20 rounds, so later batches are merged into lists that already
    // hold entries.
    for (int round = 0; round < 20; ++round) {
      std::vector<std::string> batch;
      const int n = 1 + static_cast<int>(rng() % 60);
      const std::string file = std::string(1, static_cast<char>('a' + rng() % 5)) + ".c";
      for (int i = 0; i < n; ++i) {
        // Mostly ascending lines of one file, as a text gives them, with strays.
        const std::string f = rng() % 8 == 0 ? "z" + file : file;
        // Round and index make each text unique. When two entries name the same line, the
        // comparison shows which one was kept or which came first.
        batch.push_back(f + "(" + std::to_string(1 + rng() % 300) + "): r" + std::to_string(round) +
                        "i" + std::to_string(i));
      }
      for (const std::string& e : batch) one.Add(std::string_view(e));
      many.AddAll(batch);
    }
    EXPECT_EQ(Texts(one), Texts(many)) << dup;
  }
}

// The batch is five entries longer than the table. AddAll returns how many went in, and the last
// one kept is 16380, so 16381 to 16385 are left out. A later single Add fails too, although its
// entry would sort to the front: entries in the table are not pushed out.
TEST_F(ResultList, TheFullTableKeepsWhatItHasAndSaysSo) {
  TSearchResultList list;
  std::vector<std::string> batch;
  for (int i = 1; i <= kMaxCollectionSize + 5; ++i)
    batch.push_back("big.txt(" + std::to_string(i) + "): x");
  EXPECT_EQ(list.AddAll(batch), kMaxCollectionSize);
  EXPECT_TRUE(list.Full());
  EXPECT_EQ(list.Status, kCollectionNoRoom);
  EXPECT_FALSE(list.DialogPending);
  EXPECT_FALSE(list.Add(std::string_view("a(1): y")));
  EXPECT_EQ(list.Count(), kMaxCollectionSize);
  EXPECT_EQ(list.TextAt(kMaxCollectionSize - 1), "big.txt(16380): x");
}

TEST_F(ResultList, EntriesFollowTheChangesOfTheirText) {
  struct Case {
    const char* name;
    int line, column, lineDelta, columnDelta;
    std::vector<std::string> expected;
  } cases[] = {
      {"typing on a line moves only columns right of it",
       5,
       2,
       0,
       3,
       {"t(2): a", "t(5,1): b", "t(5,7): c", "t(9): d"}},
      {"two lines inserted above", 3, 1, 2, 0, {"t(2): a", "t(7,1): b", "t(7,4): c", "t(11): d"}},
      {"a line split before the columns",
       5,
       3,
       1,
       0,
       {"t(2): a", "t(5,1): b", "t(6,2): c", "t(10): d"}},
      {"the lines of b and c deleted", 4, 1, -2, 0, {"t(2): a", "t(7): d"}},
      {"line 2 deleted", 2, 1, -1, 0, {"t(4,1): b", "t(4,4): c", "t(8): d"}},
      {"line 5 joined to line 4 at column 6",
       4,
       6,
       -1,
       0,
       {"t(2): a", "t(4,6): b", "t(4,9): c", "t(8): d"}},
  };
  for (const Case& c : cases) {
    TSearchResultList list(TResultDuplicates::Yes);
    list.AddAll({"t(2): a", "t(5,1): b", "t(5,4): c", "t(9): d", "u(5): other file"});
    list.FollowTextChange("t", c.line, c.column, c.lineDelta, c.columnDelta);
    std::vector<std::string> expected = c.expected;
    // The entry of the other file has a line number inside the changed range and must still come
    // out as it was.
    expected.push_back("u(5): other file");
    EXPECT_EQ(Texts(list), expected) << c.name;
  }
}

TEST_F(ResultList, JoinedLinesListedOnceWithoutDuplicates) {
  TSearchResultList list;
  list.AddAll({"t(3): a", "t(4): b", "t(6): c"});
  // Line 4 joined to the end of line 3: both now name line 3; line 6 becomes 5.
  EXPECT_TRUE(list.FollowTextChange("t", 3, 2, -1, 0));
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"t(3): a", "t(5): c"}));
  EXPECT_FALSE(list.FollowTextChange("t", 9, 1, 3, 0));
  // Entries without a line stay where they are (they must not turn into a line 1 listed
  // already).
  TSearchResultList odd;
  odd.AddAll({"ws: no place", "ws(1): one"});
  EXPECT_FALSE(odd.FollowTextChange("ws: no place", 0, 1, 0, -17));
  EXPECT_FALSE(odd.FollowTextChange("ws: no place", 1, 1, 2, 0));
  EXPECT_EQ(Texts(odd), (std::vector<std::string>{"ws(1): one", "ws: no place"}));
  EXPECT_FALSE(list.FollowTextChange("other", 1, 1, 3, 0));
}

TEST_F(ResultList, StreamRoundTripPutsADamagedOrderRight) {
  TSearchResultList list;
  list.AddAll({"a.c(1): x", "b.c(2): y"});
  // Adding entries had set DialogPending, so false here, like the stop mark, is a value that only
  // the stream can bring back.
  list.DialogPending = false;
  list.SetStopMark();
  TMemoryStream m;
  Put<TCollection>(m, &list);
  ASSERT_TRUE(m.Ok());
  TMemoryStream in(m.Data().data(), m.Data().size());
  std::unique_ptr<TCollection> back(Get<TCollection>(in));
  auto* l = dynamic_cast<TSearchResultList*>(back.get());
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(Texts(*l), Texts(list));
  EXPECT_TRUE(l->StopMarked());
  EXPECT_FALSE(l->DialogPending);
  EXPECT_FALSE(l->Duplicates);

  // The same form with the two items exchanged reads back in order.
  std::vector<uint8_t> bytes = m.Data();
  // Each item is a length byte followed by its characters, 9 here. The literal is split because a
  // hex escape runs on over hex digits, and "a" or "b" would be read as part of it.
  const std::string a = "\x09"
                        "a.c(1): x",
                    b = "\x09"
                        "b.c(2): y";
  auto at = std::search(bytes.begin(), bytes.end(), a.begin(), a.end());
  ASSERT_NE(at, bytes.end());
  std::copy(b.begin(), b.end(), at);
  // Both items take 10 bytes and stand next to each other, so they can change places without
  // moving the bytes around them.
  std::copy(a.begin(), a.end(), at + static_cast<long>(b.size()));
  TMemoryStream swapped(bytes.data(), bytes.size());
  std::unique_ptr<TCollection> fixed(Get<TCollection>(swapped));
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(Texts(*dynamic_cast<TSearchResultList*>(fixed.get())), Texts(list));

  // A line twice: listed once.
  std::vector<uint8_t> twice = m.Data();
  // Writing the first item over the second leaves the stored count at two, yet the list read back
  // has one entry, as it does not allow duplicates.
  std::copy(a.begin(), a.end(), std::search(twice.begin(), twice.end(), b.begin(), b.end()));
  TMemoryStream dup(twice.data(), twice.size());
  std::unique_ptr<TCollection> once(Get<TCollection>(dup));
  ASSERT_NE(once, nullptr);
  EXPECT_EQ(Texts(*dynamic_cast<TSearchResultList*>(once.get())),
            (std::vector<std::string>{"a.c(1): x"}));

  // Cut short: nothing, and an error.
  TMemoryStream cut(m.Data().data(), m.Data().size() - 2);
  EXPECT_EQ(Get<TCollection>(cut), nullptr);
  EXPECT_FALSE(cut.Ok());
}

}  // namespace
}  // namespace quill::testing
