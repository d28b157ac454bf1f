#pragma once
// The editing commands of the text view: typing, new lines and indentation, tabs, deletions,
// restoring the cursor line, word wrap, the line-drawing aid and the small tools at the cursor
// (bracket matching, go to line, character code, open the file at the cursor, the counter,
// file information, twin window). They run inside the view's command cycle on WorkLine; the
// pure rules are exposed here so that they can be tested on their own.
#include <cstdint>
#include <string>
#include <string_view>

namespace quill {

class TLineSource;

// Registers the family with the view (InstallEditor calls it once).
void InstallEditCommands();

// The indentation column of a new line under `line` with the cursor at `col` (both 1-based):
// going up from `line`, empty lines and lines indented deeper than `col` are skipped; the
// first non-blank column of the first other line, at most `col` (1 when there is none).
int IndentColumn(const TLineSource& lines, int line, int col);

// The box-drawing character for a cell with the given arms (up 1, right 2, down 4, left 8;
// the same times 16 for double lines), 0 when code page 437 has none.
uint8_t BoxCharOfArms(uint8_t arms);
// The arms of a box-drawing character (0 for any other character).
uint8_t ArmsOfBoxChar(uint8_t ch);
// The character the line-drawing aid puts into a cell: `own` is the arm toward the direction
// of drawing, `neighbours` the arms the four neighbouring cells point into the cell with,
// `doubleLines` the drawing style, `vertical` whether the move is up or down.
uint8_t LineDrawCell(uint8_t own, uint8_t neighbours, bool doubleLines, bool vertical);

// The counter as typed: decimal with a sign, or upper-case hexadecimal of the unsigned value.
std::string CounterText(int32_t value, bool hex);

// The file name formed from the word at `col` (1-based) of `line`: up to 8 characters of name
// and up to 3 of extension; the default extension is added when the name has none and the
// extension is not a mask. Empty when the cursor is at no word.
std::string FileNameAtCursor(std::string_view line, int col, std::string_view defaultExt);

// The directory shown in the file information, cut at the front with "..." to `width`.
std::string ShortenedPath(std::string_view dir, size_t width);

}  // namespace quill
