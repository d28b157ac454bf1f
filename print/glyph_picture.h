#pragma once
// The printer-character editor as a 640 x 350 picture of 16 colours: dark grey screen, the
// title at the top, the bitmap of 24 x 50 cells of 5 x 4 pixels with its grid, the marks every
// 10 cells and the reference marks 1 to 4, the character table, the line about the character,
// the character-height diagram, the buttons and the hint line. Also where a point of the
// picture falls.
#include <cstdint>
#include <string>

#include "print/glyph_editor_model.h"
#include "print/picture.h"

namespace quill {

inline constexpr int kPictureWidth = 640, kPictureHeight = 350;

enum class TGlyphFocus : uint8_t { Bitmap, Table, Ok, Cancel, ScreenChar, OldChar, Clear };

struct TGlyphPictureState {
  TGlyphFocus Focus = TGlyphFocus::Bitmap;
  int CursorRow = 0, CursorColumn = 0;
  std::string Hint;
  const TFontImage* ScreenFont = nullptr;  // for the character table; nullptr: built-in font
  int ScreenFontHeight = 16;
};

TPicture PaintGlyphEditor(TGlyphEditorModel& model, const TGlyphPictureState& state);

// What lies under a point of the picture.
struct TGlyphHit {
  enum Kind : uint8_t { Nothing, Dot, Character, Button } kind = Nothing;
  int row = 0, column = 0;  // Dot
  uint8_t code = 0;         // Character
  TGlyphFocus button = TGlyphFocus::Ok;
};
TGlyphHit GlyphPictureHit(int x, int y, const TGlyphPictureState& state);

}  // namespace quill
