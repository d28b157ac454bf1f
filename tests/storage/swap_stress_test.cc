// Randomised, seeded runs of allocate / write / free / re-read against a model, in each level
// configuration: every string must read back intact, freed space must be reused, and the free
// figures must agree with what the model says is allocated.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "swap_test_support.h"

namespace quill {
namespace {

using swap_test::EmsKBFor;
using swap_test::XmsKBFor;

// Drives swap memory with seeded random strings and compares it with a simple model after each
// phase. Start sets up the levels for the case, then Allocate and FreeAt change the swap memory
// and the model together, with Account booking bytes per page or as conventional. CheckEverything
// holds the real contents, free lists and figures against that model. The test builds up, mixes
// traffic, frees everything and loads the first strings again, which shows whether freed space is
// reused.
struct StressCase {
  const char* name;
  bool enabled;
  uint32_t emsKB;
  uint32_t xmsKB;
  bool swapFile;
  uint16_t maxDiskPages;
  uint32_t seed;
};

// Test lists and ctest show the case by its name.
void PrintTo(const StressCase& c, std::ostream* os) {
  *os << c.name;
}

// AllThreeFill has nine pages, 589608 usable bytes, for 12000 strings averaging roughly 130 bytes
// a block, about 1.5 MB, so it spills into conventional memory. The other cases each exercise one
// level or none.
const StressCase kCases[] = {
    {"EmsOnly", true, kDefaultEmsKB, 0, false, 0, 11},
    {"XmsOnly", true, 0, kDefaultXmsKB, false, 0, 22},
    {"DiskOnly", true, 0, 0, true, 300, 33},
    {"AllThreeFill", true, EmsKBFor(3), XmsKBFor(3), true, 3, 44},
    {"SwapOff", false, 0, 0, false, 0, 55},
};

struct TLive {
  TSwapHandle handle;
  std::string text;
};

// Every live string is in live_ with its expected text, and its block size is booked under its
// page or as conventional. The two must change together, so tests go through Allocate and FreeAt
// rather than calling the swap functions directly.
class SwapStressTest : public swap_test::SwapFixture,
                       public ::testing::WithParamInterface<StressCase> {
 protected:
  void Start() {
    const StressCase& c = GetParam();
    TSwapConfig config = swap_test::Config(c.emsKB, c.xmsKB, c.swapFile, dir_);
    config.enabled = c.enabled;
    config.maxDiskPages = c.maxDiskPages;
    SwapInitWith(config);
    random_.seed(c.seed);
  }

  // Lengths stop at 254, so no string is cut at the 255 limit. The bytes take any value, so zeros
  // inside a string must survive as well.
  std::string RandomText() {
    size_t length = std::uniform_int_distribution<size_t>(0, 254)(random_);
    std::string s(length, '\0');
    for (char& ch : s) ch = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random_));
    return s;
  }

  // One byte is added to the length and the sum rounded up to four: 3 gives 4, 4 gives 8, 254
  // gives 256. This must match the real block sizes or the per-page totals in CheckEverything
  // fail.
  static uint32_t BlockSize(const std::string& s) {
    return (static_cast<uint32_t>(s.size()) + 4) & ~3u;
  }

  void Allocate(const std::string& text) {
    TSwapHandle h = SwapNewStr(text);
    ASSERT_NE(h, kNullSwapHandle);
    Account(h, text, +1);
    live_.push_back({h, text});
  }

  // The last entry fills the gap, which avoids shifting the list but changes its order, so indexes
  // do not survive a call. The item is copied out first because its slot is overwritten.
  void FreeAt(size_t index) {
    TLive item = live_[index];
    live_[index] = live_.back();
    live_.pop_back();
    ASSERT_EQ(SwapGetStr(item.handle), item.text);
    // Booking comes before the dispose, which sets the handle to null and with it loses the page
    // number.
    Account(item.handle, item.text, -1);
    SwapDisposeStr(item.handle);
    ASSERT_EQ(item.handle, kNullSwapHandle);
  }

  void Account(TSwapHandle h, const std::string& text, int sign) {
    uint32_t size = BlockSize(text);
    if (IsConventionalHandle(h)) {
      convBlocks_ += sign;
      convBytes_ += sign * static_cast<int64_t>(size);
    } else {
      uint32_t page = SwapPageOf(h);
      // Pages are numbered from 1, so entry 0 stays unused.
      if (allocated_.size() <= page) allocated_.resize(page + 1);
      allocated_[page] += sign * static_cast<int64_t>(size);
    }
  }

  void CheckEverything() {
    for (const TLive& item : live_) ASSERT_EQ(SwapGetStr(item.handle), item.text);
    TSwapStats stats = SwapGetStats();
    ASSERT_EQ(stats.conventionalBlocks, convBlocks_);
    ASSERT_EQ(stats.conventionalBytes, convBytes_);
    uint32_t pages = uint32_t{stats.emsPages} + stats.xmsPages + stats.diskPages;
    // A page may exist without the model having booked anything on it, so the table grows to cover
    // every page number.
    allocated_.resize(std::max<size_t>(allocated_.size(), pages + 1));
    int64_t freeByKind[3] = {0, 0, 0};
    uint32_t largest = 0;
    for (uint32_t page = 1; page <= pages; ++page) {
      uint32_t total = 0, end = kSwapPageHeader;
      for (const TSwapFreeBlock& b : SwapPageFreeBlocks(page)) {
        // The first block only has to lie behind the header. Later ones must start beyond the end
        // of the one before: after {8, 20} an offset of 28 would mean two neighbours that were not
        // merged.
        ASSERT_GT(b.offset, end == kSwapPageHeader ? 0u : end)
            << "free blocks adjacent or unordered";
        ASSERT_GE(b.offset, end);
        ASSERT_EQ(b.size % 4, 0);
        end = uint32_t{b.offset} + b.size;
        ASSERT_LE(end, kSwapPageSize);
        total += b.size;
        largest = std::max<uint32_t>(largest, b.size);
      }
      ASSERT_EQ(total, kSwapUsableBytes - allocated_[page]) << "page " << page;
      freeByKind[static_cast<int>(SwapPageKind(page))] += total;
    }
    const StressCase& c = GetParam();
    if (!stats.swapOn) {
      ASSERT_EQ(SwapFreeEMS() + SwapFreeXMS() + SwapFreeDisk() + SwapAvail(), 0u);
      return;
    }
    int64_t emsGrowth = 0, xmsGrowth = 0;
    if (stats.emsPresent) {
      // EMS is counted in 16 KB units, four to a swap page, with four more set aside. For 256 KB
      // and two pages in use, 16 - 12 leaves 4 units, room for one more page.
      int64_t unallocated = c.emsKB / 16 - 4 * (stats.emsPages + 1);
      emsGrowth = std::min<int64_t>(unallocated / 4, kMaxSwapPagesPerLevel - stats.emsPages);
      ASSERT_EQ(SwapFreeEMS(), freeByKind[0] + emsGrowth * kSwapUsableBytes);
    }
    if (stats.xmsPresent) {
      // XMS sets nothing aside: each page costs 64 KB, so 256 KB with three pages in use can grow
      // by one.
      xmsGrowth = std::min<int64_t>((c.xmsKB - 64 * stats.xmsPages) / 64,
                                    kMaxSwapPagesPerLevel - stats.xmsPages);
      ASSERT_EQ(SwapFreeXMS(), freeByKind[2] + xmsGrowth * kSwapUsableBytes);
    }
    if (stats.swapFilePresent) {
      // The model does not predict how far the file can grow, so it checks only that the excess is
      // a whole number of pages within the case's limit.
      int64_t beyond = int64_t{SwapFreeDisk()} - freeByKind[1];
      ASSERT_GE(beyond, 0);
      ASSERT_EQ(beyond % kSwapUsableBytes, 0);
      ASSERT_LE(beyond / kSwapUsableBytes, c.maxDiskPages - stats.diskPages);
    }
    uint32_t avail = SwapAvail();
    ASSERT_GE(avail, largest);
    // A page that can still be added offers a full 65512 bytes, more than any partly used page.
    if (emsGrowth > 0 || xmsGrowth > 0) {
      ASSERT_EQ(avail, kSwapUsableBytes);
    }
  }

  int64_t SwapBytesInUse() const {
    int64_t sum = 0;
    for (int64_t bytes : allocated_) sum += bytes;
    return sum;
  }

  std::mt19937 random_;
  int64_t peakSwapBytes_ = 0;
  std::vector<TLive> live_;
  std::vector<int64_t> allocated_;  // bytes in use per page, by the model
  uint32_t convBlocks_ = 0;
  int64_t convBytes_ = 0;
};

TEST_P(SwapStressTest, RandomTrafficReadsBackIntact) {
  Start();
  // Build-up without frees, as a text is loaded.
  std::vector<std::string> firstTexts;
  for (int i = 0; i < 12000; ++i) {
    firstTexts.push_back(RandomText());
    ASSERT_NO_FATAL_FAILURE(Allocate(firstTexts.back()));
  }
  ASSERT_NO_FATAL_FAILURE(CheckEverything());
  TSwapStats built = SwapGetStats();
  uint32_t builtPages = uint32_t{built.emsPages} + built.xmsPages + built.diskPages;

  // Mixed traffic: allocate, free at random, re-read at random.
  for (int step = 1; step <= 40000; ++step) {
    int what = std::uniform_int_distribution<int>(0, 99)(random_);
    // Half the steps allocate, 35 in 100 free and the rest read. The surplus of allocations keeps
    // the set growing, and an empty list forces an allocation because size() - 1 would wrap
    // around.
    if (what < 50 || live_.empty()) {
      ASSERT_NO_FATAL_FAILURE(Allocate(RandomText()));
    } else if (what < 85) {
      size_t index = std::uniform_int_distribution<size_t>(0, live_.size() - 1)(random_);
      ASSERT_NO_FATAL_FAILURE(FreeAt(index));
    } else {
      const TLive& item =
          live_[std::uniform_int_distribution<size_t>(0, live_.size() - 1)(random_)];
      ASSERT_EQ(SwapGetStr(item.handle), item.text);
    }
    peakSwapBytes_ = std::max(peakSwapBytes_, SwapBytesInUse());
    // The full check reads every live string again, so it runs four times rather than at each
    // step.
    if (step % 10000 == 0) {
      ASSERT_NO_FATAL_FAILURE(CheckEverything()) << "step " << step;
    }
  }

  // Everything freed: each page is one free block again.
  while (!live_.empty()) ASSERT_NO_FATAL_FAILURE(FreeAt(live_.size() - 1));
  ASSERT_NO_FATAL_FAILURE(CheckEverything());
  TSwapStats emptied = SwapGetStats();
  uint32_t pages = uint32_t{emptied.emsPages} + emptied.xmsPages + emptied.diskPages;
  for (uint32_t page = 1; page <= pages; ++page) {
    // Emptied pages still count as pages, and each must have merged back into a single block of
    // 65512 bytes at offset 8.
    ASSERT_EQ(SwapPageFreeBlocks(page), (std::vector<TSwapFreeBlock>{{8, kSwapUsableBytes}}));
  }
  // Pages grow only as far as the most that was ever in use, give or take fragmentation.
  EXPECT_LE(uint64_t{pages} * kSwapUsableBytes,
            std::max(peakSwapBytes_, int64_t{builtPages} * kSwapUsableBytes) * 11 / 10 +
                kSwapUsableBytes);
  EXPECT_EQ(emptied.conventionalBlocks, 0u);

  // The same text again fits into the pages that exist.
  for (const std::string& text : firstTexts) ASSERT_NO_FATAL_FAILURE(Allocate(text));
  ASSERT_NO_FATAL_FAILURE(CheckEverything());
  TSwapStats again = SwapGetStats();
  // Loading the same strings again must not add a page.
  EXPECT_EQ(uint32_t{again.emsPages} + again.xmsPages + again.diskPages, pages);
  // Placement may differ slightly from the first build-up, so up to 50 more conventional blocks
  // are accepted.
  EXPECT_LE(again.conventionalBlocks, built.conventionalBlocks + 50);
  if (std::string(GetParam().name) == "AllThreeFill") {
    EXPECT_EQ(built.emsPages, 3);
    EXPECT_EQ(built.xmsPages, 3);
    EXPECT_EQ(built.diskPages, 3);
    EXPECT_GT(built.conventionalBlocks, 0u);
    EXPECT_EQ(hooks_.information.size(), 1u);
  }
  if (!GetParam().enabled) {
    EXPECT_EQ(again.conventionalBlocks, firstTexts.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, SwapStressTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StressCase>& param) {
                           // The name becomes part of the test's name, so it must be unique and
                           // made of letters and digits.
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace quill
