#pragma once
// A position in a named text: what cmGetPosition answers, what cmSetPosition applies, and what
// the pick list keeps. Views count lines and columns from 1.
#include <cstdint>
#include <string>

namespace quill {

struct TPickEntry {
  std::string FileName;  // empty: the receiving view's own text
  uint16_t CurCol = 1;
  uint16_t CurLine = 1;
  uint16_t LeftCol = 1;
  uint16_t TopLine = 1;
};

}  // namespace quill
