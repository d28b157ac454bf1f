#pragma once
// A TSwapStringList is a list of strings kept in swap memory: each item is the TSwapHandle
// of a length-prefixed string. At gives the string's address (length byte first), valid only
// until the next swap-memory call; copy the string before calling anything else.
#include <string>
#include <string_view>

#include "storage/status_collection.h"
#include "storage/swap_memory.h"

namespace quill {

class TSwapStringList : public TStatusCollection {
 public:
  TSwapStringList(int limit, int delta) : TStatusCollection(limit, delta) {}
  ~TSwapStringList() override;

  // The string's address as an item (ItemPtr<uint8_t>). An index outside 0..Count-1 ends
  // the program with run-time error 213.
  TItem At(int index) override;
  // The handle stored at index (same index rule).
  TSwapHandle HandleAt(int index);
  // The string at index, viewed in place (same validity as At).
  std::string_view StrAt(int index);
  // A copy of the string at index (same index rule).
  std::string StringAt(int index);

  // Stores a copy of s (cut to 255) and appends it; false when memory or room ran out
  // (Error(0, 2) has then been called).
  bool AddString(std::string_view s);

  void FreeItem(TItem item) override;
  // Reads a string (an absent one reads as empty) and stores it in swap memory.
  TItem GetItem(TStream& s) override;
  void PutItem(TStream& s, TItem item) override;
};

}  // namespace quill
