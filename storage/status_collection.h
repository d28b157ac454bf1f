#pragma once
// A TStatusCollection is a collection that reports failures through a status word instead
// of ending the program: Error(code, info) stores info in Status and clears Valid.
#include <cstdint>

#include "textui/collection.h"

namespace quill {

class TStatusCollection : public TCollection {
 public:
  TStatusCollection(int limit, int delta) : TCollection(limit, delta) {}

  uint16_t Status = 0;
  bool Valid = true;

  // Stores info into Status and clears Valid. An index error stays a programming error and
  // ends the program (run-time error 213): hiding it in a status word would let a caller
  // carry on with a wrong line.
  void Error(int code, int info) override;

  // Stream form: the collection's form, then Status (16 bits) and Valid (8 bits).
  bool Load(TStream& s) override;
  void Store(TStream& s) override;
};

}  // namespace quill
