#pragma once
// Case conversion of the block and the case rule of the sort. The program's case tables
// (UpCaseTable, LowCaseTable) are those of the DOS code page 850; the text is code page 437,
// where half of those pairs land on box-drawing characters ("\x83" would become "\xB6"). Here
// a table entry counts only where it maps a letter onto its other case in code page 437: the
// letters a-z and the eight accented pairs both code pages share. A letter whose other case
// code page 437 lacks stays as it is.
#include <cstdint>
#include <string>

#include "editor/text_chars.h"

namespace quill {

enum class TCaseChange : uint8_t { Upper, Lower, Toggle };

// UpCaseTable and LowCaseTable limited to the code page 437 letter pairs (built from the
// program's tables in force when called).
TCaseTable TextUpCaseTable();
TCaseTable TextLowCaseTable();

// The two tables of one conversion run.
struct TCaseTables {
  TCaseTable up = TextUpCaseTable();
  TCaseTable low = TextLowCaseTable();
  uint8_t Change(uint8_t c, TCaseChange change) const {
    switch (change) {
      case TCaseChange::Upper: return up[c];
      case TCaseChange::Lower: return low[c];
      case TCaseChange::Toggle: return up[c] == c ? low[c] : up[c];
    }
    return c;
  }
};

// Converts the characters of s from index from (0-based) up to, not including, index to.
void ChangeCase(const TCaseTables& tables, std::string& s, size_t from, size_t to,
                TCaseChange change);

}  // namespace quill
