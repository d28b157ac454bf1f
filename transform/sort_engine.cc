/*
 * Sorts a range of lines by moving the store's references, not the texts. SortLines takes one key
 * from each line, sorts a list of indexes by those keys and writes the references back in that
 * order. Until the write-back it only reads the store, so a NoMemory return leaves the text as it
 * was. SortKeyOf and CompareSortKeys hold the same rules for single keys, so a change to the rules
 * belongs in both places.
 */
#include "transform/sort_engine.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "platform/memory.h"
#include "storage/text_store.h"
#include "transform/text_case.h"

namespace quill {
namespace {

// Conventional memory taken for the duration of a sort, given back however it ends.
class TBudgetHold {
 public:
  // Only granted bytes are added up, so the one release in the destructor fits every return path.
  bool Take(size_t bytes) {
    if (!ConvReserve(bytes)) return false;
    held_ += bytes;
    return true;
  }
  ~TBudgetHold() {
    if (held_) ConvRelease(held_);
  }

 private:
  size_t held_ = 0;
};

int Sign(int v) {
  return (v > 0) - (v < 0);
}

}  // namespace

std::string SortKeyOf(std::string_view line, const TSortKeyColumns& columns,
                      const TSortOptions& options) {
  std::string key;
  // A negative width takes the whole line. Columns count from 1: first 3 and width 2 take "cd"
  // from "abcdef", and a line of two characters gives an empty key.
  if (columns.width < 0) {
    key.assign(line);
  } else {
    const size_t from = static_cast<size_t>(std::max(columns.first, 1) - 1);
    if (from < line.size()) key.assign(line.substr(from, static_cast<size_t>(columns.width)));
  }
  if (!options.caseSensitive) MapThrough(TextUpCaseTable(), key);
  return key;
}

// The first run of digits counts and whatever precedes it, a minus sign too, is skipped; no digits
// give 0. Only the low 16 bits remain: "ab70000" gives 70000 - 65536 = 4464.
uint16_t NumericSortKey(std::string_view key) {
  size_t i = 0;
  while (i < key.size() && (key[i] < '0' || key[i] > '9')) ++i;
  int64_t value = 0;
  for (; i < key.size() && key[i] >= '0' && key[i] <= '9'; ++i) {
    value = value * 10 + (key[i] - '0');
    if (value > INT32_MAX) return 0;  // too large for 32 bits
  }
  return static_cast<uint16_t>(value & 0xFFFF);
}

int CompareSortKeys(std::string_view a, std::string_view b, const TSortOptions& options) {
  int r;
  if (options.numeric) {
    const uint16_t x = NumericSortKey(a), y = NumericSortKey(b);
    r = x < y ? -1 : x > y ? 1 : 0;
  } else {
    // Unsigned bytes; a key that is a prefix of the other is the smaller.
    r = Sign(a.compare(b));
  }
  return options.reverse ? -r : r;
}

TSortResult SortLines(TTextStore& store, int first, int last, const TSortKeyColumns& columns,
                      const TSortOptions& options, const std::function<void()>& step) {
  first = std::max(first, 0);
  last = std::min(last, store.Count() - 1);
  // One line or none counts as sorted, and Modified stays as it was.
  if (last <= first) return TSortResult::Sorted;
  const size_t count = static_cast<size_t>(last - first + 1);
  // The list of references, then the keys it compares.
  TBudgetHold hold;
  if (MemoryShort() || !hold.Take(count * kCollectionSlotBytes)) return TSortResult::NoMemory;
  const TCaseTable up = TextUpCaseTable();
  std::vector<std::string> keys;
  std::vector<uint16_t> numbers;
  if (options.numeric)
    numbers.resize(count);
  else
    keys.resize(count);
  for (size_t k = 0; k < count; ++k) {
    const std::string_view line = store.StrAt(first + static_cast<int>(k));
    std::string_view key = line;
    if (columns.width >= 0) {
      const size_t from = static_cast<size_t>(std::max(columns.first, 1) - 1);
      key = from < line.size() ? line.substr(from, static_cast<size_t>(columns.width))
                               : std::string_view();
    }
    if (options.numeric) {
      numbers[k] = NumericSortKey(key);
    } else {
      if (!hold.Take(key.size() + 1)) return TSortResult::NoMemory;
      std::string& s = keys[k];
      s.assign(key);
      if (!options.caseSensitive) MapThrough(up, s);
    }
    if (step) step();
  }
  if (MemoryShort()) return TSortResult::NoMemory;
  // The lines go in from the last, and a stable sort keeps that order among equal keys: equal
  // keys come out in the reverse of their order in the text.
  std::vector<uint32_t> order(count);
  std::iota(order.rbegin(), order.rend(), 0u);
  if (options.numeric) {
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      // Reversing swaps the comparison, not the finished list, so equal keys keep the same order
      // in both directions.
      return options.reverse ? numbers[a] > numbers[b] : numbers[a] < numbers[b];
    });
  } else {
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      const int r = keys[a].compare(keys[b]);
      return options.reverse ? r > 0 : r < 0;
    });
  }
  // All references are copied out first, since the AtPut calls overwrite places still to be read.
  // order[k] is the old place of the line that goes to k: {2, 0, 1} puts the third line first.
  std::vector<TItem> handles(count);
  for (size_t k = 0; k < count; ++k) handles[k] = store.RawAt(first + static_cast<int>(k));
  for (size_t k = 0; k < count; ++k) store.AtPut(first + static_cast<int>(k), handles[order[k]]);
  store.Modified = true;
  return TSortResult::Sorted;
}

}  // namespace quill
