#pragma once
// A TNumberInputLine holds a 32-bit signed value between a minimum and a maximum. Typing lets
// only digits in (and "$" with hexadecimal digits, a leading "-" where the range has negative
// values); leaving the line or closing the dialog with anything but cancel checks the range
// and reports a value outside it with the linked label's text.
#include <cstdint>

#include "textui/input_line.h"

namespace quill {

inline constexpr uint8_t nlHexInput = 1;   // "$" and hexadecimal digits allowed
inline constexpr uint8_t nlEmptyZero = 2;  // an empty line counts as 0
inline constexpr uint8_t nlShowHex = 4;    // the value is shown in hexadecimal (implies 1)

class TNumberInputLine : public TInputLine {
 public:
  TNumberInputLine(const TRect& bounds, int maxLen, int32_t min, int32_t max, uint8_t flags);

  void HandleEvent(TEvent& event) override;
  bool Valid(uint16_t command) override;
  size_t DataSize() const override { return 4; }
  void GetData(void* rec) const override;
  void SetData(const void* rec) override;

  // The value of the text; false when it is no number.
  bool Value(int32_t& value) const;
  void SetValue(int32_t value);
  // The error text for a value outside the range.
  std::string RangeMessage() const;

  int32_t min, max;
  uint8_t flags;
};

}  // namespace quill
