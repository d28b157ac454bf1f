/*
 * Paints the whole editor screen into a picture of fixed pixel positions and maps a point of that
 * picture back to a dot, a character or a button. Painting and hit test share the same place
 * constants and button list, so a changed position moves both. The height of a table cell depends
 * on the font in the state, so a hit test needs the same font settings as the picture it refers
 * to. Later steps paint over earlier ones, which makes their order matter. Nothing is kept between
 * calls.
 */
#include "print/glyph_picture.h"

#include <algorithm>
#include <cstdio>

#include "print/glyph_editor_views.h"
#include "print/picture_font.h"

namespace quill {

namespace {

// Indices into TPicture::kColors.
constexpr uint8_t kBlack = 0, kRed = 4, kGrey = 7, kDarkGrey = 8, kLightRed = 12, kYellow = 14,
                  kWhite = 15, kBlue = 1, kCyan = 3;

// The bitmap: cells of 5 x 4 pixels, the grid line on the left and top of each cell.
constexpr int kBitmapX = 40, kBitmapY = 52, kDotW = 5, kDotH = 4;
// The character table: 32 x 8 cells.
constexpr int kTableX = 200, kTableY = 52, kTableCellW = 13;
// Buttons along the bottom.
constexpr int kButtonY = 300, kButtonH = 22;

struct TButtonPlace {
  TGlyphFocus focus;
  const char* text;
  int x, width;
};
// Labels hold one byte per letter (\x94 is the o umlaut), because Text advances a full cell for
// each byte; a two-byte UTF-8 letter would show as two glyphs.
constexpr TButtonPlace kButtons[] = {
    {TGlyphFocus::Ok, "OK", 40, 60},
    {TGlyphFocus::Cancel, "Abbruch", 110, 80},
    {TGlyphFocus::ScreenChar, "Bildschirmzeichen", 200, 156},
    {TGlyphFocus::OldChar, "Altes Zeichen", 366, 124},
    {TGlyphFocus::Clear, "L\x94schen", 500, 80},
};

// A screen font gets one spare pixel row above and below, so 16 rows make cells 18 high. The
// built-in font has 8 rows in a cell of 12.
int TableCellH(const TGlyphPictureState& s) {
  return s.ScreenFont ? std::clamp(s.ScreenFontHeight, 8, 16) + 2 : 12;
}

// Only set bits are painted, each as a square of scale x scale pixels, so the background shows
// through. Bit 0x80 is the leftmost dot.
void Text(TPicture& p, int x, int y, std::string_view text, uint8_t color, int scale = 1) {
  for (unsigned char c : text) {
    const std::array<uint8_t, 8> rows = FallbackGlyph(c);
    for (int r = 0; r < 8; ++r)
      for (int b = 0; b < 8; ++b)
        if (rows[r] & (0x80u >> b))
          p.Bar(x + b * scale, y + r * scale, x + (b + 1) * scale, y + (r + 1) * scale, color);
    x += 8 * scale;
  }
}

void ScreenGlyph(TPicture& p, int x, int y, uint8_t code, const TGlyphPictureState& s,
                 uint8_t color) {
  if (!s.ScreenFont) {
    Text(p, x, y + 2, std::string(1, static_cast<char>(code)), color);
    return;
  }
  const int h = std::clamp(s.ScreenFontHeight, 8, 16);
  // Glyphs lie kFontSlotSize bytes apart whatever the font height is; only the first h rows of a
  // slot are read.
  const uint8_t* rows = &(*s.ScreenFont)[static_cast<size_t>(code) * kFontSlotSize];
  for (int r = 0; r < h; ++r)
    for (int b = 0; b < 8; ++b)
      if (rows[r] & (0x80u >> b)) p.Put(x + b, y + 1 + r, color);
}

void Bitmap(TPicture& p, TGlyphEditorModel& model, const TGlyphPictureState& s) {
  const int w = kGlyphWidth * kDotW, h = kGlyphHeight * kDotH;
  Text(p, kBitmapX, kBitmapY - 14, "Bitmap", s.Focus == TGlyphFocus::Bitmap ? kWhite : kGrey);
  // One pixel more than the cells need, for the grid line that closes the right and bottom edges.
  p.Bar(kBitmapX, kBitmapY, kBitmapX + w + 1, kBitmapY + h + 1, kWhite);
  for (int row = 0; row < kGlyphHeight; ++row)
    for (int col = 0; col < kGlyphWidth; ++col)
      if (model.Bitmap().Dot(row, col))
        p.Bar(kBitmapX + col * kDotW + 1, kBitmapY + row * kDotH + 1, kBitmapX + (col + 1) * kDotW,
              kBitmapY + (row + 1) * kDotH, kBlack);
  // The thin grid, and longer marks outside every 10 cells.
  for (int col = 0; col <= kGlyphWidth; ++col) {
    const int x = kBitmapX + col * kDotW;
    p.Bar(x, kBitmapY, x + 1, kBitmapY + h + 1, kGrey);
    if (col % 10 == 0) p.Bar(x, kBitmapY - 5, x + 1, kBitmapY, kWhite);
  }
  for (int row = 0; row <= kGlyphHeight; ++row) {
    const int y = kBitmapY + row * kDotH;
    p.Bar(kBitmapX, y, kBitmapX + w + 1, y + 1, kGrey);
    if (row % 10 == 0) p.Bar(kBitmapX - 5, y, kBitmapX, y + 1, kWhite);
  }
  // The reference marks between the rows where the lines of the diagram run.
  for (int i = 0; i < 4; ++i) {
    // The mark lies on the grid line under the row: row 14 gives 52 + 15 * 4 = 112.
    const int y = kBitmapY + (kReferenceRows[i] + 1) * kDotH;
    p.Bar(kBitmapX - 12, y, kBitmapX, y + 1, kYellow);
    Text(p, kBitmapX - 24, y - 4, std::string(1, static_cast<char>('1' + i)), kYellow);
  }
  if (s.Focus == TGlyphFocus::Bitmap) {
    const int x = kBitmapX + s.CursorColumn * kDotW, y = kBitmapY + s.CursorRow * kDotH;
    // The frame covers the grid lines on all four sides of the cell, so it has to come after the
    // grid, which would otherwise paint over it.
    p.Frame(x, y, x + kDotW + 1, y + kDotH + 1, kLightRed);
  }
}

void Table(TPicture& p, TGlyphEditorModel& model, const TGlyphPictureState& s) {
  const int cellH = TableCellH(s);
  Text(p, kTableX, kTableY - 14, "Zeichensatz", s.Focus == TGlyphFocus::Table ? kWhite : kGrey);
  p.Bar(kTableX, kTableY, kTableX + 32 * kTableCellW, kTableY + 8 * cellH, kGrey);
  for (int code = 0; code < 256; ++code) {
    // Code 65 falls in column 1 of row 2: x = 200 + 13 = 213 and, with cells 18 high, y = 52 + 36
    // = 88.
    const int x = kTableX + (code % 32) * kTableCellW, y = kTableY + (code / 32) * cellH;
    // Blue marks the codes for which the model has a glyph. The current character is white on a
    // bar instead, red while the table has the focus and cyan otherwise.
    uint8_t fg = model.HasGlyph(static_cast<uint8_t>(code)) ? kBlue : kBlack;
    if (code == model.Current()) {
      p.Bar(x, y, x + kTableCellW, y + cellH, s.Focus == TGlyphFocus::Table ? kRed : kCyan);
      fg = kWhite;
    }
    ScreenGlyph(p, x + 2, y, static_cast<uint8_t>(code), s, fg);
  }
}

void Diagram(TPicture& p, int top) {
  constexpr int kX = 200, kScale = 2;  // two pixels per dot row
  Text(p, kX, top, "Zeichenh\x94he (12 CPI):", kWhite);
  const int y0 = top + 14;
  p.Frame(kX, y0, kX + 200, y0 + kGlyphHeight * kScale, kGrey);
  // "Aq" from the cap line (2) to the base line (3), the descender down to line 4.
  const int cap = y0 + (kReferenceRows[1] + 1) * kScale,
            base = y0 + (kReferenceRows[2] + 1) * kScale;
  // Seven of the eight glyph rows stand above the base line. The lines are (35 - 17) * 2 = 36
  // pixels apart, so the scale is 36 / 7 = 5, and the eighth row falls just below the base line.
  const int scale = (base - cap) / 7;
  Text(p, kX + 40, base - 7 * scale, "Aq", kWhite, scale);
  for (int i = 0; i < 4; ++i) {
    const int y = y0 + (kReferenceRows[i] + 1) * kScale;
    for (int x = kX + 4; x < kX + 196; x += 4) p.Put(x, y, kYellow);
    Text(p, kX + 204, y - 4, std::string(1, static_cast<char>('1' + i)), kYellow);
  }
}

}  // namespace

TPicture PaintGlyphEditor(TGlyphEditorModel& model, const TGlyphPictureState& s) {
  TPicture p(kPictureWidth, kPictureHeight);
  p.Bar(0, 0, kPictureWidth, kPictureHeight, kDarkGrey);
  // Again one byte per letter, since the centring counts 8 pixels for each byte: 28 letters take
  // 224 pixels and start at x = 208.
  const std::string title = "Druckerzeichensatz ver\x84ndern";
  Text(p, (kPictureWidth - 8 * static_cast<int>(title.size())) / 2, 8, title, kWhite);
  Bitmap(p, model, s);
  Table(p, model, s);
  // The line about the character and the diagram follow the lower edge of the table, so they move
  // with the height of the font.
  const int infoY = kTableY + 8 * TableCellH(s) + 10;
  char info[64];
  const uint8_t c = model.Current();
  // Code 0 is shown as a blank, because a zero byte would end the string right there and cut off
  // the numbers.
  std::snprintf(info, sizeof info, "Zeichen: %c Dezimal: %03d Hex: %02x", c ? c : ' ', c, c);
  Text(p, kTableX, infoY, info, kWhite);
  Diagram(p, infoY + 20);
  for (const TButtonPlace& b : kButtons) {
    const bool focused = s.Focus == b.focus;
    // The shadow goes first; the face then covers all of it but a strip of 3 pixels at the right
    // and bottom.
    p.Bar(b.x + 3, kButtonY + 3, b.x + b.width + 3, kButtonY + kButtonH + 3, kBlack);  // shadow
    p.Bar(b.x, kButtonY, b.x + b.width, kButtonY + kButtonH, focused ? kCyan : kGrey);
    const int textW = 8 * static_cast<int>(std::string_view(b.text).size());
    Text(p, b.x + (b.width - textW) / 2, kButtonY + 7, b.text, focused ? kWhite : kBlack);
  }
  Text(p, 40, 336, s.Hint, kYellow);
  return p;
}

TGlyphHit GlyphPictureHit(int x, int y, const TGlyphPictureState& s) {
  TGlyphHit hit;
  // The closing grid line is left out, so column and row stay inside the glyph. The left and top
  // grid lines belong to their cell: the point (52, 61) is column 2, row 2.
  if (x >= kBitmapX && y >= kBitmapY && x < kBitmapX + kGlyphWidth * kDotW &&
      y < kBitmapY + kGlyphHeight * kDotH) {
    hit.kind = TGlyphHit::Dot;
    hit.column = (x - kBitmapX) / kDotW;
    hit.row = (y - kBitmapY) / kDotH;
    return hit;
  }
  const int cellH = TableCellH(s);
  if (x >= kTableX && y >= kTableY && x < kTableX + 32 * kTableCellW && y < kTableY + 8 * cellH) {
    hit.kind = TGlyphHit::Character;
    hit.code = static_cast<uint8_t>((y - kTableY) / cellH * 32 + (x - kTableX) / kTableCellW);
    return hit;
  }
  // The shadow does not count as part of a button. When nothing matches, kind stays Nothing and
  // the other fields hold only their defaults, so callers have to look at kind first.
  for (const TButtonPlace& b : kButtons)
    if (x >= b.x && x < b.x + b.width && y >= kButtonY && y < kButtonY + kButtonH) {
      hit.kind = TGlyphHit::Button;
      hit.button = b.focus;
      return hit;
    }
  return hit;
}

}  // namespace quill
