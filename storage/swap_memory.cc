// The swap-memory manager: 64 KB pages in the EMS stand-in, the XMS stand-in and the swap file,
// one of them visible at a time through the frame; conventional blocks as the last resort.
#include "storage/swap_memory.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>

#include "platform/memory.h"
#include "storage/swap_levels.h"
#include "storage/swap_page.h"
#include "storage/swap_temp_files.h"
#include "textui/run_error.h"

namespace quill {

const char* const kSwapDiskInfoText =
    "Zu wenig erweiterter Speicher vorhanden, um alle Daten aufzunehmen. Daten werden auf der "
    "Festplatte zwischengespeichert. Um Geschwindigkeit zu gewinnen, einige Textfenster "
    "schliessen.";
const char* const kSwapFatalWriteText =
    "FATALER SCHREIBFEHLER! GEFAHR VON DATENVERLUSTEN!\n"
    "Aktivieren Sie die Option \xAESicherheitskopie erstellen\xAF (Dialog "
    "\xAEUmgebungsoptionen\xAF) "
    "und speichern Sie alle ver\x84nderten Dateien. Starten Sie danach den Editor neu.\n"
    "UNTERLASSEN SIE JEDE ANDERE AKTION!";

namespace {

constexpr uint32_t kXmsPageStride = 65535;  // XMS page i lives at i * 65535 in the handle
constexpr uint32_t kXmsPageKB = 64;
constexpr uint64_t kDiskReserve = 65536;     // a new disk page must leave this much free
constexpr uint32_t kDescriptorBytes = 8;     // a page descriptor in conventional memory
constexpr uint32_t kLastPageNumber = 0xFFE;  // 0xFFF marks conventional handles
constexpr uint32_t kMaxConvBlocks = 1u << 20;
constexpr int kRunErrorInvalidPointer = 204;  // invalid pointer

// Copy of a page's free-space figures kept outside the page, so that a search for room need not
// bring XMS or disk pages into the frame.
struct TPageInfo {
  TSwapPageKind kind = TSwapPageKind::None;
  uint16_t largest = 0;     // largest free block (the descriptor's figure)
  uint32_t total = 0;       // sum of the free blocks
  uint16_t levelIndex = 0;  // counted from 0 among the pages of its level
};

struct TConvBlock {
  std::unique_ptr<uint8_t[]> data;
  uint32_t size = 0;
};

struct TSwapManager {
  bool swapOn = false;
  bool emsPresent = false;
  bool xmsPresent = false;
  TEmsStandIn ems;
  TXmsStandIn xms;
  TSwapFile file;
  // Pages in use per level: EMS, XMS, disk. The base page is not counted in ne.
  uint16_t ne = 0, nx = 0, nd = 0;
  uint16_t maxDisk = 0;
  // With EMS this points straight at the base page or at an EMS page; without EMS it stays on
  // convFrame.
  uint8_t* frame = nullptr;
  std::unique_ptr<uint8_t[]> convFrame;
  uint32_t current = kNoSwapPage;
  // Set once a request found no room and neither EMS nor XMS could grow; only SwapDone clears it.
  bool exhausted = false;
  bool diskFull = false;
  bool diskMessageShown = false;
  std::vector<TPageInfo> pages;  // by page number; entry 0 is the base page
  std::vector<uint16_t> xmsDescriptors, diskDescriptors;  // page numbers in page order
  std::vector<TConvBlock> conv;
  // Freed slots are reused instead of erased, because a handle holds its block's index in conv and
  // the other blocks must keep theirs.
  std::vector<uint32_t> convFreeSlots;
  std::unordered_map<const uint8_t*, uint32_t> convIndex;
  uint32_t convBytes = 0;
};

TSwapManager g;
// Kept outside g, so the optimization and the hooks outlast SwapDone and a new SwapInitWith.
TSwapOptimization g_optimization = TSwapOptimization::Speed;
TSwapHooks g_hooks;

uint32_t RoundUp4(uint32_t n) {
  return (n + 3u) & ~3u;
}
TSwapHandle MakeHandle(uint32_t page, uint32_t offset) {
  // The page number takes the upper 12 bits and the offset the lower 20: page 3, offset 0x10 gives
  // 0x300010. Conventional blocks carry their slot index in place of the offset, which is why
  // kMaxConvBlocks is 1 << 20.
  return (page << 20) | offset;
}

// ---- hooks -------------------------------------------------------------------------------

void Inform(const std::string& text) {
  if (g_hooks.information) g_hooks.information(text);
}

bool AskRetry(int code) {
  return g_hooks.criticalError ? g_hooks.criticalError(code, g.file.Name()) : false;
}

void Fatal(const std::string& text) {
  if (g_hooks.fatal) {
    g_hooks.fatal(text);
    return;
  }
  std::fprintf(stderr, "%s\n", text.c_str());
}

// A handle that names no block is a programming error: the run-time error report ends the
// process (a test hook may record it and return instead).
void InvalidPointer() {
  if (g_hooks.runError) {
    g_hooks.runError(kRunErrorInvalidPointer);
    return;
  }
  RunError(kRunErrorInvalidPointer);
}

int CriticalCodeOf(int err, bool writing) {
  switch (err) {
    case EROFS: return 0;
    case EIO:
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return writing ? 10 : 11;
    default: return 12;
  }
}

// ---- conventional blocks -----------------------------------------------------------------

TSwapHandle ConvAllocate(uint32_t size) {
  // The budget is charged before the heap is asked, so each later failure path has to give the
  // amount back with ConvRelease.
  if (!ConvReserve(size)) return kNullSwapHandle;
  uint32_t index;
  if (!g.convFreeSlots.empty()) {
    index = g.convFreeSlots.back();
    g.convFreeSlots.pop_back();
  } else if (g.conv.size() < kMaxConvBlocks) {
    index = static_cast<uint32_t>(g.conv.size());
    g.conv.emplace_back();
  } else {
    ConvRelease(size);
    return kNullSwapHandle;
  }
  TConvBlock& block = g.conv[index];
  block.data.reset(new (std::nothrow) uint8_t[size]);
  if (!block.data) {
    g.convFreeSlots.push_back(index);
    ConvRelease(size);
    return kNullSwapHandle;
  }
  block.size = size;
  g.convIndex.emplace(block.data.get(), index);
  g.convBytes += size;
  return MakeHandle(kConventionalPage, index);
}

TConvBlock* ConvBlockOf(TSwapHandle handle) {
  uint32_t index = handle & 0xFFFFF;
  // A freed slot stays in conv without data, so the handle of a freed block gives null until the
  // slot is taken again.
  if (index >= g.conv.size() || !g.conv[index].data) return nullptr;
  return &g.conv[index];
}

void ConvFree(TSwapHandle handle) {
  TConvBlock* block = ConvBlockOf(handle);
  if (!block) {
    InvalidPointer();
    return;
  }
  // The index is keyed by the block's address, so the entry has to go before reset() gives that
  // address up.
  g.convIndex.erase(block->data.get());
  ConvRelease(block->size);
  g.convBytes -= block->size;
  block->data.reset();
  block->size = 0;
  g.convFreeSlots.push_back(handle & 0xFFFFF);
}

void ConvFreeAll() {
  for (TConvBlock& block : g.conv)
    if (block.data) ConvRelease(block.size);
  g.conv.clear();
  g.convFreeSlots.clear();
  g.convIndex.clear();
  g.convBytes = 0;
}

// ---- pages in the frame ------------------------------------------------------------------

bool IsStoredPage(uint32_t n) {
  // Stored pages are those the frame only buffers and that must be written back. EMS pages are
  // changed in place and need no write.
  if (n == 0 || n >= g.pages.size()) return false;
  TSwapPageKind kind = g.pages[n].kind;
  return kind == TSwapPageKind::Xms || kind == TSwapPageKind::Disk;
}

bool IsEmsPage(uint32_t n) {
  return n != 0 && n < g.pages.size() && g.pages[n].kind == TSwapPageKind::Ems;
}

uint64_t DiskOffset(uint32_t n) {
  return uint64_t{g.pages[n].levelIndex} * kSwapPageSize;
}
uint64_t XmsOffset(uint32_t n) {
  return uint64_t{g.pages[n].levelIndex} * kXmsPageStride;
}

// With EMS the base page is the buffer of XMS and disk pages; its header names the page it holds.
void MapBase() {
  if (!g.emsPresent) return;
  // The base page is formatted with number 0 at set-up, so current becomes 0 here as long as no
  // XMS or disk page is buffered in it.
  g.frame = g.ems.Map(0);
  g.current = swap_page::Number(g.frame);
}

bool WriteDiskRecord(uint64_t offset) {
  for (;;) {
    int err = g.file.Write(offset, g.frame, kSwapPageSize);
    if (err == 0) return true;
    if (!AskRetry(CriticalCodeOf(err, true))) {
      Fatal(kSwapFatalWriteText);
      return false;
    }
  }
}

void WriteBack() {
  if (!IsStoredPage(g.current) || !swap_page::Dirty(g.frame)) return;
  // The flag lies in the page itself and is cleared before the copy; otherwise the stored page
  // would carry it and count as changed after every load.
  swap_page::SetDirty(g.frame, false);
  if (g.pages[g.current].kind == TSwapPageKind::Xms)
    g.xms.MoveIn(XmsOffset(g.current), g.frame, kSwapPageSize);
  else
    WriteDiskRecord(DiskOffset(g.current));
}

// Writes the page the frame buffers back until the frame is clean. A hook called during a write
// (a prompt, a message box) may itself have used swap memory and brought another page in.
void FlushFrame() {
  // The limit keeps a hook that dirties the frame on every write from holding the loop forever.
  for (int round = 0; round < 8; ++round) {
    MapBase();
    if (!IsStoredPage(g.current) || !swap_page::Dirty(g.frame)) return;
    WriteBack();
  }
}

// A page that cannot be read back shows as full and empty: nothing is carved from it and no
// stale bytes are handed out as text.
void MarkLost(uint32_t n) {
  swap_page::FormatFull(g.frame, static_cast<uint16_t>(n), g.pages[n].kind);
  g.pages[n].largest = 0;
  g.pages[n].total = 0;
}

void Load(uint32_t n) {
  // The frame is overwritten here, so the caller has to flush it first, as Select does.
  if (g.pages[n].kind == TSwapPageKind::Xms) {
    if (!g.xms.MoveOut(XmsOffset(n), g.frame, kSwapPageSize)) MarkLost(n);
    return;
  }
  uint64_t offset = DiskOffset(n);
  for (;;) {
    // A record that reaches past the end of the file counts as EIO before anything is read into
    // the frame.
    int err =
        offset + kSwapPageSize <= g.file.Size() ? g.file.Read(offset, g.frame, kSwapPageSize) : EIO;
    if (err == 0) return;
    bool retry = AskRetry(CriticalCodeOf(err, false));
    // The hook may have brought another page into the frame or mapped an EMS page. This returns to
    // the buffer and saves its content before the next read or MarkLost overwrites it.
    FlushFrame();
    if (!retry) break;
  }
  MarkLost(n);
}

bool Select(uint32_t n) {
  if (n == g.current) return true;
  if (n >= g.pages.size()) return false;
  if (IsEmsPage(n)) {
    g.frame = g.ems.Map(n);
    g.current = n;
    return true;
  }
  // While an EMS page is visible the base page keeps its stored page. If that is page n, mapping
  // the base is enough, and its unsaved changes are not overwritten by a load.
  MapBase();
  if (n == g.current || n == 0) return true;
  FlushFrame();
  Load(n);
  g.current = n;
  return true;
}

void Refresh(uint32_t n) {
  // Page n must be the one in the frame. This has to follow each Carve or Release, since HasRoom
  // and the free-space figures read only the descriptor.
  swap_page::TFreeSummary summary = swap_page::Summarize(g.frame);
  g.pages[n].largest = summary.largest;
  g.pages[n].total = summary.total;
}

bool HasRoom(uint32_t n, uint32_t size) {
  // The largest block decides, not the total: three separate free blocks of 100 bytes cannot serve
  // a request for 200.
  return g.pages[n].largest >= size;
}

uint32_t NextPageNumber() {
  // Equals g.pages.size(), because entry 0 stands for the base page; CreatePage relies on this
  // when it appends. With 3 EMS and 2 XMS pages the next number is 6.
  return uint32_t{g.ne} + g.nx + g.nd + 1;
}

// Formats page n in the frame and makes it current.
void CreatePage(uint32_t n, TSwapPageKind kind, uint16_t levelIndex) {
  // Overwrites whatever the frame shows, so callers first point it at the right buffer and flush
  // it.
  swap_page::Format(g.frame, static_cast<uint16_t>(n), kind);
  TPageInfo info;
  info.kind = kind;
  info.largest = static_cast<uint16_t>(kSwapUsableBytes);
  info.total = kSwapUsableBytes;
  info.levelIndex = levelIndex;
  g.pages.push_back(info);
  g.current = n;
}

bool CanGrowEms() {
  // EMS grows only before the first XMS or disk page, because page n must be swap page n of the
  // EMS handle. With 3 EMS pages and 1 XMS page the next number would be 5, while the next EMS
  // group is 4.
  return g.emsPresent && g.ne < kMaxSwapPagesPerLevel && g.ems.Unallocated() >= 4 && g.nx == 0 &&
         g.nd == 0 && NextPageNumber() <= kLastPageNumber;
}

bool CanGrowXms() {
  return g.xmsPresent && g.nx < kMaxSwapPagesPerLevel && g.xms.LargestFreeKB() >= kXmsPageKB &&
         g.nd == 0 && NextPageNumber() <= kLastPageNumber;
}

bool CanGrowDisk() {
  return g.file.IsOpen() && g.nd < g.maxDisk && !g.diskFull && NextPageNumber() <= kLastPageNumber;
}

bool AddEmsPage() {
  // The 2 counts the base page and the new page: the first EMS page resizes the handle to 8
  // logical pages, groups 0 and 1.
  if (!CanGrowEms() || !g.ems.Reallocate(4u * (g.ne + 2u))) return false;
  uint32_t n = NextPageNumber();
  g.frame = g.ems.Map(n);
  CreatePage(n, TSwapPageKind::Ems, g.ne);
  ++g.ne;
  return true;
}

bool AddXmsPage() {
  if (!CanGrowXms() || !ConvReserve(kDescriptorBytes)) return false;
  uint32_t kb = kXmsPageKB * (g.nx + 1u);
  // The XMS level has a single handle, so the first page allocates it and later pages enlarge it:
  // the second page asks for 128 KB in total.
  bool ok = g.nx == 0 ? g.xms.Allocate(kb) : g.xms.Reallocate(kb);
  if (!ok) {
    ConvRelease(kDescriptorBytes);
    return false;
  }
  // Saves the buffered page and, with EMS, maps the base page. Without it CreatePage would format
  // over unsaved data or over a visible EMS page.
  FlushFrame();
  uint32_t n = NextPageNumber();
  CreatePage(n, TSwapPageKind::Xms, g.nx);
  g.xmsDescriptors.push_back(static_cast<uint16_t>(n));
  ++g.nx;
  return true;
}

bool AddDiskPage(uint32_t previous) {
  if (!CanGrowDisk()) return false;
  if (!g.diskMessageShown && g.ne > 0 && g.nx > 0) {
    g.diskMessageShown = true;
    Inform(kSwapDiskInfoText);
    // The hook may itself have used swap memory and taken the last disk page, so the limits are
    // checked again.
    if (!CanGrowDisk()) return false;
  }
  if (!ConvReserve(kDescriptorBytes)) return false;
  FlushFrame();
  uint32_t n = NextPageNumber();
  uint64_t offset = uint64_t{g.nd} * kSwapPageSize;
  swap_page::Format(g.frame, static_cast<uint16_t>(n), TSwapPageKind::Disk);
  // The empty page is written at once, so a lack of disk space shows now and not when the page
  // already holds data.
  int err = g.file.Write(offset, g.frame, kSwapPageSize);
  if (err == 0 && g.file.FreeBytes() >= kDiskReserve) {
    CreatePage(n, TSwapPageKind::Disk, g.nd);
    g.diskDescriptors.push_back(static_cast<uint16_t>(n));
    ++g.nd;
    return true;
  }
  ConvRelease(kDescriptorBytes);
  // Cuts the file back to the pages that exist; diskFull then keeps further requests from trying
  // again until the next set-up.
  g.file.Truncate(offset);
  g.diskFull = true;
  // The frame no longer shows a stored page; bring the previous one back.
  if (g.emsPresent) {
    // The base header still names the page that was not created, and MapBase would take that
    // number as the current page. Number 0 marks the buffer as holding no stored page.
    swap_page::FormatFull(g.frame, 0, TSwapPageKind::Ems);
    g.current = 0;
  } else {
    g.current = kNoSwapPage;
  }
  if (previous != kNoSwapPage) Select(previous);
  return false;
}

// Selects a page with a free block for size bytes, creating one when the levels allow, in the
// order: current EMS page, EMS pages, EMS growth, current XMS/disk page, XMS descriptors, disk
// descriptors, XMS growth, disk growth.
bool FindRoom(uint32_t size) {
  if (size == 0 || size > kSwapUsableBytes || !g.swapOn) return false;
  uint32_t previous = g.current;
  if (g.emsPresent) {
    if (IsEmsPage(g.current) && HasRoom(g.current, size)) return true;
    for (uint32_t n = 1; n <= g.ne; ++n)
      if (HasRoom(n, size)) return Select(n);
    // A new page is completely free, so any size that passed the first check fits.
    if (AddEmsPage()) return true;
    // An EMS page may be visible; going back to the base makes current name the buffered stored
    // page, which the check below can then use without a load.
    MapBase();
  }
  bool stored = g.nx + g.nd > 0;
  if (stored) {
    if (IsStoredPage(g.current) && HasRoom(g.current, size)) return true;
    for (uint16_t n : g.xmsDescriptors)
      if (HasRoom(n, size)) return Select(n);
    for (uint16_t n : g.diskDescriptors)
      if (HasRoom(n, size)) return Select(n);
    FlushFrame();
  }
  if (AddXmsPage()) return true;
  // Set before the disk is tried, so that SwapGetMem weighs conventional memory against the disk
  // from the next request on.
  g.exhausted = true;
  if (AddDiskPage(previous)) return true;
  // The base page holds no blocks of its own, so after a failed search page 1 is made visible
  // instead.
  if (g.current == 0 && g.pages.size() > 1) Select(1);
  return false;
}

bool ExtendedHasRoom(uint32_t size) {
  // Reads descriptors only, so it neither loads a page nor changes the current one. Disk pages are
  // left out on purpose: their room does not spare a disk access.
  for (uint32_t n = 1; n < g.pages.size(); ++n) {
    TSwapPageKind kind = g.pages[n].kind;
    if ((kind == TSwapPageKind::Ems || kind == TSwapPageKind::Xms) && HasRoom(n, size)) return true;
  }
  return false;
}

bool SwapHandleValid(TSwapHandle handle) {
  // Checks ranges only: a known page other than the base, and an offset behind the page header.
  // Whether a block starts there is not checked here.
  uint32_t page = SwapPageOf(handle);
  uint32_t offset = handle & 0xFFFFF;
  return g.swapOn && page != 0 && page < g.pages.size() && offset >= kSwapPageHeader &&
         offset < kSwapPageSize;
}

uint32_t ParseKB(const char* name, uint32_t fallback) {
  const char* value = std::getenv(name);
  if (!value || !*value) return fallback;
  char* end = nullptr;
  unsigned long long kb = std::strtoull(value, &end, 10);
  // The whole value has to be a number that fits 32 bits: "512" is taken, "512k" gives the
  // fallback. "0" is valid and leaves that level absent.
  if (!end || *end != '\0' || kb > 0xFFFFFFFFull) return fallback;
  return static_cast<uint32_t>(kb);
}

}  // namespace

// ---- set-up ------------------------------------------------------------------------------

TSwapConfig SwapConfigFromEnvironment() {
  TSwapConfig config;
  config.emsKB = ParseKB("QUILL_EMS_KB", kDefaultEmsKB);
  config.xmsKB = ParseKB("QUILL_XMS_KB", kDefaultXmsKB);
  return config;
}

size_t SwapConvReserve() {
  // A budget of 400000 bytes gives 100000, unless the fixed minimum is larger.
  return std::max<size_t>(kSwapConvReserve, ConvBudget() / 4);
}

void SetSwapOptimization(TSwapOptimization optimization) {
  g_optimization = optimization;
}
TSwapOptimization SwapOptimization() {
  return g_optimization;
}
void SetSwapHooks(TSwapHooks hooks) {
  g_hooks = std::move(hooks);
}

void SwapInit() {
  SwapInitWith(SwapConfigFromEnvironment());
}

void SwapInitWith(const TSwapConfig& config) {
  // Ends any earlier set-up, so this may be called again; handles from before are no longer valid.
  SwapDone();
  InstallTempFileCleanup();
  if (!config.enabled) return;
  // 1024 KB make 64 logical pages, which is the base page and up to 15 EMS swap pages.
  g.ems.Open(config.emsKB / (kEmsLogicalPageBytes / 1024));
  g.emsPresent = g.ems.Present() && g.ems.Reallocate(4);
  if (g.emsPresent) {
    g.frame = g.ems.Map(0);
    // Formatted as full, so no block is carved from the buffer, and numbered 0, which MapBase
    // reads as no stored page.
    swap_page::FormatFull(g.frame, 0, TSwapPageKind::Ems);
    TPageInfo base;
    base.kind = TSwapPageKind::Ems;
    g.pages.push_back(base);
    g.current = 0;
  } else {
    g.ems.Close();
    if (!ConvReserve(kSwapPageSize)) return;  // no frame: swap memory stays off
    g.convFrame.reset(new (std::nothrow) uint8_t[kSwapPageSize]);
    if (!g.convFrame) {
      ConvRelease(kSwapPageSize);
      return;
    }
    g.frame = g.convFrame.get();
    // Placeholder for the base page, so that page numbers index g.pages with or without EMS.
    g.pages.emplace_back();
  }
  g.xms.Open(config.xmsKB);
  g.xmsPresent = g.xms.Present();
  if (config.swapFile) {
    int fd = -1;
    std::string name = MakeTempFile(config.tempDir, fd);
    if (fd >= 0) {
      // When the name could not be removed from the directory, the file is registered for deletion
      // at exit.
      if (!g.file.Adopt(fd, name)) RegisterTempFile(name);
      g.maxDisk = config.maxDiskPages;
    }
  }
  g.swapOn = true;
}

void SwapDone() {
  if (g.file.IsOpen()) {
    // Has to come before Close, which clears the name needed here.
    if (!g.file.Unlinked()) UnregisterTempFile(g.file.Name());
    g.file.Close();
  }
  ConvFreeAll();
  // convFrame tells whether the frame was charged to the budget, and the descriptor lists tell how
  // many descriptors were; both are released before they are cleared below.
  if (g.convFrame) ConvRelease(kSwapPageSize);
  ConvRelease(kDescriptorBytes * (g.xmsDescriptors.size() + g.diskDescriptors.size()));
  g.ems.Close();
  g.xms.Close();
  g.convFrame.reset();
  g.frame = nullptr;
  g.pages.clear();
  g.xmsDescriptors.clear();
  g.diskDescriptors.clear();
  g.swapOn = g.emsPresent = g.xmsPresent = false;
  g.ne = g.nx = g.nd = 0;
  g.maxDisk = 0;
  g.current = kNoSwapPage;
  g.exhausted = g.diskFull = g.diskMessageShown = false;
}

// ---- blocks ------------------------------------------------------------------------------

void SwapGetMem(TSwapHandle& handle, uint16_t size) {
  handle = kNullSwapHandle;
  if (size == 0) return;
  // Kept in 32 bits, because a size of 65535 rounds up to 65536, which 16 bits would turn into 0.
  // FindRoom refuses that size and it goes to a conventional block.
  uint32_t rounded = RoundUp4(size);
  if (!g.swapOn) {
    handle = ConvAllocate(rounded);
    return;
  }
  bool swapFirst = true;
  // Once EMS and XMS are used up, Speed prefers conventional memory to the disk while the reserve
  // stays untouched: with a reserve of 100000, a request for 2000 bytes needs 102000 available.
  if (g.exhausted && !ExtendedHasRoom(rounded))
    swapFirst =
        !(MemAvail() >= size + SwapConvReserve() && g_optimization == TSwapOptimization::Speed);
  if (swapFirst && FindRoom(rounded)) {
    uint16_t offset = swap_page::Carve(g.frame, rounded);
    if (offset != 0) {
      Refresh(g.current);
      handle = MakeHandle(g.current, offset);
      return;
    }
  }
  // Reached without room in swap memory or when conventional memory is preferred. The handle stays
  // null if this fails too, and callers have to test for that.
  handle = ConvAllocate(rounded);
}

void SwapFreeMem(TSwapHandle& handle, uint16_t size) {
  TSwapHandle freed = handle;
  // The caller's handle is cleared first, so it is null afterwards even when the block turns out
  // to be invalid.
  handle = kNullSwapHandle;
  if (freed == kNullSwapHandle) return;
  if (IsConventionalHandle(freed)) {
    ConvFree(freed);
    return;
  }
  // The size must be the one given to SwapGetMem, since it is rounded the same way to find the
  // block's extent. Conventional blocks know their own size and ignore it.
  uint32_t rounded = RoundUp4(size);
  if (!SwapHandleValid(freed) || (freed & 0xF0000) != 0 || !Select(SwapPageOf(freed)) ||
      !swap_page::Release(g.frame, SwapOffsetOf(freed), rounded)) {
    InvalidPointer();
    return;
  }
  Refresh(g.current);
}

namespace {
// Selecting the page may write back and replace the one in the frame. A null handle gives null
// without an error report; any other handle that names no block is reported.
uint8_t* Address(TSwapHandle handle) {
  if (handle == kNullSwapHandle) return nullptr;
  if (IsConventionalHandle(handle)) {
    TConvBlock* block = ConvBlockOf(handle);
    if (block) return block->data.get();
  } else if (SwapHandleValid(handle) && (handle & 0xF0000) == 0 && Select(SwapPageOf(handle))) {
    return g.frame + SwapOffsetOf(handle);
  }
  InvalidPointer();
  return nullptr;
}
}  // namespace

// NOTE: the pointer may be written through, so a stored page counts as changed from here on;
// otherwise a write into an existing block would be dropped when the page leaves the frame.
uint8_t* SwapPtr(TSwapHandle handle) {
  // For an XMS or disk page the pointer holds only until another such page is brought in, because
  // they share one buffer. Any call that allocates, frees or looks up a block can do that.
  uint8_t* p = Address(handle);
  if (p && !IsConventionalHandle(handle)) swap_page::SetDirty(g.frame, true);
  return p;
}

const uint8_t* SwapReadPtr(TSwapHandle handle) {
  // The page is not marked as changed, so one that was only read leaves the frame without being
  // written back.
  return Address(handle);
}

TSwapHandle SwapHandleOf(const void* pointer) {
  if (!pointer) return kNullSwapHandle;
  auto* p = static_cast<const uint8_t*>(pointer);
  // Finds only pointers into the page now in the frame, behind its header; the base page is
  // excluded, as it has no blocks of its own. Conventional blocks are found below by their start
  // address alone.
  if (g.frame && g.current != kNoSwapPage && g.current != 0 && p >= g.frame + kSwapPageHeader &&
      p < g.frame + kSwapPageSize)
    return MakeHandle(g.current, static_cast<uint32_t>(p - g.frame));
  auto found = g.convIndex.find(p);
  if (found != g.convIndex.end()) return MakeHandle(kConventionalPage, found->second);
  return kNullSwapHandle;
}

TSwapHandle SwapNewStr(std::string_view s) {
  // One byte holds the length, so longer text is cut to 255 characters. The text must not lie in
  // swap memory itself, since SwapGetMem may replace the page in the frame before the copy.
  if (s.size() > 255) s = s.substr(0, 255);
  TSwapHandle h;
  SwapGetMem(h, static_cast<uint16_t>(s.size() + 1));
  if (h == kNullSwapHandle) return h;
  if (uint8_t* p = SwapPtr(h)) {
    p[0] = static_cast<uint8_t>(s.size());
    if (!s.empty()) std::memcpy(p + 1, s.data(), s.size());
  }
  return h;
}

void SwapDisposeStr(TSwapHandle& handle) {
  if (handle == kNullSwapHandle) return;
  if (const uint8_t* p = SwapReadPtr(handle)) {
    // The size comes from the length byte, so that byte must not change during the string's life:
    // 10 characters were requested as 11 bytes and are freed as 11, both rounded to 12.
    SwapFreeMem(handle, static_cast<uint16_t>(p[0] + 1));
    return;
  }
  handle = kNullSwapHandle;
}

std::string SwapGetStr(TSwapHandle handle) {
  if (handle == kNullSwapHandle) return {};
  const uint8_t* p = SwapReadPtr(handle);
  if (!p) return {};
  // Returns a copy, which stays valid when the page leaves the frame.
  return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// ---- figures -----------------------------------------------------------------------------

uint32_t SwapAvail() {
  if (!g.swapOn) return 0;
  // A level that can still grow offers a whole empty page, the largest block possible. Otherwise
  // the largest free block of the existing pages counts; conventional memory is not included.
  if (CanGrowEms() || CanGrowXms() || (CanGrowDisk() && g.file.FreeBytes() >= kSwapUsableBytes))
    return kSwapUsableBytes;
  uint32_t largest = 0;
  for (uint32_t n = 1; n < g.pages.size(); ++n)
    if (g.pages[n].largest > largest) largest = g.pages[n].largest;
  return largest;
}

namespace {
uint32_t FreeOfKind(TSwapPageKind kind) {
  uint64_t sum = 0;
  for (uint32_t n = 1; n < g.pages.size(); ++n)
    if (g.pages[n].kind == kind) sum += g.pages[n].total;
  return static_cast<uint32_t>(sum);
}
uint32_t Saturate(uint64_t v) {
  return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
}
}  // namespace

uint32_t SwapFreeEMS() {
  if (!g.swapOn || !g.emsPresent) return 0;
  // The base page is already allocated and so not counted: of 64 logical pages with 3 EMS pages in
  // use, 16 are taken and 48 remain, enough for 12 more pages.
  uint64_t growth = std::min<uint64_t>(g.ems.Unallocated() / 4, kMaxSwapPagesPerLevel - g.ne);
  return Saturate(FreeOfKind(TSwapPageKind::Ems) + growth * kSwapUsableBytes);
}

uint32_t SwapFreeXMS() {
  if (!g.swapOn || !g.xmsPresent) return 0;
  uint64_t growth =
      std::min<uint64_t>(g.xms.LargestFreeKB() / kXmsPageKB, kMaxSwapPagesPerLevel - g.nx);
  return Saturate(FreeOfKind(TSwapPageKind::Xms) + growth * kSwapUsableBytes);
}

uint32_t SwapFreeDisk() {
  if (!g.swapOn || !g.file.IsOpen()) return 0;
  // After a failed disk growth only the free blocks in existing disk pages count.
  uint64_t growth =
      g.diskFull ? 0 : std::min<uint64_t>(g.file.FreeBytes() / kSwapUsableBytes, g.maxDisk - g.nd);
  return Saturate(FreeOfKind(TSwapPageKind::Disk) + growth * kSwapUsableBytes);
}

TSwapStats SwapGetStats() {
  TSwapStats stats;
  stats.swapOn = g.swapOn;
  stats.emsPresent = g.emsPresent;
  stats.xmsPresent = g.xmsPresent;
  stats.swapFilePresent = g.file.IsOpen();
  stats.emsPages = g.ne;
  stats.xmsPages = g.nx;
  stats.diskPages = g.nd;
  stats.currentPage = g.current;
  stats.exhausted = g.exhausted;
  stats.diskFull = g.diskFull;
  stats.diskMessageShown = g.diskMessageShown;
  // Counted from convIndex, because conv also keeps the slots of freed blocks.
  stats.conventionalBlocks = static_cast<uint32_t>(g.convIndex.size());
  stats.conventionalBytes = g.convBytes;
  stats.swapFileName = g.file.Name();
  stats.swapFileBytes = g.file.Size();
  return stats;
}

TSwapPageKind SwapPageKind(uint32_t page) {
  return page != 0 && page < g.pages.size() ? g.pages[page].kind : TSwapPageKind::None;
}

std::vector<TSwapFreeBlock> SwapPageFreeBlocks(uint32_t page) {
  // Brings the page into the frame, so this query can change the current page, write the previous
  // one back and end the validity of pointers into the buffer.
  if (page == 0 || page >= g.pages.size() || !Select(page)) return {};
  return swap_page::FreeBlocks(g.frame);
}

}  // namespace quill
