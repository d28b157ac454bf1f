#pragma once
// Conventional memory as an accounted budget (not the real heap): a figure of free bytes and a
// largest free block against which the program's memory checks run. QUILL_CONV_KB sets the
// size at start (default 65536 KB); tests set it small to reach the out-of-memory paths.
#include <cstddef>

namespace quill {

// Sets the budget from QUILL_CONV_KB (or the default). Called once at start; tests may call
// ConvSetBudget directly.
void ConvInitFromEnvironment();
void ConvSetBudget(size_t bytes);
size_t ConvBudget();

// Free conventional memory in total and the largest free block (equal in this model).
size_t MemAvail();
size_t MaxAvail();

// Takes bytes from the budget; false (and nothing taken) when they are not there.
[[nodiscard]] bool ConvReserve(size_t bytes);
void ConvRelease(size_t bytes);

}  // namespace quill
