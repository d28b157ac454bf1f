/*
 * Carries edits in steps: the bitmap takes them and sets changed_, StoreIfChanged moves it into
 * working_, and Commit copies working_ to the caller's glyphs. Load goes the other way and drops
 * whatever the bitmap held, so a pending edit must be stored first if it is to survive.
 */
#include "print/glyph_editor_model.h"

#include <algorithm>

namespace quill {

namespace {

TPrinterGlyph EmptyGlyph(uint8_t code) {
  return TPrinterGlyph(code, kGlyphWidth, kGlyphHeight);
}

}  // namespace

// The height limit of 32 matches the bytes of a font slot. The font is held by reference and must
// outlive the model.
TGlyphEditorModel::TGlyphEditorModel(TPrinterGlyphs& glyphs, const TFontImage& screenFont25,
                                     int screenHeight)
    : glyphs_(glyphs),
      screenFont_(screenFont25),
      screenHeight_(std::clamp(screenHeight, 1, 32)),
      bitmap_(EmptyGlyph(0)) {
  working_.CopyFrom(glyphs);
  original_.CopyFrom(glyphs);
  Load(0);
}

bool TGlyphEditorModel::HasGlyph(uint8_t code) {
  return (code == current_ && changed_) || working_.Find(code) != nullptr;
}

void TGlyphEditorModel::Load(uint8_t code) {
  current_ = code;
  bitmap_ = EmptyGlyph(code);
  if (const TPrinterGlyph* g = working_.Find(code)) {
    if (g->Width == kGlyphWidth && g->Height == kGlyphHeight) {
      bitmap_ = *g;
    } else {
      // A glyph of another size from a file is shown in the editor's 24 x 50 dots.
      for (int r = 0; r < kGlyphHeight; ++r)
        for (int c = 0; c < kGlyphWidth; ++c) bitmap_.SetDot(r, c, g->Dot(r, c));
    }
  }
  // Fitting a glyph to the editor's size is no edit: until the user changes it, working_ keeps the
  // original size.
  changed_ = false;
}

void TGlyphEditorModel::StoreIfChanged() {
  if (!changed_) return;
  bitmap_.Code = current_;
  working_.Put(bitmap_);
  changed_ = false;
}

void TGlyphEditorModel::Select(uint8_t code) {
  StoreIfChanged();
  Load(code);
}

void TGlyphEditorModel::SetDot(int row, int column, bool on) {
  if (row < 0 || row >= kGlyphHeight || column < 0 || column >= kGlyphWidth) return;
  // Drawing over dots already in that state must not count as a change, or it would store a glyph
  // for a code that has none.
  if (bitmap_.Dot(row, column) == on) return;
  bitmap_.SetDot(row, column, on);
  changed_ = true;
}

void TGlyphEditorModel::ToggleDot(int row, int column) {
  SetDot(row, column, !bitmap_.Dot(row, column));
}

void TGlyphEditorModel::TakeScreenGlyph() {
  bitmap_ = EmptyGlyph(current_);
  const uint8_t* rows = &screenFont_[static_cast<size_t>(current_) * kFontSlotSize];
  for (int i = 0; i < kGlyphHeight; ++i) {
    // Repeats screen rows and columns to fill the bitmap. At height 16, dot rows 0 to 3 take
    // screen row 0 and row 4 takes 4 * 16 / 50 = 1; each screen column covers three dots.
    const uint8_t row = rows[i * screenHeight_ / kGlyphHeight];
    for (int j = 0; j < kGlyphWidth; ++j)
      if (row & (0x80u >> (j * 8 / kGlyphWidth))) bitmap_.SetDot(i, j, true);
  }
  changed_ = true;
}

// Works on working_ directly and reloads, which also discards an unstored bitmap.
void TGlyphEditorModel::RestoreOld() {
  if (const TPrinterGlyph* old = original_.Find(current_))
    working_.Put(*old);
  else
    working_.Remove(current_);
  Load(current_);
}

void TGlyphEditorModel::Clear() {
  working_.Remove(current_);
  Load(current_);
}

void TGlyphEditorModel::Copy() {
  clipboard_ = bitmap_;
}

void TGlyphEditorModel::Paste() {
  if (!clipboard_) return;
  bitmap_ = *clipboard_;
  // The clipboard outlives a Select, so the copy may carry another character's code.
  bitmap_.Code = current_;
  changed_ = true;
}

void TGlyphEditorModel::Commit() {
  StoreIfChanged();
  glyphs_.CopyFrom(working_);
}

}  // namespace quill
