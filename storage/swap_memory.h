#pragma once
// Swap memory: blocks named by 32-bit handles, living in 64 KB pages of EMS, XMS or the swap
// file (one page visible at a time through the frame), or in conventional memory as a last
// resort. Strings are length-prefixed (length byte, then the characters).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

using TSwapHandle = uint32_t;

// Page 15, offset 0: offset 0 of a page is always its header, so no block has this handle.
inline constexpr TSwapHandle kNullSwapHandle = 0x00F00000u;
inline constexpr uint32_t kConventionalPage = 0xFFF;

inline constexpr uint32_t SwapPageOf(TSwapHandle h) {
  return h >> 20;
}
inline constexpr uint16_t SwapOffsetOf(TSwapHandle h) {
  return static_cast<uint16_t>(h & 0xFFFF);
}
inline constexpr bool IsConventionalHandle(TSwapHandle h) {
  return SwapPageOf(h) == kConventionalPage;
}

inline constexpr uint32_t kSwapPageSize = 65520;
inline constexpr uint32_t kSwapPageHeader = 8;
inline constexpr uint32_t kSwapUsableBytes = kSwapPageSize - kSwapPageHeader;  // 65512
inline constexpr uint16_t kMaxSwapPagesPerLevel = 1365;
// Free conventional memory that must remain beside a block before it skips the swap file
// (the figure of a 640 KB machine; see SwapConvReserve).
inline constexpr uint32_t kSwapConvReserve = 100000;
// The reserve in use: kSwapConvReserve, or a quarter of the conventional budget when that is
// more. Line tables and windows live only in conventional memory; with the large budget of a
// Linux process the fixed figure would let line strings take all of it, and texts would then
// stop loading for want of table room while the swap file still had space.
size_t SwapConvReserve();
// Room for the base page and the maximum of EMS pages, or the maximum of XMS pages.
inline constexpr uint32_t kDefaultEmsKB = (kMaxSwapPagesPerLevel + 1) * 64;
inline constexpr uint32_t kDefaultXmsKB = kMaxSwapPagesPerLevel * 64;
inline constexpr uint32_t kNoSwapPage = 0xFFFFFFFFu;

// How the manager is set up; SwapInit takes it from the environment (QUILL_EMS_KB,
// QUILL_XMS_KB; 0 means that level is absent).
struct TSwapConfig {
  bool enabled = true;  // false: swap memory off, every block in conventional memory
  uint32_t emsKB = kDefaultEmsKB;
  uint32_t xmsKB = kDefaultXmsKB;
  bool swapFile = true;
  std::string tempDir;  // empty: TEMP, TMP, TMPDIR, else /tmp
  uint16_t maxDiskPages = kMaxSwapPagesPerLevel;
};
TSwapConfig SwapConfigFromEnvironment();

// The option "Speicheroptimierung ohne EMS/XMS" (environment bit 11): once EMS and XMS are
// exhausted, Speed keeps blocks in conventional memory while it has room; ManyWindows goes to
// the swap file first.
enum class TSwapOptimization : uint8_t { Speed = 0, ManyWindows = 1 };
void SetSwapOptimization(TSwapOptimization optimization);
TSwapOptimization SwapOptimization();

// What the manager needs from the program's user interface. Empty members keep the defaults:
// information is ignored, a critical error is not retried, the fatal text goes to stderr, a bad
// handle ends the process through RunError(204) (textui/run_error.h). A runError hook that
// returns (tests) makes the operation do nothing instead.
struct TSwapHooks {
  std::function<void(const std::string& text)> information;
  // errorCode: the critical-error code (10 write fault, 11 read fault, 0 write-protected,
  // 12 general failure); true = retry.
  std::function<bool(int errorCode, const std::string& fileName)> criticalError;
  std::function<void(const std::string& text)> fatal;
  std::function<void(int code)> runError;
};
void SetSwapHooks(TSwapHooks hooks);

// The program's texts (code page 437; "\n" separates lines).
extern const char* const kSwapDiskInfoText;
extern const char* const kSwapFatalWriteText;

// Start-up: swap-file name, EMS/XMS stand-ins, frame, base page, swap file, exit clean-up.
void SwapInit();
void SwapInitWith(const TSwapConfig& config);
// Releases everything (pages, swap file); SwapInit may run again afterwards (tests).
void SwapDone();

// Size 0 does nothing; a failed allocation gives kNullSwapHandle.
void SwapGetMem(TSwapHandle& handle, uint16_t size);
void SwapFreeMem(TSwapHandle& handle, uint16_t size);
// Address of the block, valid until the next call of any swap operation. Null stays null.
// A stored page handed out this way counts as changed (it is written back when it leaves the
// frame); SwapReadPtr gives the same address for reading only, without that cost.
uint8_t* SwapPtr(TSwapHandle handle);
const uint8_t* SwapReadPtr(TSwapHandle handle);
TSwapHandle SwapHandleOf(const void* pointer);

TSwapHandle SwapNewStr(std::string_view s);  // s longer than 255 is cut to 255
void SwapDisposeStr(TSwapHandle& handle);
// Copies the string a handle names (empty for the null handle).
std::string SwapGetStr(TSwapHandle handle);

uint32_t SwapAvail();
uint32_t SwapFreeEMS();
uint32_t SwapFreeXMS();
uint32_t SwapFreeDisk();

// The temporary-file registry: names deleted at exit (normal exit, the run-time error report,
// SIGTERM and SIGHUP). DeleteTempFiles is async-signal-safe.
void RegisterTempFile(const std::string& name);
void DeleteTempFiles();
std::string MakeTempName();
std::vector<std::string> RegisteredTempFiles();

// Introspection for the system-information display and tests.
enum class TSwapPageKind : uint8_t { Ems = 0, Disk = 1, Xms = 2, None = 0xFF };
struct TSwapStats {
  bool swapOn = false;
  bool emsPresent = false;
  bool xmsPresent = false;
  bool swapFilePresent = false;
  uint16_t emsPages = 0;   // NE
  uint16_t xmsPages = 0;   // NX
  uint16_t diskPages = 0;  // ND
  uint32_t currentPage = kNoSwapPage;
  bool exhausted = false;
  bool diskFull = false;
  bool diskMessageShown = false;
  uint32_t conventionalBlocks = 0;
  uint32_t conventionalBytes = 0;
  // The name the swap file was created under; it is removed from the directory at once, so
  // the name shows where it lies but no longer opens it.
  std::string swapFileName;
  uint64_t swapFileBytes = 0;
};
TSwapStats SwapGetStats();
TSwapPageKind SwapPageKind(uint32_t page);
struct TSwapFreeBlock {
  uint16_t offset;
  uint16_t size;
  friend bool operator==(const TSwapFreeBlock&, const TSwapFreeBlock&) = default;
};
// The free list of a page in list order (selects the page into the frame).
std::vector<TSwapFreeBlock> SwapPageFreeBlocks(uint32_t page);

}  // namespace quill
