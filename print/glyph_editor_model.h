#pragma once
// What the printer-character editor works on: a copy of the printer characters, the state
// they had when it opened, the character chosen and its 24 x 50 bitmap, and a clipboard for a
// bitmap. The views only show it and pass the user's actions on.
#include <cstdint>
#include <optional>

#include "print/charset_file.h"
#include "print/printer_glyphs.h"

namespace quill {

class TGlyphEditorModel {
 public:
  // glyphs: the printer characters (changed only by Commit); screenFont25 and its height
  // supply "B~i~ldschirmzeichen".
  TGlyphEditorModel(TPrinterGlyphs& glyphs, const TFontImage& screenFont25, int screenHeight);

  uint8_t Current() const { return current_; }
  const TPrinterGlyph& Bitmap() const { return bitmap_; }
  bool Changed() const { return changed_; }
  // Whether a code has a printer character in the working copy (the current one counts when
  // its bitmap was changed).
  bool HasGlyph(uint8_t code);

  // Chooses another character: a changed bitmap goes into the working copy first.
  void Select(uint8_t code);
  void SetDot(int row, int column, bool on);
  void ToggleDot(int row, int column);
  // "B~i~ldschirmzeichen": the screen glyph of the character scaled to 24 x 50.
  void TakeScreenGlyph();
  // "~A~ltes Zeichen": the character as it was when the editor opened.
  void RestoreOld();
  // "~L~öschen": no printer character for this code any more.
  void Clear();
  void Copy();
  bool CanPaste() const { return clipboard_.has_value(); }
  void Paste();

  // OK: the working copy becomes the printer characters.
  void Commit();

 private:
  void Load(uint8_t code);
  void StoreIfChanged();

  TPrinterGlyphs& glyphs_;
  TPrinterGlyphs working_;
  TPrinterGlyphs original_;
  const TFontImage& screenFont_;
  int screenHeight_;
  uint8_t current_ = 0;
  TPrinterGlyph bitmap_;
  bool changed_ = false;
  std::optional<TPrinterGlyph> clipboard_;
};

}  // namespace quill
