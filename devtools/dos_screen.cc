/*
 * Holds the child's screen in a libvterm emulator and reads it back in two forms. Image reduces
 * each cell to a code-page-437 byte and a PC attribute, while Repaint writes the cells as UTF-8
 * text and SGR sequences that keep the child's own colours. Both walk the emulator by rows_ and
 * cols_, so these must match the emulator's size, which the constructor and Resize see to. Clear
 * resets the emulator together with the scanner state that Feed carries from one piece of output
 * to the next.
 */
#include "devtools/dos_screen.h"

#include <vterm.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>
#include <utility>

#include "platform/cp437.h"

namespace quill {

namespace {

// The index is the PC colour number as it stands in an attribute: bit 0 blue, bit 1 green, bit 2
// red, bit 3 bright. NearestPcColour returns this index, so the order must stay.
constexpr std::array<std::array<uint8_t, 3>, 16> kPcRgb = {{{0, 0, 0},
                                                            {0, 0, 170},
                                                            {0, 170, 0},
                                                            {0, 170, 170},
                                                            {170, 0, 0},
                                                            {170, 0, 170},
                                                            {170, 85, 0},
                                                            {170, 170, 170},
                                                            {85, 85, 85},
                                                            {85, 85, 255},
                                                            {85, 255, 85},
                                                            {85, 255, 255},
                                                            {255, 85, 85},
                                                            {255, 85, 255},
                                                            {255, 255, 85},
                                                            {255, 255, 255}}};

// ANSI colour numbers count red as 1, the PC counts blue as 1: bits 0 and 2 change places.
uint8_t AnsiToPc(uint8_t i) {
  // Red 1 becomes 4, yellow 3 becomes 6 and bright red 9 becomes 12. Bits above 3 are lost, so the
  // caller passes only 0 to 15.
  return static_cast<uint8_t>(((i & 1) << 2) | (i & 2) | ((i & 4) >> 2) | (i & 8));
}

// U+2500, for example, takes the three-byte branch and gives E2 94 80.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

constexpr uint32_t kWideRest = 0xFFFFFFFFu;  // the second cell of a double-width character

// The SGR sequence for a cell's colours and attributes, as the child set them.
std::string PenOf(const VTermScreenCell& cell) {
  // The leading 0 makes every pen complete in itself: it replaces the one before instead of adding
  // to it. Repaint can therefore compare pens as strings, and a cell without colours or attributes
  // gives exactly "ESC[0m".
  std::string s = "\x1b[0";
  if (cell.attrs.bold) s += ";1";
  if (cell.attrs.italic) s += ";3";
  if (cell.attrs.underline) s += ";4";
  if (cell.attrs.blink) s += ";5";
  if (cell.attrs.reverse) s += ";7";
  if (cell.attrs.strike) s += ";9";
  auto colour = [&s](const VTermColor& c, bool fg) {
    // The leading 0 has already selected the default colours.
    if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return;
    if (VTERM_COLOR_IS_INDEXED(&c)) {
      const int i = c.indexed.idx;
      // As foreground, index 1 gives 31, index 9 gives 91 and index 200 gives 38;5;200.
      if (i < 8)
        s += ";" + std::to_string((fg ? 30 : 40) + i);
      else if (i < 16)
        s += ";" + std::to_string((fg ? 90 : 100) + i - 8);
      else
        s += std::string(fg ? ";38;5;" : ";48;5;") + std::to_string(i);
    } else {
      s += std::string(fg ? ";38;2;" : ";48;2;") + std::to_string(c.rgb.red) + ";" +
           std::to_string(c.rgb.green) + ";" + std::to_string(c.rgb.blue);
    }
  };
  colour(cell.fg, true);
  colour(cell.bg, false);
  return s + "m";
}

}  // namespace

// The result is CP437, one byte per column, not UTF-8. At checks no bounds, so y must lie in
// 0..rows-1.
std::string TDosScreenImage::RowText(int y) const {
  std::string s;
  s.reserve(static_cast<size_t>(cols));
  for (int x = 0; x < cols; ++x) s += static_cast<char>(At(x, y).ch);
  return s;
}

uint8_t NearestPcColour(uint8_t red, uint8_t green, uint8_t blue) {
  uint8_t best = 0;
  long bestDistance = -1;
  for (size_t i = 0; i < kPcRgb.size(); ++i) {
    long dr = long{red} - kPcRgb[i][0], dg = long{green} - kPcRgb[i][1],
         db = long{blue} - kPcRgb[i][2];
    long d = dr * dr + dg * dg + db * db;
    // The -1 lets the first entry in; after that only a strictly smaller distance wins, so a tie
    // goes to the lower colour number.
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = static_cast<uint8_t>(i);
    }
  }
  return best;
}

uint8_t DosCharOf(char32_t cp) {
  switch (cp) {
    // The emulator reports a cell that was never written as 0.
    case 0: return ' ';
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x201B:
    case 0x2032:
    case 0x00B4: return '\'';
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x201F:
    case 0x2033: return '"';
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2212: return '-';
    case 0x2026: return '.';
    case 0x2039: return '<';
    case 0x203A: return '>';
    default: break;
  }
  if (cp < 0x20) return ' ';
  // A negative result means that the code page has no byte for the character.
  int b = UnicodeToCp437(cp);
  return b >= 0 ? static_cast<uint8_t>(b) : '?';
}

TDosScreen::TDosScreen(int rows, int cols) : rows_(rows), cols_(cols) {
  assert(rows > 0 && cols > 0);
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  // Answers to a child's queries come from the real terminal; the emulator's are dropped.
  vterm_output_set_callback(
      vt_, [](const char*, size_t, void*) {}, nullptr);
  screen_ = vterm_obtain_screen(vt_);
  // Gives the alternate screen its own buffer, so a full-screen child that leaves it brings back
  // the normal screen beneath.
  vterm_screen_enable_altscreen(screen_, 1);
  // libvterm wants its screen reset once before use.
  vterm_screen_reset(screen_, 1);
}

TDosScreen::~TDosScreen() {
  // This frees screen_ as well, which belongs to the VTerm.
  vterm_free(vt_);
}

void TDosScreen::Resize(int rows, int cols) {
  if (rows <= 0 || cols <= 0 || (rows == rows_ && cols == cols_)) return;
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
}

void TDosScreen::Clear() {
  // The scanner must forget its state along with the emulator: a leftover carry_ would be put in
  // front of the next output, and dropping_ would swallow its beginning. csiArgs_ and csiDigits_
  // can stay, since each new sequence zeroes them.
  vterm_screen_reset(screen_, 1);
  scan_ = TScan::Ground;
  csi_.clear();
  afterCr_ = afterC2_ = false;
  marginsSet_ = false;
  dropping_ = false;
  lastChar_ = 0;
  utf8Need_ = 0;
  carry_.clear();
}

TDosScreenImage TDosScreen::Image() const {
  TDosScreenImage image(rows_, cols_);
  VTermPos cursor;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &cursor);
  image.cursorX = std::min(std::max(cursor.col, 0), cols_ - 1);
  image.cursorY = std::min(std::max(cursor.row, 0), rows_ - 1);
  VTermScreenCell cell;
  for (int y = 0; y < rows_; ++y)
    for (int x = 0; x < cols_; ++x) {
      // A cell that cannot be read keeps the image's default, a blank in attribute 07h.
      if (!vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell)) continue;
      TDosCell& out = image.At(x, y);
      // Only the first character counts, so combining marks are dropped; the second half of a wide
      // character becomes a space.
      out.ch = cell.chars[0] == kWideRest ? ' ' : DosCharOf(cell.chars[0]);
      // The colour is taken by value because the conversion to RGB overwrites it.
      auto pc = [this](VTermColor c, bool fg) -> uint8_t {
        if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return fg ? 7 : 0;
        if (VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx < 16) return AnsiToPc(c.indexed.idx);
        vterm_screen_convert_color_to_rgb(screen_, &c);
        return NearestPcColour(c.rgb.red, c.rgb.green, c.rgb.blue);
      };
      uint8_t fg = pc(cell.fg, true), bg = pc(cell.bg, false);
      if (cell.attrs.bold && fg < 8) fg |= 8;  // bold shows bright, as in xterm
      // Swapping after the bold step moves the brightness too: bold red on black is 0Ch, and
      // reversed it becomes C0h.
      if (cell.attrs.reverse) std::swap(fg, bg);
      out.attr = static_cast<uint8_t>(bg << 4 | fg);
    }
  return image;
}

std::string TDosScreen::Repaint() const {
  // The colours are reset before the erase, as many terminals erase with the current background.
  std::string out = "\x1b[0m\x1b[H\x1b[2J";
  VTermScreenCell cell;
  const std::string plain = "\x1b[0m";
  for (int y = 0; y < rows_; ++y) {
    // The row up to its last cell that differs from a blank of the default colours.
    int last = -1;
    for (int x = 0; x < cols_; ++x) {
      if (!vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell)) continue;
      // Comparing pens keeps coloured or reversed spaces, which are visible although they hold no
      // character.
      const bool blank = (cell.chars[0] == 0 || cell.chars[0] == ' ') && PenOf(cell) == plain;
      if (!blank) last = x;
    }
    if (last < 0) continue;
    out += "\x1b[" + std::to_string(y + 1) + "H";
    std::string pen = plain;
    for (int x = 0; x <= last; ++x) {
      if (!vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell)) continue;
      // The wide character before it has already moved the terminal's cursor over this column.
      if (cell.chars[0] == kWideRest) continue;
      std::string p = PenOf(cell);
      if (p != pen) {
        out += p;
        pen = p;
      }
      // An empty cell before the last used one needs a real space, or the rest of the row would
      // slide left.
      if (cell.chars[0] == 0) {
        out += ' ';
        continue;
      }
      // A cell may hold a base character followed by combining ones; a 0 ends the list early.
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
        AppendUtf8(out, cell.chars[i]);
    }
    // The next row starts by assuming the plain pen.
    if (pen != plain) out += plain;
  }
  VTermPos cursor;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &cursor);
  // The emulator counts from 0, the sequence from 1: row 4, column 9 becomes "5;10H".
  out += "\x1b[" + std::to_string(cursor.row + 1) + ";" + std::to_string(cursor.col + 1) + "H";
  return out;
}

}  // namespace quill
