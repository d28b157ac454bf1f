#pragma once
// The 8 x 8 font of the printer-character editor's picture when no screen font is loaded: the
// printable ASCII characters, the German letters, the guillemets, the shades, blocks and box
// drawing characters; other codes show a small frame.
#include <array>
#include <cstdint>

namespace quill {

// Rows top to bottom, the leftmost dot in the high bit.
std::array<uint8_t, 8> FallbackGlyph(uint8_t code);
bool FallbackHasGlyph(uint8_t code);

}  // namespace quill
