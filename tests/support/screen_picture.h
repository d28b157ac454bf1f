#pragma once
// Screen pictures for tests: a rectangle of the headless screen as UTF-8 text, and checks that
// compare the screen with rows written as they look,
//
//   EXPECT_TRUE(ScreenShows(app, 10, 5, {"╔═[■]═ Suchen ══╗",
//                                        "║ Suchen nach:  ║"}));
//
// Picture rows are UTF-8 and go through the program's code page 437 table, so a check compares
// the very bytes the program drew. Each row covers as many cells as it has characters, from
// column x of its own screen row. Colours are pictured with one letter a cell and a legend:
//
//   EXPECT_TRUE(ScreenColours(app, 1, 2, {"nnmm", "mmmn"}, {{'n', 0x1E}, {'m', 0x71}}));
//
// A blank in a colour picture is a cell that is not compared. On a mismatch the message shows
// the rows that differ with a caret under the first differing cell, and the actual rectangle
// written as a picture, ready to be read (or pasted, once checked).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/screen_buffer.h"

namespace quill::testing {

// Rows of a picture, top to bottom (a braced list, or a field of a case table).
using TPicture = std::vector<std::string_view>;

struct TColourKey {
  char letter;
  uint8_t attr;
};

namespace picture_detail {

inline const TScreenBuffer& ScreenOf(const TScreenBuffer& screen) {
  return screen;
}
// A headless display or application: anything that shows a screen buffer.
template <class T>
requires requires(const T& t) {
  t.Screen();
}
const TScreenBuffer& ScreenOf(const T& source) {
  return source.Screen();
}

// The CP437 bytes of a UTF-8 picture row; false (with the reason) when a character has no byte
// or the row is not UTF-8.
inline bool ToCells(std::string_view utf8, std::string& cells, std::string& why) {
  cells.clear();
  TUtf8Decoder decoder;
  for (char c : utf8) {
    char32_t cp = 0;
    switch (decoder.Feed(static_cast<uint8_t>(c), cp)) {
      case TUtf8Decoder::TStep::Pending: continue;
      case TUtf8Decoder::TStep::Invalid: why = "is not UTF-8"; return false;
      case TUtf8Decoder::TStep::Done: break;
    }
    const int byte = UnicodeToCp437(cp);
    if (byte < 0) {
      char text[48];
      std::snprintf(text, sizeof text, "has U+%04X, which code page 437 lacks",
                    static_cast<unsigned>(cp));
      why = text;
      return false;
    }
    cells.push_back(static_cast<char>(byte));
  }
  if (decoder.Pending()) {
    why = "ends inside a UTF-8 sequence";
    return false;
  }
  return true;
}

inline std::string Hex(uint8_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

// One cell for a message: its glyph and its byte.
inline std::string Describe(uint8_t byte) {
  return std::string("'") + Cp437GlyphUtf8(byte) + "' (" + Hex(byte) + ")";
}

inline std::string Quoted(const std::string& row) {
  return "\"" + row + "\"";
}

// The two lines of a differing row and a caret under its first differing cell.
inline std::string RowDiff(int row, const std::string& expected, const std::string& actual,
                           int cell) {
  char label[24];
  std::snprintf(label, sizeof label, "  row %2d expected ", row);
  return label + Quoted(expected) + "\n" + std::string(9, ' ') + "actual   " + Quoted(actual) +
         "\n" + std::string(19 + static_cast<size_t>(cell), ' ') + "^ ";
}

}  // namespace picture_detail

// The glyphs of a rectangle as UTF-8, one line a row, each ended by '\n'; clipped to the
// screen.
inline std::string ScreenText(const TScreenBuffer& screen, int x, int y, int width, int height) {
  std::string out;
  for (int row = y; row < y + height; ++row) {
    if (row < 0 || row >= screen.Height()) continue;
    for (int col = x; col < x + width; ++col)
      if (screen.Contains(col, row)) out += Cp437GlyphUtf8(screen.At(col, row).ch);
    out += '\n';
  }
  return out;
}
// The whole screen.
inline std::string ScreenText(const TScreenBuffer& screen) {
  return ScreenText(screen, 0, 0, screen.Width(), screen.Height());
}
template <class T>
std::string ScreenText(const T& source, int x, int y, int width, int height) {
  return ScreenText(picture_detail::ScreenOf(source), x, y, width, height);
}
template <class T>
std::string ScreenText(const T& source) {
  return ScreenText(picture_detail::ScreenOf(source));
}

// Whether the screen shows `rows` from (x, y).
inline ::testing::AssertionResult ScreenShows(const TScreenBuffer& screen, int x, int y,
                                              TPicture rows) {
  using namespace picture_detail;
  std::string diff, why;
  int width = 0, differing = 0;
  int row = y;
  for (std::string_view picture : rows) {
    std::string cells;
    if (!ToCells(picture, cells, why))
      return ::testing::AssertionFailure()
             << "picture row " << row - y << " " << why << ": " << Quoted(std::string(picture));
    const int length = static_cast<int>(cells.size());
    if (x < 0 || row < 0 || row >= screen.Height() || x + length > screen.Width())
      return ::testing::AssertionFailure()
             << "picture row " << row - y << " (" << length << " cells at " << x << ", " << row
             << ") lies outside the " << screen.Width() << "x" << screen.Height() << " screen";
    width = std::max(width, length);
    for (int i = 0; i < length; ++i) {
      const uint8_t shown = screen.At(x + i, row).ch;
      const uint8_t wanted = static_cast<uint8_t>(cells[static_cast<size_t>(i)]);
      if (shown == wanted) continue;
      ++differing;
      const std::string actual = ScreenText(screen, x, row, length, 1);
      diff += RowDiff(row, std::string(picture), actual.substr(0, actual.size() - 1), i) +
              "column " + std::to_string(x + i) + ": " + Describe(shown) +
              " where the picture has " + Describe(wanted) + "\n";
      break;
    }
    ++row;
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  failure << "the screen from (" << x << ", " << y << ") differs from the picture in " << differing
          << " of " << rows.size() << " rows:\n"
          << diff << "the screen there:\n";
  const std::string shown = ScreenText(screen, x, y, width, static_cast<int>(rows.size()));
  size_t start = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const size_t end = shown.find('\n', start);
    failure << (i == 0 ? "  {" : "   ") << Quoted(shown.substr(start, end - start))
            << (i + 1 < rows.size() ? ",\n" : "}\n");
    start = end + 1;
  }
  return failure;
}
template <class T>
::testing::AssertionResult ScreenShows(const T& source, int x, int y, TPicture rows) {
  return ScreenShows(picture_detail::ScreenOf(source), x, y, rows);
}

// Whether the cells from (x, y) have the colours the letters of `rows` stand for in `legend`
// (a blank: any colour).
inline ::testing::AssertionResult ScreenColours(const TScreenBuffer& screen, int x, int y,
                                                TPicture rows,
                                                std::initializer_list<TColourKey> legend) {
  using namespace picture_detail;
  auto keyOf = [&](char letter) -> const TColourKey* {
    for (const TColourKey& key : legend)
      if (key.letter == letter) return &key;
    return nullptr;
  };
  // Colours the legend lacks get digits, then capitals, in the order they are met.
  std::vector<TColourKey> others;
  auto letterOf = [&](uint8_t attr) {
    for (const TColourKey& key : legend)
      if (key.attr == attr) return key.letter;
    for (const TColourKey& key : others)
      if (key.attr == attr) return key.letter;
    static const char kSpare[] = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    char letter = '?';
    for (char c : std::string_view(kSpare))
      if (keyOf(c) == nullptr && letter == '?') {
        bool taken = false;
        for (const TColourKey& key : others) taken = taken || key.letter == c;
        if (!taken) letter = c;
      }
    others.push_back({letter, attr});
    return letter;
  };
  std::string diff, shown;
  int differing = 0;
  int row = y;
  for (std::string_view picture : rows) {
    const int length = static_cast<int>(picture.size());
    if (x < 0 || row < 0 || row >= screen.Height() || x + length > screen.Width())
      return ::testing::AssertionFailure()
             << "colour row " << row - y << " (" << length << " cells at " << x << ", " << row
             << ") lies outside the " << screen.Width() << "x" << screen.Height() << " screen";
    std::string actual;
    for (int i = 0; i < length; ++i) actual += letterOf(screen.At(x + i, row).attr);
    for (int i = 0; i < length; ++i) {
      const char letter = picture[static_cast<size_t>(i)];
      if (letter == ' ') continue;
      const TColourKey* key = keyOf(letter);
      if (key == nullptr)
        return ::testing::AssertionFailure()
               << "colour row " << row - y << " has '" << letter << "', which the legend lacks";
      const uint8_t attr = screen.At(x + i, row).attr;
      if (key->attr == attr) continue;
      ++differing;
      diff += RowDiff(row, std::string(picture), actual, i) + "column " + std::to_string(x + i) +
              ": " + Hex(attr) + " where the picture has " + Hex(key->attr) + " ('" + letter +
              "')\n";
      break;
    }
    shown += (row == y ? "  {" : "   ") + Quoted(actual) +
             (row + 1 < y + static_cast<int>(rows.size()) ? ",\n" : "}\n");
    ++row;
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  std::string lacking;
  for (const TColourKey& key : others)
    lacking += std::string(lacking.empty() ? "" : ", ") + key.letter + " " + Hex(key.attr);
  return ::testing::AssertionFailure()
         << "the colours from (" << x << ", " << y << ") differ from the picture in " << differing
         << " of " << rows.size() << " rows:\n"
         << diff << "the colours there" << (lacking.empty() ? "" : " (not in the legend: ")
         << lacking << (lacking.empty() ? "" : ")") << ":\n"
         << shown;
}
template <class T>
::testing::AssertionResult ScreenColours(const T& source, int x, int y, TPicture rows,
                                         std::initializer_list<TColourKey> legend) {
  return ScreenColours(picture_detail::ScreenOf(source), x, y, rows, legend);
}

}  // namespace quill::testing
