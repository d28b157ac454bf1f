// The free list of one swap page: carving and the four ways a freed block joins its neighbours.
#include "storage/swap_page.h"

#include <gtest/gtest.h>

#include <vector>

namespace quill {
namespace {

using swap_page::Carve;
using swap_page::Release;

class SwapPageTest : public ::testing::Test {
 protected:
  void SetUp() override { swap_page::Format(page_.data(), 7, TSwapPageKind::Xms); }
  std::vector<TSwapFreeBlock> Free() const { return swap_page::FreeBlocks(page_.data()); }
  std::vector<uint8_t> page_ = std::vector<uint8_t>(kSwapPageSize);
};

TEST_F(SwapPageTest, FreshPageHasHeaderAndOneFreeBlock) {
  EXPECT_EQ(swap_page::Number(page_.data()), 7);
  EXPECT_EQ(swap_page::Kind(page_.data()), TSwapPageKind::Xms);
  EXPECT_TRUE(swap_page::Dirty(page_.data()));
  ASSERT_EQ(Free().size(), 1u);
  EXPECT_EQ(Free()[0], (TSwapFreeBlock{8, 65512}));
  // Header bytes as laid out: number, dirty, kind, first free offset, segment.
  EXPECT_EQ(page_[0], 7);
  EXPECT_EQ(page_[1], 0);
  EXPECT_EQ(page_[2], 1);
  EXPECT_EQ(page_[3], 2);
  EXPECT_EQ(page_[4] | page_[5] << 8, 8);
  EXPECT_EQ(page_[6] | page_[7] << 8, 0);
}

TEST_F(SwapPageTest, CarvesFromTheFrontAndKeepsTheRestFree) {
  EXPECT_EQ(Carve(page_.data(), 256), 8);
  EXPECT_EQ(Carve(page_.data(), 4), 264);
  ASSERT_EQ(Free().size(), 1u);
  EXPECT_EQ(Free()[0], (TSwapFreeBlock{268, 65512 - 260}));
}

TEST_F(SwapPageTest, ExactFitLeavesTheList) {
  EXPECT_EQ(Carve(page_.data(), kSwapUsableBytes), 8);
  EXPECT_TRUE(Free().empty());
  EXPECT_EQ(Carve(page_.data(), 4), 0);
}

TEST_F(SwapPageTest, RemainderSmallerThanAHeaderIsNoRoom) {
  // A free block of 8 bytes takes 8 or 4 (leaving 4), a block of 12 cannot leave 0 < rest < 4.
  ASSERT_EQ(Carve(page_.data(), kSwapUsableBytes - 8), 8);
  EXPECT_EQ(Carve(page_.data(), 8), 65512);
  EXPECT_TRUE(Free().empty());
}

TEST_F(SwapPageTest, RejectsSizesThatAreNotBlockSizes) {
  EXPECT_EQ(Carve(page_.data(), 0), 0);
  EXPECT_EQ(Carve(page_.data(), 6), 0);
  EXPECT_EQ(Carve(page_.data(), kSwapUsableBytes + 4), 0);
}

// Three neighbouring blocks A B C carved from the front, then freed in every order: the list
// ends as one block over the whole page whatever the order, and every step is one of the four
// cases (no neighbour, preceding, following, both).
TEST_F(SwapPageTest, NeighbouringFreesMergeInAnyOrder) {
  const int orders[][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (const auto& order : orders) {
    SetUp();
    uint16_t blocks[3];
    for (uint16_t& b : blocks) b = Carve(page_.data(), 100);
    uint16_t guard = Carve(page_.data(), 100);  // keeps C's right neighbour allocated
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(Release(page_.data(), blocks[order[i]], 100));
      uint32_t total = 0;
      uint16_t last = 0;
      for (const TSwapFreeBlock& f : Free()) {
        EXPECT_GT(f.offset, last);
        EXPECT_NE(uint32_t{last}, f.offset) << "adjacent free blocks were not merged";
        total += f.size;
        last = static_cast<uint16_t>(f.offset + f.size);
      }
      EXPECT_EQ(total, 65512u - 400 + 100u * (i + 1));
    }
    std::vector<TSwapFreeBlock> free = Free();
    ASSERT_EQ(free.size(), 2u) << order[0] << order[1] << order[2];
    EXPECT_EQ(free[0], (TSwapFreeBlock{8, 300}));
    ASSERT_TRUE(Release(page_.data(), guard, 100));
    ASSERT_EQ(Free().size(), 1u);
    EXPECT_EQ(Free()[0], (TSwapFreeBlock{8, 65512}));
  }
}

TEST_F(SwapPageTest, EachMergeCaseGivesTheCombinedBlock) {
  struct Case {
    const char* name;
    std::vector<int> freeFirst;  // of blocks 0..4, each 20 bytes
    int freed;
    std::vector<TSwapFreeBlock> expected;  // free list before the tail block
  };
  const Case cases[] = {
      {"neither", {}, 2, {{48, 20}}},
      {"preceding", {1}, 2, {{28, 40}}},
      {"following", {3}, 2, {{48, 40}}},
      {"both", {1, 3}, 2, {{28, 60}}},
      {"first block, gaps behind", {2, 4}, 0, {{8, 20}, {48, 20}}},  // 4 joins the tail
  };
  for (const Case& c : cases) {
    SetUp();
    uint16_t blocks[5];
    for (uint16_t& b : blocks) b = Carve(page_.data(), 20);
    for (int i : c.freeFirst) ASSERT_TRUE(Release(page_.data(), blocks[i], 20));
    ASSERT_TRUE(Release(page_.data(), blocks[c.freed], 20)) << c.name;
    std::vector<TSwapFreeBlock> free = Free();
    ASSERT_EQ(free.size(), c.expected.size() + 1) << c.name;
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(free[i], c.expected[i]) << c.name;
  }
}

TEST_F(SwapPageTest, BadFreesAreRejectedAndLeaveThePageAlone) {
  uint16_t a = Carve(page_.data(), 64);
  uint16_t b = Carve(page_.data(), 64);
  Carve(page_.data(), 64);
  ASSERT_TRUE(Release(page_.data(), b, 64));
  std::vector<uint8_t> before = page_;
  EXPECT_FALSE(Release(page_.data(), b, 64));     // twice
  EXPECT_FALSE(Release(page_.data(), a, 68));     // runs into the free block
  EXPECT_FALSE(Release(page_.data(), b + 4, 8));  // inside the free block
  EXPECT_FALSE(Release(page_.data(), 4, 4));      // the header
  EXPECT_FALSE(Release(page_.data(), 65516, 8));  // past the page
  EXPECT_FALSE(Release(page_.data(), 66, 4));     // not on the block grid
  EXPECT_EQ(page_, before);
}

TEST_F(SwapPageTest, SummaryFollowsTheList) {
  uint16_t a = Carve(page_.data(), 40);
  Carve(page_.data(), 40);
  Release(page_.data(), a, 40);
  swap_page::TFreeSummary s = swap_page::Summarize(page_.data());
  EXPECT_EQ(s.total, 65512u - 40);
  EXPECT_EQ(s.largest, 65512 - 80);
}

TEST_F(SwapPageTest, DamagedLinksEndTheWalk) {
  uint16_t a = Carve(page_.data(), 40);
  Carve(page_.data(), 40);
  Release(page_.data(), a, 40);
  // Point the first free block back at itself.
  page_[a] = static_cast<uint8_t>(a);
  page_[a + 1] = static_cast<uint8_t>(a >> 8);
  EXPECT_EQ(Free().size(), 1u);
  EXPECT_EQ(swap_page::Summarize(page_.data()).total, 40u);
}

}  // namespace
}  // namespace quill
