#pragma once
// The layout of one swap page (also of the frame while it shows that page) and its free list.
// Header: page number (16 bits), dirty flag, kind, first free block (offset 16 bits, segment 16
// bits; offset 0 = none). A free block begins with the next free block's offset and its own size
// (both 16 bits, the size including these 4 bytes). Free blocks are kept in address order.
#include <cstdint>
#include <vector>

#include "storage/swap_memory.h"

namespace quill::swap_page {

uint16_t Number(const uint8_t* page);
bool Dirty(const uint8_t* page);
void SetDirty(uint8_t* page, bool dirty);
TSwapPageKind Kind(const uint8_t* page);

// A fresh page: header, then one free block over all usable bytes.
void Format(uint8_t* page, uint16_t number, TSwapPageKind kind);
// A page without free blocks (the base page, or a page whose contents were lost).
void FormatFull(uint8_t* page, uint16_t number, TSwapPageKind kind);

struct TFreeSummary {
  uint16_t largest = 0;
  uint32_t total = 0;
};
TFreeSummary Summarize(const uint8_t* page);
std::vector<TSwapFreeBlock> FreeBlocks(const uint8_t* page);

// First fit for size bytes (a multiple of 4): an exact fit leaves the list, otherwise the block's
// first bytes are taken and the rest stays free. Marks the page dirty. 0 when nothing fits.
uint16_t Carve(uint8_t* page, uint32_t size);

// Returns a block to the free list, merging with free neighbours. False (page unchanged) when
// the block lies outside the page or overlaps a free block: the caller's handle was bad.
bool Release(uint8_t* page, uint16_t offset, uint32_t size);

}  // namespace quill::swap_page
