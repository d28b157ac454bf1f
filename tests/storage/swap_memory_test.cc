// Allocation in swap memory: where blocks go, handles and pointers, the figures, bad handles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "swap_test_support.h"

namespace quill {
namespace {

using swap_test::EmsKBFor;
using swap_test::SwapFixture;
using swap_test::XmsKBFor;

// Checks where swap memory places a block and what figures it then reports, one rule to a test.
// The tests bring up EMS, XMS and swap-file levels of chosen sizes through Init or SwapInitWith,
// then compare page numbers, page kinds and free bytes with exact values. A 60000-byte block
// leaves 5512 of a page's 65512 usable bytes, so a second one needs another page and a test can
// steer allocation page by page. Fill and Holds write and check a seeded pattern, fetching the
// pointer anew each time because a page in the frame can be displaced.
constexpr uint16_t kBig = 60000;  // one block per page

uint32_t FreeBytesOf(uint32_t page) {
  uint32_t total = 0;
  for (const TSwapFreeBlock& b : SwapPageFreeBlocks(page)) total += b.size;
  return total;
}

// The ASSERT leaves only this helper, so the calling test carries on after a null pointer. Because
// 7 is odd, the pattern passes through all 256 byte values before it repeats, and blocks filled
// with different seeds differ at every offset.
void Fill(TSwapHandle h, uint32_t bytes, uint8_t seed) {
  uint8_t* p = SwapPtr(h);
  ASSERT_NE(p, nullptr);
  for (uint32_t i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(seed + i * 7);
}

bool Holds(TSwapHandle h, uint32_t bytes, uint8_t seed) {
  const uint8_t* p = SwapPtr(h);
  if (!p) return false;
  for (uint32_t i = 0; i < bytes; ++i)
    if (p[i] != static_cast<uint8_t>(seed + i * 7)) return false;
  return true;
}

class SwapMemoryTest : public SwapFixture {};

TEST_F(SwapMemoryTest, FirstAllocationWithoutEmsOrXmsCreatesDiskPage1) {
  Init(0, 0);
  TSwapStats before = SwapGetStats();
  ASSERT_TRUE(before.swapOn);
  EXPECT_FALSE(before.emsPresent);
  EXPECT_FALSE(before.xmsPresent);
  ASSERT_TRUE(before.swapFilePresent);
  EXPECT_EQ(before.diskPages, 0);

  TSwapHandle h = SwapNewStr("erste Zeile");
  EXPECT_EQ(SwapPageOf(h), 1u);
  // Offsets count from the start of the page, and its 8-byte header comes first.
  EXPECT_EQ(SwapOffsetOf(h), 8u);
  EXPECT_EQ(SwapPageKind(1), TSwapPageKind::Disk);
  TSwapStats after = SwapGetStats();
  EXPECT_EQ(after.diskPages, 1);
  EXPECT_TRUE(after.exhausted);
  EXPECT_TRUE(hooks_.information.empty());  // no EMS/XMS pages: no message
  EXPECT_EQ(after.swapFileBytes, kSwapPageSize);
  EXPECT_EQ(SwapGetStr(h), "erste Zeile");
}

TEST_F(SwapMemoryTest, FirstAllocationGoesToTheFirstLevelPresent) {
  struct Case {
    uint32_t emsKB, xmsKB;
    TSwapPageKind kind;
  };
  const Case cases[] = {{EmsKBFor(2), XmsKBFor(2), TSwapPageKind::Ems},
                        {0, XmsKBFor(2), TSwapPageKind::Xms},
                        {EmsKBFor(0), XmsKBFor(2), TSwapPageKind::Xms}};
  for (const Case& c : cases) {
    Init(c.emsKB, c.xmsKB);
    TSwapHandle h = SwapNewStr("abc");
    EXPECT_EQ(SwapPageOf(h), 1u);
    EXPECT_EQ(SwapPageKind(1), c.kind);
    EXPECT_FALSE(SwapGetStats().exhausted);
    SwapDone();
  }
}

TEST_F(SwapMemoryTest, StringBlockSizesAreRoundedToFour) {
  Init(EmsKBFor(2), 0);
  struct Case {
    size_t length;
    uint32_t block;
  };
  const Case cases[] = {{254, 256}, {0, 4}, {3, 4}, {4, 8}, {255, 256}, {300, 256}};
  for (const Case& c : cases) {
    // Pages are created on demand, so before the first allocation page 1 does not exist and the
    // figure for a fresh page stands in for its free list.
    uint32_t before = SwapGetStats().emsPages ? FreeBytesOf(1) : kSwapUsableBytes;
    TSwapHandle h = SwapNewStr(std::string(c.length, 'x'));
    ASSERT_EQ(SwapPageOf(h), 1u);
    // A string takes its length plus one byte, rounded up to four: 3 gives 4, 4 gives 8, and 254
    // gives 256. Length 300 is cut to 255 first, so it also takes 256.
    EXPECT_EQ(before - FreeBytesOf(1), c.block) << c.length;
    EXPECT_EQ(SwapGetStr(h).size(), std::min<size_t>(c.length, 255));
    SwapDisposeStr(h);
    EXPECT_EQ(h, kNullSwapHandle);
    EXPECT_EQ(FreeBytesOf(1), before);
  }
}

TEST_F(SwapMemoryTest, UsablePageBytesFillAFreshPageAndOneMoreIsConventional) {
  Init(EmsKBFor(3), 0);
  // This takes 4 bytes of page 1, so a request for all 65512 usable bytes can no longer fit there
  // and has to open page 2.
  TSwapHandle small = SwapNewStr("x");
  TSwapHandle full;
  SwapGetMem(full, static_cast<uint16_t>(kSwapUsableBytes));
  EXPECT_EQ(SwapPageOf(full), 2u);
  EXPECT_EQ(SwapOffsetOf(full), 8u);
  EXPECT_TRUE(SwapPageFreeBlocks(2).empty());
  for (uint16_t size : {uint16_t(kSwapUsableBytes + 1), uint16_t(65535)}) {
    TSwapHandle over;
    SwapGetMem(over, size);
    EXPECT_TRUE(IsConventionalHandle(over)) << size;
    ASSERT_NE(SwapPtr(over), nullptr);
    std::memset(SwapPtr(over), 0xAB, size);  // the whole requested size is there
    SwapFreeMem(over, size);
  }
  // The EMS level has room for a third page, but the oversized requests must not have created one,
  // since no page could hold them.
  EXPECT_EQ(SwapGetStats().emsPages, 2);
  EXPECT_EQ(SwapGetStr(small), "x");
}

TEST_F(SwapMemoryTest, LevelsFillInOrderThenConventional) {
  TSwapConfig config = swap_test::Config(EmsKBFor(2), XmsKBFor(2), true, dir_);
  // Two pages on each of the three levels take six blocks, which leaves the seventh with nowhere
  // to go but conventional memory.
  config.maxDiskPages = 2;
  SwapInitWith(config);
  const TSwapPageKind expected[] = {TSwapPageKind::Ems, TSwapPageKind::Ems,  TSwapPageKind::Xms,
                                    TSwapPageKind::Xms, TSwapPageKind::Disk, TSwapPageKind::Disk};
  std::vector<TSwapHandle> handles;
  for (int i = 0; i < 7; ++i) {
    TSwapHandle h;
    SwapGetMem(h, kBig);
    ASSERT_NE(h, kNullSwapHandle);
    Fill(h, kBig, static_cast<uint8_t>(i));
    handles.push_back(h);
    if (i < 6) {
      EXPECT_EQ(SwapPageOf(h), static_cast<uint32_t>(i + 1));
      EXPECT_EQ(SwapPageKind(i + 1), expected[i]);
    } else {
      EXPECT_TRUE(IsConventionalHandle(h));
    }
    // The disk message comes once, with the first disk page.
    EXPECT_EQ(hooks_.information.size(), i >= 4 ? 1u : 0u) << i;
  }
  EXPECT_EQ(hooks_.information[0], kSwapDiskInfoText);
  TSwapStats stats = SwapGetStats();
  EXPECT_EQ(stats.emsPages, 2);
  EXPECT_EQ(stats.xmsPages, 2);
  EXPECT_EQ(stats.diskPages, 2);
  EXPECT_TRUE(stats.exhausted);
  // Going backwards moves from disk to XMS to EMS pages, and the second round returns to disk
  // pages after other pages have been used in between. A page lost or mixed up while being
  // exchanged shows up as a wrong pattern.
  for (int round = 0; round < 2; ++round)
    for (int i = 6; i >= 0; --i) EXPECT_TRUE(Holds(handles[i], kBig, static_cast<uint8_t>(i))) << i;
  // Every page keeps U - 60000 free; nothing can grow.
  const uint32_t rest = kSwapUsableBytes - kBig;
  // Two pages with 5512 bytes left give 11024 per level. Any page that could still be added would
  // raise the figure by 65512.
  EXPECT_EQ(SwapFreeEMS(), 2 * rest);
  EXPECT_EQ(SwapFreeXMS(), 2 * rest);
  EXPECT_EQ(SwapFreeDisk(), 2 * rest);
  // This is the largest single block to be had, not the sum over pages, hence 5512.
  EXPECT_EQ(SwapAvail(), rest);
}

TEST_F(SwapMemoryTest, MessageHookMayUseSwapMemoryItself) {
  Init(EmsKBFor(1), XmsKBFor(1));
  TSwapHandle ems, xms, fromHook = kNullSwapHandle, outer;
  SwapGetMem(ems, kBig);
  SwapGetMem(xms, kBig);
  TSwapHooks hooks;
  // The hook runs inside the SwapGetMem call for outer, when the first disk page is due. Its 6000
  // bytes exceed the 5512 left on the EMS and XMS pages, so the nested call must get a disk page
  // without upsetting the outer request.
  hooks.information = [&](const std::string&) {
    SwapGetMem(fromHook, 6000);  // needs a disk page of its own
    Fill(fromHook, 6000, 42);
  };
  SetSwapHooks(hooks);
  SwapGetMem(outer, kBig);
  ASSERT_NE(fromHook, kNullSwapHandle);
  EXPECT_NE(SwapPageOf(outer), SwapPageOf(fromHook));
  Fill(outer, kBig, 7);
  // Touching the other two pages first means the checks below do not simply read the page that was
  // used last.
  SwapPtr(ems);
  SwapPtr(xms);
  EXPECT_TRUE(Holds(fromHook, 6000, 42));
  EXPECT_TRUE(Holds(outer, kBig, 7));
}

TEST_F(SwapMemoryTest, NoDiskMessageWithoutBothEmsAndXmsPages) {
  // With XMS alone the second block still reaches the disk, but silently; the message appears in
  // the tests where both EMS and XMS pages were filled.
  Init(0, XmsKBFor(1));
  TSwapHandle a, b;
  SwapGetMem(a, kBig);
  SwapGetMem(b, kBig);
  EXPECT_EQ(SwapPageKind(SwapPageOf(b)), TSwapPageKind::Disk);
  EXPECT_TRUE(hooks_.information.empty());
}

TEST_F(SwapMemoryTest, EmsPagesFirstThenTheCurrentStoredPageThenDescriptors) {
  Init(EmsKBFor(1), XmsKBFor(3), false);
  TSwapHandle ems, x1, x2, x3;
  SwapGetMem(ems, kBig);  // page 1 (EMS)
  SwapGetMem(x1, kBig);   // page 2
  SwapGetMem(x2, kBig);   // page 3
  SwapGetMem(x3, kBig);   // page 4
  ASSERT_EQ(SwapPageOf(x3), 4u);
  SwapFreeMem(x1, kBig);
  SwapFreeMem(x3, kBig);        // page 4 is now current, page 2 comes first among descriptors
  const uint16_t kMore = 8000;  // more than the rest of a page holding kBig
  TSwapHandle h;
  SwapGetMem(h, kMore);
  EXPECT_EQ(SwapPageOf(h), 4u) << "the current XMS page has room";
  SwapFreeMem(ems, kBig);
  // The handle is overwritten without a free, so the earlier 8000 bytes on page 4 stay allocated.
  // The same happens to this block on page 1, which leaves exactly 57512 bytes there for the next
  // request.
  SwapGetMem(h, kMore);
  EXPECT_EQ(SwapPageOf(h), 1u) << "EMS pages come before the current XMS page";
  SwapGetMem(h, static_cast<uint16_t>(kSwapUsableBytes - kMore));
  EXPECT_EQ(SwapPageOf(h), 1u) << "an exact fit fills the EMS page";
  SwapPtr(x2);  // page 3 (full) becomes current: the descriptors decide
  // Page 3 has only 5512 bytes left and page 1 has none. Pages 2 and 4 could both take 8000 bytes,
  // and the lower number wins.
  SwapGetMem(h, kMore);
  EXPECT_EQ(SwapPageOf(h), 2u);
}

TEST_F(SwapMemoryTest, HandlesAndPointersConvertBothWays) {
  Init(EmsKBFor(2), 0);
  TSwapHandle h = SwapNewStr("Zeile");
  uint8_t* p = SwapPtr(h);
  EXPECT_EQ(SwapHandleOf(p), h);
  // The offset sits in the low bits of a handle, so adding to a handle moves within the block just
  // as adding to the pointer does.
  EXPECT_EQ(SwapHandleOf(p + 3), h + 3);
  TSwapHandle c;
  SwapGetMem(c, kSwapUsableBytes + 1);
  ASSERT_TRUE(IsConventionalHandle(c));
  EXPECT_EQ(SwapHandleOf(SwapPtr(c)), c);
  EXPECT_EQ(SwapHandleOf(nullptr), kNullSwapHandle);
  int unrelated = 0;
  EXPECT_EQ(SwapHandleOf(&unrelated), kNullSwapHandle);
}

TEST_F(SwapMemoryTest, NullHandleIsHarmless) {
  Init(EmsKBFor(2), 0);
  TSwapHandle h = kNullSwapHandle;
  EXPECT_EQ(SwapPtr(h), nullptr);
  SwapFreeMem(h, 10);
  SwapDisposeStr(h);
  EXPECT_EQ(SwapGetStr(h), "");
  // A request for zero bytes yields the null handle and is not reported as an error.
  SwapGetMem(h, 0);
  EXPECT_EQ(h, kNullSwapHandle);
  EXPECT_TRUE(hooks_.runErrors.empty());
}

TEST_F(SwapMemoryTest, BadHandlesEndThroughRunError204) {
  Init(EmsKBFor(2), 0);
  TSwapHandle a = SwapNewStr("a");
  // Disposing a string sets its handle to null, and freeing null is harmless. Only a copy still
  // carries the stale value that has to be caught.
  TSwapHandle copy = a;
  SwapDisposeStr(a);
  SwapFreeMem(copy, 2);  // twice
  TSwapHandle c;
  SwapGetMem(c, 65535);
  TSwapHandle cCopy = c;
  SwapFreeMem(c, 65535);
  SwapFreeMem(cCopy, 65535);                     // conventional, twice
  EXPECT_EQ(SwapPtr((40u << 20) | 8), nullptr);  // no such page
  // The hook records the error and returns, so the test runs on and can count one entry for each
  // of the three bad uses.
  EXPECT_EQ(hooks_.runErrors, (std::vector<int>{204, 204, 204}));
}

TEST_F(SwapMemoryTest, SwapOffKeepsEveryBlockConventional) {
  TSwapConfig config;
  config.enabled = false;
  SwapInitWith(config);
  TSwapHandle h = SwapNewStr("ohne Auslagerung");
  EXPECT_TRUE(IsConventionalHandle(h));
  EXPECT_EQ(SwapGetStr(h), "ohne Auslagerung");
  EXPECT_EQ(SwapAvail(), 0u);
  EXPECT_EQ(SwapFreeEMS() + SwapFreeXMS() + SwapFreeDisk(), 0u);
  EXPECT_FALSE(SwapGetStats().swapFilePresent);
}

TEST_F(SwapMemoryTest, NoRoomForTheFrameMeansSwapOff) {
  // The frame comes out of conventional memory and needs a whole page. One byte less switches
  // swapping off even though four XMS pages are on offer, while small conventional blocks still
  // succeed.
  ConvSetBudget(kSwapPageSize - 1);
  Init(0, XmsKBFor(4));
  EXPECT_FALSE(SwapGetStats().swapOn);
  TSwapHandle h = SwapNewStr("klein");
  EXPECT_TRUE(IsConventionalHandle(h));
  EXPECT_EQ(SwapAvail(), 0u);
}

TEST_F(SwapMemoryTest, ConventionalBlocksAreAccounted) {
  Init(0, 0, false);  // swap on but nowhere to put pages
  size_t before = MemAvail();
  TSwapHandle h = SwapNewStr("abc");
  EXPECT_TRUE(IsConventionalHandle(h));
  EXPECT_EQ(before - MemAvail(), 4u);
  SwapDisposeStr(h);
  EXPECT_EQ(MemAvail(), before);
  // Budget minus available is what is in use, so the new budget leaves 3 bytes free, one short of
  // the 4 that "abc" needs.
  ConvSetBudget(ConvBudget() - MemAvail() + 3);
  EXPECT_EQ(SwapNewStr("abc"), kNullSwapHandle);  // no room left: failure, not a crash
}

TEST_F(SwapMemoryTest, SpeedOptionKeepsBlocksOutOfTheSwapFileWhileMemoryLasts) {
  struct Case {
    TSwapOptimization optimization;
    size_t spareBytes;  // free conventional memory beyond the first XMS page
    bool toDisk;
  };
  const Case cases[] = {{TSwapOptimization::Speed, 1000000, false},
                        {TSwapOptimization::Speed, 50000, true},
                        {TSwapOptimization::ManyWindows, 1000000, true}};
  for (const Case& c : cases) {
    SetSwapOptimization(c.optimization);
    Init(0, XmsKBFor(1));
    TSwapHandle a, b, d;
    SwapGetMem(a, kBig);  // XMS page 1
    SwapGetMem(b, kBig);  // no XMS page left: exhausted, disk page 2
    ASSERT_EQ(SwapPageOf(b), 2u);
    // The budget becomes what is in use plus the spare bytes. The next 60000 bytes fit into
    // 1000000 but not into 50000, so Speed falls back to the disk in the second case, while
    // ManyWindows goes there despite ample memory.
    ConvSetBudget(ConvBudget() - MemAvail() + c.spareBytes);
    SwapGetMem(d, kBig);
    EXPECT_EQ(!IsConventionalHandle(d), c.toDisk) << static_cast<int>(c.optimization);
    SwapDone();
    // The shrunken budget would carry over into the next case, whose Init needs room for the
    // frame.
    ConvSetBudget(size_t{65536} * 1024);
  }
}

TEST_F(SwapMemoryTest, AvailTellsWhetherAPageCanStillBeAdded) {
  Init(EmsKBFor(1), 0, false);
  EXPECT_EQ(SwapAvail(), kSwapUsableBytes);
  TSwapHandle a;
  SwapGetMem(a, 1000);
  // The level holds just one page, so once it exists nothing can be added and the figure drops to
  // what that page has left, 64512 bytes.
  EXPECT_EQ(SwapAvail(), kSwapUsableBytes - 1000);
  EXPECT_EQ(SwapFreeEMS(), kSwapUsableBytes - 1000);
  SwapFreeMem(a, 1000);
  EXPECT_EQ(SwapAvail(), kSwapUsableBytes);
}

TEST_F(SwapMemoryTest, LevelSizesComeFromTheEnvironment) {
  struct Case {
    const char* ems;  // nullptr: unset
    const char* xms;
    uint32_t emsKB, xmsKB;
    bool emsPresent, xmsPresent;
  };
  const Case cases[] = {
      {nullptr, nullptr, kDefaultEmsKB, kDefaultXmsKB, true, true},
      {"0", "0", 0, 0, false, false},
      {"256", "128", 256, 128, true, true},
      {"48", "", 48, kDefaultXmsKB, false, true},  // 3 logical pages: no room for the base page
      {"viel", "12x", kDefaultEmsKB, kDefaultXmsKB, true, true},
  };
  // The variables belong to the whole process, so each case sets or clears both. The checks are
  // EXPECTs, which lets a failing case still reach the cleanup after the loop.
  for (const Case& c : cases) {
    if (c.ems)
      ::setenv("QUILL_EMS_KB", c.ems, 1);
    else
      ::unsetenv("QUILL_EMS_KB");
    if (c.xms)
      ::setenv("QUILL_XMS_KB", c.xms, 1);
    else
      ::unsetenv("QUILL_XMS_KB");
    TSwapConfig config = SwapConfigFromEnvironment();
    EXPECT_EQ(config.emsKB, c.emsKB);
    EXPECT_EQ(config.xmsKB, c.xmsKB);
    // The swap file goes into the test's own directory, whatever the environment names.
    config.tempDir = dir_;
    SwapInitWith(config);
    EXPECT_EQ(SwapGetStats().emsPresent, c.emsPresent) << (c.ems ? c.ems : "unset");
    EXPECT_EQ(SwapGetStats().xmsPresent, c.xmsPresent);
    SwapDone();
  }
  ::unsetenv("QUILL_EMS_KB");
  ::unsetenv("QUILL_XMS_KB");
}

TEST_F(SwapMemoryTest, EmsPagesAreMappedXmsPagesCopied) {
  // An EMS page is reached at its own address; an XMS page always through the one frame.
  Init(EmsKBFor(2), XmsKBFor(2), false);
  TSwapHandle e1, e2, x1, x2;
  SwapGetMem(e1, kBig);
  SwapGetMem(e2, kBig);
  SwapGetMem(x1, kBig);
  SwapGetMem(x2, kBig);
  ASSERT_EQ(SwapPageKind(SwapPageOf(x2)), TSwapPageKind::Xms);
  uint8_t* pe1 = SwapPtr(e1);
  uint8_t* pe2 = SwapPtr(e2);
  EXPECT_NE(pe1, pe2);
  // Reaching e2 has not moved e1: pointers into different EMS pages can be held side by side.
  EXPECT_EQ(SwapPtr(e1), pe1);
  uint8_t* px1 = SwapPtr(x1);
  uint8_t* px2 = SwapPtr(x2);
  // Both XMS pages appear at the same address, so px1 no longer leads to x1 once x2 has been
  // fetched. Code must call SwapPtr again after touching another XMS page.
  EXPECT_EQ(px1, px2);
  // Filling x2 displaces x1 from the frame, so x1 reads back correctly only if its changes were
  // copied out first.
  Fill(x1, kBig, 1);
  Fill(x2, kBig, 2);
  EXPECT_TRUE(Holds(x1, kBig, 1));
  EXPECT_TRUE(Holds(x2, kBig, 2));
}

}  // namespace
}  // namespace quill
