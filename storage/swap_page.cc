/*
 * Hands out and takes back space inside one swap page, with all bookkeeping in the page's own
 * bytes and none kept between calls. A page set up by Format starts with a single free block;
 * Carve then shortens or removes list entries, and Release puts blocks back in address order,
 * which is what lets it find the neighbours to join. Both set the dirty flag once they have
 * changed the list. Each walk tests a link with Plausible before it uses the block behind it.
 */
#include "storage/swap_page.h"

#include <cstring>

namespace quill::swap_page {
namespace {

constexpr uint32_t kNumber = 0;
constexpr uint32_t kDirty = 2;
constexpr uint32_t kKind = 3;
constexpr uint32_t kFirstFree = 4;
constexpr uint32_t kFirstFreeSegment = 6;

uint16_t Get16(const uint8_t* page, uint32_t at) {
  return static_cast<uint16_t>(page[at] | (page[at + 1] << 8));
}
void Put16(uint8_t* page, uint32_t at, uint16_t value) {
  page[at] = static_cast<uint8_t>(value);
  page[at + 1] = static_cast<uint8_t>(value >> 8);
}

uint16_t NextOf(const uint8_t* page, uint16_t block) {
  return Get16(page, block);
}
uint16_t SizeOf(const uint8_t* page, uint16_t block) {
  return Get16(page, block + 2u);
}
void SetBlock(uint8_t* page, uint16_t block, uint16_t next, uint16_t size) {
  Put16(page, block, next);
  Put16(page, block + 2u, size);
}
// The link that points at a block: the header's first-free field, or the previous block's next.
void SetLink(uint8_t* page, uint16_t previous, uint16_t target) {
  // A block's link is its first field, so the previous block's offset is also the place of its
  // link; 0 can stand for the header because no block starts there.
  Put16(page, previous == 0 ? kFirstFree : previous, target);
}

// A link is followed only while it stays in the page and ascends, so a damaged page cannot
// send a walk out of bounds or round in circles.
bool Plausible(const uint8_t* page, uint16_t block, uint16_t after) {
  if (block == 0) return false;
  if (block <= after || block < kSwapPageHeader || block % 4 != 0) return false;
  // The block's link and size fields must lie inside the page before SizeOf may read them.
  if (uint32_t{block} + 4 > kSwapPageSize) return false;
  uint16_t size = SizeOf(page, block);
  return size >= 4 && uint32_t{block} + size <= kSwapPageSize;
}

}  // namespace

uint16_t Number(const uint8_t* page) {
  return Get16(page, kNumber);
}
bool Dirty(const uint8_t* page) {
  return page[kDirty] != 0;
}
void SetDirty(uint8_t* page, bool dirty) {
  page[kDirty] = dirty ? 1 : 0;
}
TSwapPageKind Kind(const uint8_t* page) {
  return static_cast<TSwapPageKind>(page[kKind]);
}

void FormatFull(uint8_t* page, uint16_t number, TSwapPageKind kind) {
  // Clearing leaves the first-free field at 0, which is what makes the page full, and the dirty
  // flag off.
  std::memset(page, 0, kSwapPageSize);
  Put16(page, kNumber, number);
  page[kKind] = static_cast<uint8_t>(kind);
}

void Format(uint8_t* page, uint16_t number, TSwapPageKind kind) {
  FormatFull(page, number, kind);
  SetDirty(page, true);
  Put16(page, kFirstFree, kSwapPageHeader);
  Put16(page, kFirstFreeSegment, 0);
  SetBlock(page, kSwapPageHeader, 0, static_cast<uint16_t>(kSwapUsableBytes));
}

TFreeSummary Summarize(const uint8_t* page) {
  TFreeSummary summary;
  uint16_t previous = 0;
  for (uint16_t block = Get16(page, kFirstFree); Plausible(page, block, previous);
       block = NextOf(page, block)) {
    uint16_t size = SizeOf(page, block);
    summary.total += size;
    if (size > summary.largest) summary.largest = size;
    previous = block;
  }
  return summary;
}

std::vector<TSwapFreeBlock> FreeBlocks(const uint8_t* page) {
  std::vector<TSwapFreeBlock> blocks;
  uint16_t previous = 0;
  for (uint16_t block = Get16(page, kFirstFree); Plausible(page, block, previous);
       block = NextOf(page, block)) {
    blocks.push_back({block, SizeOf(page, block)});
    previous = block;
  }
  return blocks;
}

uint16_t Carve(uint8_t* page, uint32_t size) {
  // Sizes in steps of 4 keep split blocks on the multiples of 4 that Plausible demands.
  if (size == 0 || size > kSwapUsableBytes || size % 4 != 0) return 0;
  uint16_t previous = 0;
  for (uint16_t block = Get16(page, kFirstFree); Plausible(page, block, previous);
       block = NextOf(page, block)) {
    uint16_t blockSize = SizeOf(page, block);
    uint16_t next = NextOf(page, block);
    if (blockSize == size) {
      SetLink(page, previous, next);
    } else if (blockSize >= size + 4) {
      // The rest needs at least 4 bytes for its own link and size. Taking 16 bytes from the fresh
      // block at 8 (size 65512) returns 8 and leaves a block at 24 with 65496 bytes.
      auto rest = static_cast<uint16_t>(block + size);
      SetBlock(page, rest, next, static_cast<uint16_t>(blockSize - size));
      SetLink(page, previous, rest);
    } else {
      previous = block;
      continue;
    }
    SetDirty(page, true);
    return block;
  }
  return 0;
}

bool Release(uint8_t* page, uint16_t offset, uint32_t size) {
  if (size == 0 || size % 4 != 0 || offset < kSwapPageHeader || offset % 4 != 0) return false;
  if (uint32_t{offset} + size > kSwapPageSize) return false;
  uint16_t previous = 0;
  uint16_t following = Get16(page, kFirstFree);
  while (Plausible(page, following, previous) && following < offset) {
    previous = following;
    following = NextOf(page, following);
  }
  // A link that fails the test counts as the end of the list, so nothing below reads the block it
  // names.
  if (!Plausible(page, following, previous)) following = 0;
  uint32_t end = uint32_t{offset} + size;
  // A block already (partly) in the list: freed twice, or a wrong size.
  if (following == offset) return false;
  // With a free block of 16 bytes at 8, a release at 20 is refused, while one at 24 just touches
  // it and is joined.
  if (previous != 0 && uint32_t{previous} + SizeOf(page, previous) > offset) return false;
  if (following != 0 && end > following) return false;

  bool joinsPrevious = previous != 0 && uint32_t{previous} + SizeOf(page, previous) == offset;
  bool joinsFollowing = following != 0 && end == following;
  if (joinsPrevious && joinsFollowing) {
    // Free blocks at 8 (16 bytes) and 32 (40 bytes) with 24 (8 bytes) released between them become
    // one block of 64 bytes at 8, which takes over the link of the block at 32.
    auto merged = static_cast<uint16_t>(SizeOf(page, previous) + size + SizeOf(page, following));
    SetBlock(page, previous, NextOf(page, following), merged);
  } else if (joinsPrevious) {
    SetBlock(page, previous, NextOf(page, previous),
             static_cast<uint16_t>(SizeOf(page, previous) + size));
  } else if (joinsFollowing) {
    SetBlock(page, offset, NextOf(page, following),
             static_cast<uint16_t>(size + SizeOf(page, following)));
    SetLink(page, previous, offset);
  } else {
    SetBlock(page, offset, following, static_cast<uint16_t>(size));
    SetLink(page, previous, offset);
  }
  SetDirty(page, true);
  return true;
}

}  // namespace quill::swap_page
