/*
 * Breaks text into rows that fit the view's width and paints them, blanking the rest. Layout wraps
 * without using view state, and Draw calls it afresh, so a resized view wraps anew. The parameter
 * variant replaces the stored string and redraws.
 */
#include "textui/static_text.h"

#include <cstdarg>
#include <cstdio>

namespace quill {
namespace {

const TPalette kStaticTextPalette("\x06", 1);

}  // namespace

TStaticText::TStaticText(const TRect& bounds, std::string_view aText) : TView(bounds), text(aText) {
  growMode |= gfGrowHiX;
}

const TPalette* TStaticText::GetPalette() const {
  return &kStaticTextPalette;
}

std::vector<std::string> TStaticText::Layout(std::string_view s, int width) {
  std::vector<std::string> rows;
  if (width <= 0) return rows;
  size_t i = 0;
  while (i < s.size()) {
    bool center = s[i] == '\x03';
    if (center) ++i;
    size_t lineEnd = s.find('\n', i);
    if (lineEnd == std::string_view::npos) lineEnd = s.size();
    std::string_view line = s.substr(i, lineEnd - i);
    // Wrap this source line into rows of at most width characters.
    do {
      std::string_view row = line;
      if (static_cast<int>(row.size()) > width) {
        // The search includes index width, so a row may fill the width exactly: "hello brave
        // world" at width 11 gives "hello brave" and "world". A word longer than the width is cut
        // hard.
        size_t cut = row.rfind(' ', static_cast<size_t>(width));
        if (cut == std::string_view::npos || cut == 0) cut = static_cast<size_t>(width);
        row = line.substr(0, cut);
        line.remove_prefix(cut);
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
      } else {
        line = {};
      }
      std::string out(row);
      if (center) {
        // Width 10 and 5 characters give 2 leading spaces; the odd one stays on the right.
        int pad = (width - static_cast<int>(out.size())) / 2;
        if (pad > 0) out.insert(0, static_cast<size_t>(pad), ' ');
      }
      rows.push_back(std::move(out));
    } while (!line.empty());
    i = lineEnd + 1;
    if (lineEnd == s.size()) break;
    // A final newline adds an empty row, so "a" plus newline gives two rows.
    if (i == s.size()) rows.emplace_back();
  }
  return rows;
}

void TStaticText::Draw() {
  uint8_t color = static_cast<uint8_t>(GetColor(1));
  std::vector<std::string> rows = Layout(GetText(), size.x);
  TDrawBuffer b;
  for (int y = 0; y < size.y; ++y) {
    b.MoveChar(0, ' ', color, size.x);
    if (y < static_cast<int>(rows.size())) b.MoveStr(0, rows[y].substr(0, size.x), color);
    WriteLine(0, y, size.x, 1, b);
  }
}

TParamText::TParamText(const TRect& bounds) : TStaticText(bounds, "") {}

void TParamText::SetText(const char* format, ...) {
  char buf[1024];
  va_list args;
  va_start(args, format);
  // Longer results are cut to 1023 characters.
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  SetString(buf);
}

void TParamText::SetString(std::string_view s) {
  text = s;
  DrawView();
}

}  // namespace quill
