#pragma once
// Sorting lines of a text: the comparison of two sort keys and the sort of a range of a
// store's lines, which moves only the line references (no line is copied or rewritten) and
// writes them back once at the end, so that a sort that cannot get its memory leaves the
// text as it was.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quill {

class TTextStore;

// The check boxes of the sort dialog, bit by bit.
struct TSortOptions {
  bool numeric = false;        // bit 0: by the first number of the key
  bool reverse = false;        // bit 1: descending
  bool caseSensitive = false;  // bit 2: raw byte values
  static TSortOptions FromWord(uint16_t word) {
    return {(word & 1) != 0, (word & 2) != 0, (word & 4) != 0};
  }
  uint16_t Word() const {
    return static_cast<uint16_t>((numeric ? 1 : 0) | (reverse ? 2 : 0) | (caseSensitive ? 4 : 0));
  }
};

// Where the key of a line lies: the whole line (width < 0) or width characters from the
// 1-based column first (shorter or empty where the line is shorter).
struct TSortKeyColumns {
  int first = 1;
  int width = -1;
};

// The key of a line as the comparison sees it (mapped through the sort's upper-case table
// unless caseSensitive).
std::string SortKeyOf(std::string_view line, const TSortKeyColumns& columns,
                      const TSortOptions& options);
// The number of a numeric key: the first run of digits read as a 32-bit signed number (0 when
// there is none or it does not fit), compared by its low 16 bits.
uint16_t NumericSortKey(std::string_view key);
// -1, 0 or +1 for two keys made by SortKeyOf (reverse negates).
int CompareSortKeys(std::string_view a, std::string_view b, const TSortOptions& options);

enum class TSortResult : uint8_t { Sorted, NoMemory };

// Sorts the lines first..last (0-based, inclusive) of store by their keys. Lines whose keys
// are equal end in the reverse of their order in the text, in either direction. step is
// called once a line. NoMemory: the memory for the keys and references was not there; the
// text is unchanged.
TSortResult SortLines(TTextStore& store, int first, int last, const TSortKeyColumns& columns,
                      const TSortOptions& options, const std::function<void()>& step = nullptr);

}  // namespace quill
