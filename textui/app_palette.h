#pragma once
// The application palettes: 167 attributes each (colour, black-and-white, monochrome). Every
// view's colour index ends in one of these entries; docs/PALETTE.md lists the map.
#include <string_view>

#include "textui/view.h"

namespace quill {

inline constexpr int kAppPaletteSize = 167;

// Where the blocks of a dialog palette (32 entries in the order of the gray dialog) start.
inline constexpr int kGrayDialogBase = 32;
inline constexpr int kCyanDialogBase = 96;
inline constexpr int kBlueDialogBase = 128;

// which: apColor, apBlackWhite or apMonochrome (out of range: colour).
const TPalette& AppPalette(int which);
// The 32-entry palette of a dialog whose entries start at base in the application palette.
TPalette DialogPalette(int base);
// A short name for an entry of the application palette (for tools and documentation).
std::string_view AppPaletteRole(int index);

}  // namespace quill
