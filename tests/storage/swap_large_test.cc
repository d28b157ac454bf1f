// Large text sets with EMS and XMS off: the swap file holds as much as the disk and the page
// numbering allow, and every string reads back intact.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "storage/store_host.h"
#include "storage/text_store.h"
#include "swap_test_support.h"

namespace quill {
namespace {

struct TLargeCase {
  const char* name;
  TSwapOptimization optimization;
  size_t convKB;
};

class SwapLargeTest : public swap_test::SwapFixture,
                      public ::testing::WithParamInterface<TLargeCase> {
 protected:
  void SetUp() override {
    SwapFixture::SetUp();
    SetSwapOptimization(GetParam().optimization);
    ConvSetBudget(GetParam().convKB * 1024);
    Init(0, 0);
  }
};
class SwapStressLargeTest : public SwapLargeTest {};
class SwapTextsLargeTest : public SwapLargeTest {};

// The string number i: its length and bytes follow from i alone, so the test keeps no copy.
std::string TextOf(uint32_t i) {
  std::string s((i * 2654435761u >> 8) % 255, '\0');
  for (size_t k = 0; k < s.size(); ++k) s[k] = static_cast<char>((i + k * 131) & 0xFF);
  return s;
}

// More than 20 MB of strings, then frees and re-allocations at random: all read back intact.
TEST_P(SwapStressLargeTest, OverTwentyMegabytesKeepsEveryString) {
  std::vector<TSwapHandle> handles;
  std::vector<uint32_t> ids;
  uint64_t bytes = 0;
  uint32_t next = 0;
  while (bytes < (uint64_t{24} << 20)) {
    std::string s = TextOf(next);
    TSwapHandle h = SwapNewStr(s);
    ASSERT_NE(h, kNullSwapHandle) << "string " << next;
    handles.push_back(h);
    ids.push_back(next++);
    bytes += s.size() + 1;
  }
  TSwapStats built = SwapGetStats();
  EXPECT_FALSE(built.emsPresent);
  EXPECT_FALSE(built.xmsPresent);
  EXPECT_FALSE(built.diskFull);
  EXPECT_GT(built.diskPages, 250) << "the swap file took only part of the text";
  EXPECT_LE(built.diskPages, kMaxSwapPagesPerLevel);
  std::mt19937 random(2024);
  for (int step = 0; step < 60000; ++step) {
    size_t k = std::uniform_int_distribution<size_t>(0, handles.size() - 1)(random);
    if (step % 3 == 0) {
      ASSERT_EQ(SwapGetStr(handles[k]), TextOf(ids[k])) << "string " << ids[k];
    } else {
      SwapDisposeStr(handles[k]);
      ids[k] = next++;
      handles[k] = SwapNewStr(TextOf(ids[k]));
      ASSERT_NE(handles[k], kNullSwapHandle);
    }
  }
  for (size_t k = 0; k < handles.size(); ++k)
    ASSERT_EQ(SwapGetStr(handles[k]), TextOf(ids[k])) << "string " << ids[k];
  EXPECT_TRUE(hooks_.fatal.empty());
  EXPECT_TRUE(hooks_.criticalCodes.empty());
  for (TSwapHandle& h : handles) SwapDisposeStr(h);
  EXPECT_EQ(SwapGetStats().conventionalBlocks, 0u);
}

// Twenty texts of about 4 MB, as many as the page numbering lets the swap file hold beside
// the conventional memory: all load, none runs out of table room.
TEST_P(SwapTextsLargeTest, TwentyTextsOfFourMegabytesLoad) {
  const std::string file = dir_ + "/big.txt";
  {
    std::string s;
    for (int i = 0; i < 16000; ++i) s += std::string(250, static_cast<char>('a' + i % 26)) + "\n";
    std::ofstream(file, std::ios::binary) << s;
  }
  TStoreHost host;  // the default host: nothing to ask
  SetStoreHost(&host);
  std::vector<std::unique_ptr<TTextStore>> stores;
  for (int k = 0; k < 20; ++k) {
    auto store = std::make_unique<TTextStore>(10, 10);
    store->LoadFromFile(file);
    ASSERT_EQ(store->Status, tsOk) << "text " << k;
    ASSERT_EQ(store->Count(), 16001) << "text " << k;
    stores.push_back(std::move(store));
  }
  for (int k = 0; k < 20; k += 7)
    for (int i = 0; i < 16000; i += 997)
      ASSERT_EQ(stores[k]->GetLine(i), std::string(250, static_cast<char>('a' + i % 26)));
  EXPECT_GT(SwapGetStats().diskPages, 200);
  stores.clear();
  SetStoreHost(nullptr);
}

std::string CaseName(const ::testing::TestParamInfo<TLargeCase>& p) {
  return p.param.name;
}

// Speed with the whole budget keeps 24 MB in conventional memory; the swap file is reached
// with the other option, or with less memory.
INSTANTIATE_TEST_SUITE_P(
    EmsXmsOff, SwapStressLargeTest,
    ::testing::Values(TLargeCase{"ManyWindows", TSwapOptimization::ManyWindows, 65536},
                      TLargeCase{"SpeedSmallMemory", TSwapOptimization::Speed, 8192}),
    CaseName);
INSTANTIATE_TEST_SUITE_P(EmsXmsOff, SwapTextsLargeTest,
                         ::testing::Values(TLargeCase{"ManyWindows", TSwapOptimization::ManyWindows,
                                                      65536},
                                           TLargeCase{"Speed", TSwapOptimization::Speed, 65536}),
                         CaseName);

}  // namespace
}  // namespace quill
