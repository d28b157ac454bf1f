#pragma once
// The groups and items of the colour dialog: each item names one entry of the 167-entry
// application palette (1-based index).
#include <cstdint>
#include <string_view>
#include <vector>

namespace quill {

struct TColourItem {
  std::string_view Name;  // CP437
  uint8_t PaletteIndex;   // 1..167
};

struct TColourGroup {
  std::string_view Name;
  std::vector<TColourItem> Items;
};

// The groups in the order the dialog lists them.
const std::vector<TColourGroup>& ColourGroups();

}  // namespace quill
