// The platform collections: item table, growth, sorted search, stream form, errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory.h"
#include "storage/status_collection.h"
#include "textui/collection.h"
#include "textui/stream_memory.h"

namespace quill {
namespace {

// Reads the items through ForEach, so the order compared is the one a caller's loop sees.
std::vector<TItem> ItemsOf(TCollection& c) {
  std::vector<TItem> out;
  c.ForEach([&](TItem item) { out.push_back(item); });
  return out;
}

// Remembers the items it was asked to free.
class TFreeingCollection : public TCollection {
 public:
  using TCollection::TCollection;
  // FreeAll has to run here: from the base destructor a virtual call would no longer reach this
  // FreeItem, and freed would be gone.
  ~TFreeingCollection() override { FreeAll(); }
  void FreeItem(TItem item) override { freed.push_back(item); }
  std::vector<TItem> freed;
};

// Records errors instead of ending the program.
class TQuietCollection : public TCollection {
 public:
  using TCollection::TCollection;
  // Error returns here, so the collection's methods run on past a fault and their fallback results
  // can be checked.
  void Error(int code, int info) override { errors.emplace_back(code, info); }
  std::vector<std::pair<int, int>> errors;
};

class CollectionTest : public ::testing::Test {
 protected:
  // The budget is global to the process. Setting it before and after each test keeps the budget of
  // 0 used below from reaching other tests.
  void SetUp() override { ConvSetBudget(size_t{65536} * 1024); }
  void TearDown() override { ConvSetBudget(size_t{65536} * 1024); }
};

TEST_F(CollectionTest, InsertAtAndDeleteKeepOrder) {
  TCollection c(2, 2);
  for (TItem v : {10u, 20u, 30u}) c.Insert(v);
  c.AtInsert(1, 15);
  EXPECT_EQ(ItemsOf(c), (std::vector<TItem>{10, 15, 20, 30}));
  c.AtPut(3, 31);
  c.AtDelete(0);
  // 15, 20 and 31 are left at this point. Unlike AtDelete, AtRemove hands back the item it takes
  // out.
  EXPECT_EQ(c.AtRemove(0), 15u);
  EXPECT_EQ(ItemsOf(c), (std::vector<TItem>{20, 31}));
  EXPECT_EQ(c.IndexOf(31), 1);
  EXPECT_EQ(c.IndexOf(99), -1);
  c.Delete(20);
  EXPECT_EQ(ItemsOf(c), (std::vector<TItem>{31}));
}

// The table is charged when it is made, not as items arrive. The third item raises the limit from
// 2 to 2 + 3, and the charge is then 5 slots, not 7, as the old table's share is given back.
TEST_F(CollectionTest, GrowsByDeltaAndChargesTheBudget) {
  size_t before = MemAvail();
  {
    TCollection c(2, 3);
    EXPECT_EQ(c.Limit(), 2);
    EXPECT_EQ(MemAvail(), before - 2 * kCollectionSlotBytes);
    for (TItem v = 0; v < 3; ++v) c.Insert(v);
    EXPECT_EQ(c.Limit(), 5);
    EXPECT_EQ(MemAvail(), before - 5 * kCollectionSlotBytes);
  }
  EXPECT_EQ(MemAvail(), before);
}

// A limit below the count would cut items off, so 1 becomes 5; one above the maximum is lowered to
// it.
TEST_F(CollectionTest, SetLimitClampsToCountAndMaximum) {
  TCollection c(0, 1);
  for (TItem v = 0; v < 5; ++v) c.Insert(v);
  c.SetLimit(1);
  EXPECT_EQ(c.Limit(), 5);
  c.SetLimit(100000);
  EXPECT_EQ(c.Limit(), kMaxCollectionSize);
  EXPECT_EQ(ItemsOf(c).size(), 5u);
}

// With a delta of 0 the table cannot grow, so the second item is refused with -1 and the first
// stays.
TEST_F(CollectionTest, FullTableReportsOverflowAndKeepsTheItemOut) {
  TQuietCollection c(1, 0);
  EXPECT_EQ(c.Insert(1), 0);
  EXPECT_EQ(c.Insert(2), -1);
  ASSERT_EQ(c.errors.size(), 1u);
  EXPECT_EQ(c.errors[0], std::make_pair(coOverflow, kCollectionNoRoom));
  EXPECT_EQ(c.Count(), 1);
}

TEST_F(CollectionTest, NoBudgetForGrowthIsAnOverflow) {
  TQuietCollection c(1, 10);
  c.Insert(1);
  // The one-slot table stays although the budget no longer covers it; just the growth fails, and
  // the limit is unchanged.
  ConvSetBudget(0);
  EXPECT_FALSE(c.AtInsert(1, 2));
  EXPECT_EQ(c.Limit(), 1);
  ASSERT_EQ(c.errors.size(), 1u);
  EXPECT_EQ(c.errors[0].first, coOverflow);
}

// At, AtPut and AtDelete need an index below Count(); AtInsert also takes Count() itself, to
// append. With one item, the indexes 1, -1, 5 and 3 are all refused.
TEST_F(CollectionTest, IndexErrorsGoToError) {
  TQuietCollection c(4, 4);
  c.Insert(7);
  EXPECT_EQ(c.At(1), 0u);
  c.AtDelete(-1);
  c.AtPut(5, 1);
  EXPECT_FALSE(c.AtInsert(3, 1));
  ASSERT_EQ(c.errors.size(), 4u);
  for (auto& e : c.errors) EXPECT_EQ(e.first, coIndexError);
  // The info of an index error is the index that was asked for.
  EXPECT_EQ(c.errors[0].second, 1);
  EXPECT_EQ(c.Count(), 1);
}

// The death test runs in a child process, so the exit does not end the test program.
TEST_F(CollectionTest, DefaultIndexErrorEndsWithRunError213) {
  EXPECT_EXIT(
      {
        TCollection c(1, 1);
        c.At(3);
      },
      ::testing::ExitedWithCode(213), "Laufzeitfehler 213");
}

TEST_F(CollectionTest, FreeAllAndAtFreeFreeItemsDeleteAllDoesNot) {
  TFreeingCollection c(4, 4);
  for (TItem v : {1u, 2u, 3u, 4u}) c.Insert(v);
  c.AtFree(1);
  EXPECT_EQ(c.freed, (std::vector<TItem>{2}));
  c.Free(4);
  EXPECT_EQ(c.freed, (std::vector<TItem>{2, 4}));
  // DeleteAll forgets the items without calling FreeItem, so 1 and 3 never reach freed.
  c.DeleteAll();
  EXPECT_EQ(c.Count(), 0);
  EXPECT_EQ(c.freed.size(), 2u);
  c.Insert(9);
  c.FreeAll();
  EXPECT_EQ(c.freed, (std::vector<TItem>{2, 4, 9}));
}

TEST_F(CollectionTest, FirstAndLastThat) {
  TCollection c(4, 4);
  for (TItem v : {3u, 8u, 5u, 10u}) c.Insert(v);
  auto even = [](TItem v) { return v % 2 == 0; };
  EXPECT_EQ(c.FirstThat(even), 8u);
  EXPECT_EQ(c.LastThat(even), 10u);
  EXPECT_EQ(c.FirstIndexThat(even), 1);
  EXPECT_EQ(c.FirstIndexThat([](TItem v) { return v > 100; }), -1);
  // 0 means nothing found, so an item of value 0 would look the same; FirstIndexThat is
  // unambiguous with its -1.
  EXPECT_EQ(c.FirstThat([](TItem v) { return v > 100; }), 0u);
}

TEST_F(CollectionTest, SortedInsertSearchAndDuplicates) {
  TSortedCollection c(4, 4);
  for (TItem v : {50u, 10u, 30u, 20u, 40u}) c.Insert(v);
  EXPECT_EQ(ItemsOf(c), (std::vector<TItem>{10, 20, 30, 40, 50}));
  int index = -1;
  EXPECT_TRUE(c.Search(30, index));
  EXPECT_EQ(index, 2);
  // On a miss index is where the item would have to go: 35 belongs before the 40 at 3, and 99 at
  // 5, behind the last item.
  EXPECT_FALSE(c.Search(35, index));
  EXPECT_EQ(index, 3);
  EXPECT_FALSE(c.Search(5, index));
  EXPECT_EQ(index, 0);
  EXPECT_FALSE(c.Search(99, index));
  EXPECT_EQ(index, 5);
  EXPECT_EQ(c.Insert(30), -1);
  EXPECT_EQ(c.Count(), 5);
  c.Duplicates = true;
  // The new 30 goes behind the one at 2, which moves 40 from 3 to 4.
  EXPECT_EQ(c.Insert(30), 3);
  EXPECT_EQ(c.Count(), 6);
  EXPECT_EQ(c.IndexOf(40), 4);
}

// Sorts pointers to pairs by their first member, so that equal keys with different items
// can be told apart.
class TPairCollection : public TSortedCollection {
 public:
  using TSortedCollection::TSortedCollection;
  TItem KeyOf(TItem item) override { return ItemPtr<std::pair<int, int>>(item)->first; }
};

// Three items share the key 2. Inserted as b, c1, c2, they keep that order at 1, 2 and 3.
TEST_F(CollectionTest, DuplicatesGoAfterTheirEqualsAndIndexOfFindsTheItem) {
  std::pair<int, int> a{1, 0}, b{2, 0}, c1{2, 1}, c2{2, 2}, d{3, 0};
  TPairCollection c(4, 4);
  c.Duplicates = true;
  for (auto* p : {&d, &b, &a, &c1, &c2}) c.Insert(ItemOf(p));
  std::vector<int> seconds;
  c.ForEach([&](TItem item) { seconds.push_back(ItemPtr<std::pair<int, int>>(item)->second); });
  EXPECT_EQ(seconds, (std::vector<int>{0, 0, 1, 2, 0}));
  // A search by key alone could stop at any of the three; IndexOf has to go on to the very item.
  EXPECT_EQ(c.IndexOf(ItemOf(&c2)), 3);
  // Its key is there but the item is not, so an equal key is not enough for a match.
  std::pair<int, int> absent{2, 9};
  EXPECT_EQ(c.IndexOf(ItemOf(&absent)), -1);
}

TEST_F(CollectionTest, StringCollectionOrdersBytewiseAndOwnsItsStrings) {
  TStringCollection c(2, 2);
  // Compared as signed characters, 0x84 would be negative and come first. Capitals precede small
  // letters, as 0x41 is less than 0x61.
  for (const char* s : {"beta", "Alpha", "\x84gypten", "alpha"}) c.InsertString(s);
  EXPECT_EQ(c.InsertString("beta"), -1);
  ASSERT_EQ(c.Count(), 4);
  EXPECT_EQ(c.StringAt(0), "Alpha");
  EXPECT_EQ(c.StringAt(1), "alpha");
  EXPECT_EQ(c.StringAt(2), "beta");
  EXPECT_EQ(c.StringAt(3), "\x84gypten");  // byte 0x84 sorts after ASCII
}

TEST_F(CollectionTest, StreamFormRoundTrip) {
  TMemoryStream s;
  {
    TCollection c(7, 3);
    // The item with all bits set shows that the full 32 bits survive the stream.
    for (TItem v : {1u, 0xFFFFFFFFu, 42u}) c.Insert(v);
    c.Store(s);
  }
  ASSERT_TRUE(s.Ok());
  // count, limit, delta, then three 32-bit items
  EXPECT_EQ(s.Data().size(), 6u + 12u);
  s.Seek(0);
  // Made with 0 and 0, so the limit of 7 and the delta of 3 can only come from the stream.
  TCollection back(0, 0);
  ASSERT_TRUE(back.Load(s));
  EXPECT_EQ(ItemsOf(back), (std::vector<TItem>{1, 0xFFFFFFFFu, 42}));
  EXPECT_EQ(back.Limit(), 7);
  EXPECT_EQ(back.Delta(), 3);
}

TEST_F(CollectionTest, SortedAndStringStreamFormsRoundTrip) {
  TMemoryStream s;
  {
    TStringCollection c(4, 4);
    // The flag is part of the stream form; without it the second "b" would be refused here.
    c.Duplicates = true;
    for (const char* t : {"b", "a", "b"}) c.InsertString(t);
    c.Store(s);
  }
  s.Seek(0);
  TStringCollection back(0, 0);
  ASSERT_TRUE(back.Load(s));
  EXPECT_TRUE(back.Duplicates);
  ASSERT_EQ(back.Count(), 3);
  EXPECT_EQ(back.StringAt(0), "a");
  EXPECT_EQ(back.StringAt(2), "b");
}

struct TBadForm {
  const char* name;
  std::vector<uint8_t> bytes;
  TStreamStatus expected;
};

// Test lists and ctest show the case by its name.
void PrintTo(const TBadForm& c, std::ostream* os) {
  *os << c.name;
}

class CollectionBadStreamTest : public ::testing::TestWithParam<TBadForm> {};

TEST_P(CollectionBadStreamTest, IsRejectedAndLeavesTheCollectionEmpty) {
  const TBadForm& form = GetParam();
  TMemoryStream s(form.bytes.data(), form.bytes.size());
  TStringCollection c(2, 2);
  // A failed Load does not bring back the old contents: this string is gone afterwards, whichever
  // form was read.
  c.InsertString("kept?");
  EXPECT_FALSE(c.Load(s));
  EXPECT_EQ(s.Status(), form.expected);
  EXPECT_EQ(c.Count(), 0);
}

// The first six bytes are count, limit and delta, 16 bits each with the low byte first: 0xFF, 0xFF
// is -1 and 0xFE, 0xFF is -2. Values that contradict each other or the allowed range give
// stFormatError, bytes that run out give stReadError. "Truncated" promises two items and ends
// before both are there; "MissingDuplicatesFlag" is a complete empty collection up to the flag.
INSTANTIATE_TEST_SUITE_P(
    Forms, CollectionBadStreamTest,
    ::testing::Values(
        TBadForm{"NegativeCount", {0xFF, 0xFF, 4, 0, 4, 0}, TStreamStatus::stFormatError},
        TBadForm{"CountAboveLimit", {5, 0, 4, 0, 4, 0}, TStreamStatus::stFormatError},
        TBadForm{"LimitAboveMaximum", {1, 0, 0xFF, 0x7F, 4, 0}, TStreamStatus::stFormatError},
        TBadForm{"NegativeDelta", {0, 0, 0, 0, 0xFE, 0xFF}, TStreamStatus::stFormatError},
        TBadForm{"Truncated", {2, 0, 2, 0, 2, 0, 1, 'a'}, TStreamStatus::stReadError},
        TBadForm{"MissingDuplicatesFlag", {0, 0, 0, 0, 0, 0}, TStreamStatus::stReadError},
        TBadForm{"Empty", {}, TStreamStatus::stReadError}),
    [](const auto& p) { return std::string(p.param.name); });

// An overflow does not end the program here: it is noted in Status and Valid, which the owner has
// to check.
TEST_F(CollectionTest, StatusCollectionStoresInfoAndClearsValid) {
  TStatusCollection c(1, 0);
  EXPECT_EQ(c.Status, 0);
  EXPECT_TRUE(c.Valid);
  c.Insert(1);
  EXPECT_EQ(c.Insert(2), -1);  // full: overflow
  EXPECT_EQ(c.Status, kCollectionNoRoom);
  EXPECT_FALSE(c.Valid);
  // A later error replaces the info of the earlier one.
  c.Error(0, 5);
  EXPECT_EQ(c.Status, 5);
}

// Just the overflow is softened; a wrong index still ends the program with 213, as in the base
// class.
TEST_F(CollectionTest, StatusCollectionIndexErrorStillEndsTheProgram) {
  EXPECT_EXIT(
      {
        TStatusCollection c(1, 0);
        c.AtDelete(4);
      },
      ::testing::ExitedWithCode(213), "");
}

TEST_F(CollectionTest, StatusCollectionStreamFormAppendsStatusAndValid) {
  TMemoryStream s;
  {
    TStatusCollection c(2, 2);
    c.Insert(3);
    c.Error(0, 5);
    c.Store(s);
  }
  // Six bytes of header, one item of four, then two for Status at offset 10 and one for Valid at
  // 12.
  ASSERT_EQ(s.Data().size(), 6u + 4u + 3u);
  EXPECT_EQ(s.Data()[10], 5);
  EXPECT_EQ(s.Data()[12], 0);
  s.Seek(0);
  TStatusCollection back(0, 0);
  ASSERT_TRUE(back.Load(s));
  EXPECT_EQ(back.Status, 5);
  EXPECT_FALSE(back.Valid);
  EXPECT_EQ(back.At(0), 3u);
}

}  // namespace
}  // namespace quill
