/*
 * Keeps all history lists in one fixed-size byte block shared by the whole program. A record is an
 * id byte, a length byte and the text; records lie oldest first, and a zero byte at used ends
 * them. HistoryAdd appends and, when room runs out, drops the oldest records of whichever list,
 * while the readers walk the records and pick those of their id.
 */
#include "textui/history_store.h"

#include <cstring>

namespace quill {
namespace {

struct Store {
  std::vector<uint8_t> block = std::vector<uint8_t>(kDefaultHistorySize, 0);
  uint16_t used = 0;
};

Store& S() {
  static Store s;
  return s;
}

// Walks the records; false when they do not end exactly at used.
bool Consistent(const std::vector<uint8_t>& block, uint16_t used) {
  if (used >= block.size()) return false;
  size_t p = 0;
  while (p < used) {
    // Id 0 is the end mark and cannot start a record; both header bytes must lie below used before
    // the length is read.
    if (block[p] == 0 || p + 2 > used) return false;
    size_t len = block[p + 1];
    if (p + 2 + len > used) return false;
    p += 2 + len;
  }
  return block[used] == 0;
}

void RemoveRecord(size_t at) {
  Store& s = S();
  size_t len = 2u + s.block[at + 1];
  // The extra byte moves the end mark along: with used 12, removing the first 5 bytes moves 8 and
  // leaves used at 7.
  std::memmove(&s.block[at], &s.block[at + len], s.used + 1u - at - len);
  s.used = static_cast<uint16_t>(s.used - len);
}

}  // namespace

void HistoryInit(uint16_t size) {
  Store& s = S();
  // Two bytes are the least the block may have; existing entries are lost.
  s.block.assign(size < 2 ? 2 : size, 0);
  s.used = 0;
}

void HistoryClear() {
  Store& s = S();
  std::fill(s.block.begin(), s.block.end(), 0);
  s.used = 0;
}

void HistoryAdd(uint8_t id, std::string_view str) {
  if (id == 0 || str.empty()) return;
  Store& s = S();
  if (str.size() > 255) str = str.substr(0, 255);
  size_t need = 2 + str.size();
  // Text that would not fit even an empty block is refused before anything is removed, which also
  // guarantees that the eviction loop below ends.
  if (need + 1 > s.block.size()) return;
  // Drop an equal entry of the same list.
  for (size_t p = 0; p < s.used;) {
    size_t len = s.block[p + 1];
    if (s.block[p] == id && len == str.size() &&
        std::memcmp(&s.block[p + 2], str.data(), len) == 0) {
      RemoveRecord(p);
      // The next record has slid to p, so p must not advance.
      continue;
    }
    p += 2 + len;
  }
  while (s.used + need + 1 > s.block.size()) RemoveRecord(0);
  s.block[s.used] = id;
  s.block[s.used + 1u] = static_cast<uint8_t>(str.size());
  std::memcpy(&s.block[s.used + 2u], str.data(), str.size());
  s.used = static_cast<uint16_t>(s.used + need);
  s.block[s.used] = 0;
}

int HistoryCount(uint8_t id) {
  Store& s = S();
  int n = 0;
  for (size_t p = 0; p < s.used; p += 2u + s.block[p + 1])
    if (s.block[p] == id) ++n;
  return n;
}

std::string HistoryStr(uint8_t id, int index) {
  Store& s = S();
  std::vector<size_t> hits;
  for (size_t p = 0; p < s.used; p += 2u + s.block[p + 1])
    if (s.block[p] == id) hits.push_back(p);
  if (index < 0 || index >= static_cast<int>(hits.size())) return {};
  // hits runs oldest first, so index 0 takes the last one: of three hits, hits[2].
  size_t p = hits[hits.size() - 1 - static_cast<size_t>(index)];
  return std::string(reinterpret_cast<const char*>(&s.block[p + 2]), s.block[p + 1]);
}

uint16_t HistorySize() {
  return static_cast<uint16_t>(S().block.size());
}
uint16_t HistoryUsed() {
  return S().used;
}
const std::vector<uint8_t>& HistoryBlock() {
  return S().block;
}

bool HistoryRestore(const std::vector<uint8_t>& block, uint16_t used) {
  Store& s = S();
  if (block.size() < 2 || block.size() > 0xFFFF || !Consistent(block, used)) {
    // A refused block still resets the store, to the block's size if that is usable, so the
    // earlier entries are gone either way.
    HistoryInit(block.size() >= 2 && block.size() <= 0xFFFF ? static_cast<uint16_t>(block.size())
                                                            : kDefaultHistorySize);
    return false;
  }
  s.block = block;
  s.used = used;
  return true;
}

}  // namespace quill
