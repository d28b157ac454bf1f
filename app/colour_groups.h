#pragma once
// The groups and items of the colour dialog: each item names one entry of the 167-entry
// application palette (1-based index).
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/options_commands.h"
#include "textui/color_dialog.h"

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

// The groups in the form of the platform's colour dialog.
std::vector<TColorGroup> ColourDialogGroups();

// The colour dialog loaded with the application palette; on OK its palette replaces the
// application palette (and the screen is redrawn). True after OK.
bool RunColourDialog(TOptionsHost& host);

}  // namespace quill
