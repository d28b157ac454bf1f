#pragma once
// The dialog "Dezimaldarstellung": floating or fixed display and the number of fixed decimals.
#include <cstdint>

namespace quill {

// fixed: 0..18 fixed decimals, 255 floating display. True after "Ok" (fixed then holds the
// choice).
bool RunDecimalDisplayDialog(uint8_t& fixed);

}  // namespace quill
