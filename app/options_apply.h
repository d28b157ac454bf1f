#pragma once
// Taking option changes into effect in the parts of the program that keep their own copy.
#include <cstdint>
#include <functional>

#include "common/options.h"

namespace quill {

// What other parts of the program do when options change; empty members do nothing.
struct TOptionsHooks {
  std::function<void(uint16_t doubleClickTicks, bool swapButtons)> applyMouse;
};
TOptionsHooks& OptionsHooks();

// The mouse settings taken into effect (double-click delay, button swap).
void ApplyMouseSettings(const TOptions& options);

// Hands the options on to the parts of the program that keep their own copy: text files,
// swap memory, the mouse.
void ApplyOptionFlags(const TOptions& options);

}  // namespace quill
