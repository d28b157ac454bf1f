#pragma once
// Swap memory: blocks named by 32-bit handles, living in 64 KB pages of EMS, XMS or the swap
// file (one page visible at a time through the frame), or in conventional memory as a last
// resort. Strings are length-prefixed (length byte, then the characters).
#include <cstdint>
#include <string>
#include <string_view>

namespace quill {

using TSwapHandle = uint32_t;

// Page 15, offset 0: offset 0 of a page is always its header, so no block has this handle.
inline constexpr TSwapHandle kNullSwapHandle = 0x00F00000u;
inline constexpr uint32_t kConventionalPage = 0xFFF;

inline constexpr uint32_t SwapPageOf(TSwapHandle h) { return h >> 20; }
inline constexpr uint16_t SwapOffsetOf(TSwapHandle h) { return static_cast<uint16_t>(h & 0xFFFF); }
inline constexpr bool IsConventionalHandle(TSwapHandle h) { return SwapPageOf(h) == kConventionalPage; }

// Start-up: swap-file name, EMS/XMS stand-ins, frame, base page, swap file, exit clean-up.
void SwapInit();
// Releases everything (pages, swap file); SwapInit may run again afterwards (tests).
void SwapDone();

// Size 0 does nothing; a failed allocation gives kNullSwapHandle.
void SwapGetMem(TSwapHandle& handle, uint16_t size);
void SwapFreeMem(TSwapHandle& handle, uint16_t size);
// Address of the block, valid until the next call of any swap operation. Null stays null.
uint8_t* SwapPtr(TSwapHandle handle);
TSwapHandle SwapHandleOf(const void* pointer);

TSwapHandle SwapNewStr(std::string_view s);  // s longer than 255 is cut to 255
void SwapDisposeStr(TSwapHandle& handle);
// Copies the string a handle names (empty for the null handle).
std::string SwapGetStr(TSwapHandle handle);

uint32_t SwapAvail();
uint32_t SwapFreeEMS();
uint32_t SwapFreeXMS();
uint32_t SwapFreeDisk();

// The temporary-file registry: names deleted at exit.
void RegisterTempFile(const std::string& name);
void DeleteTempFiles();
std::string MakeTempName();

}  // namespace quill
