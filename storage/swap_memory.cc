// Interim implementation: every block is a conventional block (swap memory off).
// FIXME: the paged EMS/XMS/disk manager replaces this file.
#include "storage/swap_memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/memory.h"

namespace quill {
namespace {

struct ConvBlock {
  std::unique_ptr<uint8_t[]> data;
  uint16_t size = 0;
};
std::vector<ConvBlock> g_blocks;
std::vector<uint32_t> g_freeSlots;
std::vector<std::string> g_tempFiles;

uint16_t RoundUp4(uint16_t n) { return static_cast<uint16_t>((n + 3u) & ~3u); }

}  // namespace

void SwapInit() {}
void SwapDone() {
  g_blocks.clear();
  g_freeSlots.clear();
}

void SwapGetMem(TSwapHandle& handle, uint16_t size) {
  handle = kNullSwapHandle;
  if (size == 0) return;
  uint16_t rounded = RoundUp4(size);
  if (!ConvReserve(rounded)) return;
  uint32_t index;
  if (!g_freeSlots.empty()) {
    index = g_freeSlots.back();
    g_freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(g_blocks.size());
    if (index >= (1u << 20)) {
      ConvRelease(rounded);
      return;
    }
    g_blocks.emplace_back();
  }
  g_blocks[index].data = std::make_unique<uint8_t[]>(rounded);
  g_blocks[index].size = rounded;
  handle = (kConventionalPage << 20) | index;
}

void SwapFreeMem(TSwapHandle& handle, uint16_t /*size*/) {
  if (handle == kNullSwapHandle || !IsConventionalHandle(handle)) {
    handle = kNullSwapHandle;
    return;
  }
  uint32_t index = handle & 0xFFFFF;
  if (index < g_blocks.size() && g_blocks[index].data) {
    ConvRelease(g_blocks[index].size);
    g_blocks[index].data.reset();
    g_freeSlots.push_back(index);
  }
  handle = kNullSwapHandle;
}

uint8_t* SwapPtr(TSwapHandle handle) {
  if (!IsConventionalHandle(handle)) return nullptr;
  uint32_t index = handle & 0xFFFFF;
  return index < g_blocks.size() ? g_blocks[index].data.get() : nullptr;
}

TSwapHandle SwapHandleOf(const void* pointer) {
  if (!pointer) return kNullSwapHandle;
  for (uint32_t i = 0; i < g_blocks.size(); ++i)
    if (g_blocks[i].data.get() == pointer) return (kConventionalPage << 20) | i;
  return kNullSwapHandle;
}

TSwapHandle SwapNewStr(std::string_view s) {
  if (s.size() > 255) s = s.substr(0, 255);
  TSwapHandle h;
  SwapGetMem(h, static_cast<uint16_t>(s.size() + 1));
  if (uint8_t* p = SwapPtr(h)) {
    p[0] = static_cast<uint8_t>(s.size());
    std::memcpy(p + 1, s.data(), s.size());
  }
  return h;
}

void SwapDisposeStr(TSwapHandle& handle) {
  if (uint8_t* p = SwapPtr(handle)) {
    uint16_t len = p[0];
    SwapFreeMem(handle, static_cast<uint16_t>(len + 1));
  }
  handle = kNullSwapHandle;
}

std::string SwapGetStr(TSwapHandle handle) {
  const uint8_t* p = SwapPtr(handle);
  if (!p) return {};
  return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

uint32_t SwapAvail() { return 0; }
uint32_t SwapFreeEMS() { return 0; }
uint32_t SwapFreeXMS() { return 0; }
uint32_t SwapFreeDisk() { return 0; }

void RegisterTempFile(const std::string& name) { g_tempFiles.push_back(name); }
void DeleteTempFiles() {
  for (const auto& n : g_tempFiles) std::remove(n.c_str());
  g_tempFiles.clear();
}
std::string MakeTempName() { return {}; }

}  // namespace quill
