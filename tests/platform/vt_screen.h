/*
 * Turns a byte stream back into a screen buffer, cursor state and mode table that tests can
 * compare with what was meant to be shown. Feed splits the stream into control bytes, escape
 * sequences and UTF-8 characters; Csi carries out the sequences and Put stores the characters as
 * CP437 cells in the current attribute. All state stays in the object between calls, so successive
 * outputs build on each other, but each sequence or character must be complete within one Feed.
 */
#pragma once
// A small VT interpreter for tests: it understands exactly the sequences a terminal driver
// may send (cursor moves, SGR colours, clearing, private modes, cursor style) and fails on
// anything else, so that the driver's output can be checked by replaying it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "platform/screen_buffer.h"

namespace quill::testing {

class TVtScreen {
 public:
  TVtScreen(int w, int h) : screen(w, h, TCell{' ', 0}) {}

  // Replays bytes; returns false (with a message) on a sequence it does not know.
  bool Feed(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
      unsigned char c = static_cast<unsigned char>(s[i]);
      if (c == 0x1B) {
        if (i + 1 >= s.size() || s[i + 1] != '[') return Fail("bare ESC", i);
        size_t j = i + 2;
        // Collects parameters and intermediate bytes alike (20h to 3Fh), so the blank in the
        // cursor style sequence "4 q" ends up in the parameter string.
        while (j < s.size() && static_cast<unsigned char>(s[j]) >= 0x20 &&
               static_cast<unsigned char>(s[j]) <= 0x3F)
          ++j;
        if (j >= s.size()) return Fail("cut sequence", i);
        if (!Csi(std::string(s.substr(i + 2, j - i - 2)), s[j])) return Fail("unknown", i);
        i = j + 1;
        continue;
      }
      if (c == '\r') {
        x = 0, wrapPending = false, ++i;
        continue;
      }
      if (c == '\n') {
        // On the bottom row a line feed leaves the cursor where it is; nothing scrolls.
        if (y + 1 < screen.Height()) ++y;
        wrapPending = false, ++i;
        continue;
      }
      if (c < 0x20) return Fail("control byte", i);
      // One UTF-8 character.
      TUtf8Decoder dec;
      char32_t cp = 0;
      size_t j = i;
      TUtf8Decoder::TStep step;
      do {
        step = dec.Feed(static_cast<uint8_t>(s[j++]), cp);
      } while (step == TUtf8Decoder::TStep::Pending && j < s.size());
      if (step != TUtf8Decoder::TStep::Done) return Fail("bad UTF-8", i);
      int b = UnicodeToCp437(cp);
      if (b < 0) return Fail("no CP437 glyph", i);
      Put(static_cast<uint8_t>(b));
      i = j;
    }
    return true;
  }

  TScreenBuffer screen;
  int x = 0, y = 0;
  // Set after writing the last column: x stays there, and only the next character moves to a new
  // row. Filling the bottom right cell therefore disturbs nothing.
  bool wrapPending = false;
  int attr = -1;  // -1: the terminal's default colours
  std::map<int, bool> modes;
  int cursorStyle = 0;
  std::string error;

 private:
  bool Fail(const char* what, size_t at) {
    error = std::string(what) + " at " + std::to_string(at);
    return false;
  }
  void Put(uint8_t ch) {
    if (wrapPending) {
      x = 0;
      if (y + 1 < screen.Height()) ++y;
      wrapPending = false;
    }
    // Cells written in default colours get EEh as a marker, so they differ from a buffer that
    // expects a usual attribute such as 07h.
    screen.At(x, y) = TCell{ch, static_cast<uint8_t>(attr < 0 ? 0xEE : attr)};
    if (x + 1 < screen.Width())
      ++x;
    else
      wrapPending = true;
  }
  // An omitted number becomes -1, so the caller can tell it from 0: "6;11" gives 6 and 11, an
  // empty string a single -1.
  static std::vector<int> Numbers(const std::string& p) {
    std::vector<int> v;
    int cur = -1;
    for (char c : p) {
      if (c == ';') {
        v.push_back(cur);
        cur = -1;
      } else if (c >= '0' && c <= '9') {
        cur = (cur < 0 ? 0 : cur * 10) + (c - '0');
      }
    }
    v.push_back(cur);
    return v;
  }
  // Swaps bits 0 and 2, the red and blue bits, and keeps green: ANSI 4 (blue) becomes DOS 1, ANSI
  // 6 (cyan) becomes 3.
  static int Dos(int ansi) { return (ansi & 2) | ((ansi & 1) << 2) | ((ansi & 4) >> 2); }
  bool Csi(const std::string& p, char f) {
    if (!p.empty() && p[0] == '?') {
      if (f != 'h' && f != 'l') return false;
      for (int n : Numbers(p.substr(1))) modes[n] = f == 'h';
      return true;
    }
    std::vector<int> n = Numbers(p);
    auto arg = [&](size_t k, int def) { return k < n.size() && n[k] >= 0 ? n[k] : def; };
    // Only a colour change keeps the pending wrap here; other sequences end it. Private modes
    // returned above and leave it alone.
    wrapPending = wrapPending && f == 'm';
    switch (f) {
      case 'H':
        y = arg(0, 1) - 1, x = arg(1, 1) - 1;
        return x >= 0 && y >= 0 && x < screen.Width() && y < screen.Height();
      case 'C': x += arg(0, 1); return x < screen.Width();
      case 'J':
        if (arg(0, 0) != 2) return false;
        screen.Fill(TCell{' ', static_cast<uint8_t>(attr < 0 ? 0xEE : attr)});
        return true;
      case 'q':
        if (p.empty() || p.back() != ' ') return false;
        cursorStyle = arg(0, 0);
        return true;
      case 'm':
        // Parameters apply from left to right, each changing one half of the attribute. From the
        // default, which counts as 07h here, 93 gives 0Eh and 44 then gives 1Eh.
        for (size_t k = 0; k < n.size(); ++k) {
          int v = n[k] < 0 ? 0 : n[k];
          int a = attr < 0 ? 0x07 : attr;
          if (v == 0)
            attr = -1;
          else if (v >= 30 && v <= 37)
            attr = (a & 0xF0) | Dos(v - 30);
          else if (v >= 90 && v <= 97)
            attr = (a & 0xF0) | 8 | Dos(v - 90);
          else if (v >= 40 && v <= 47)
            attr = (a & 0x0F) | Dos(v - 40) << 4;
          else if (v >= 100 && v <= 107)
            attr = (a & 0x0F) | (8 | Dos(v - 100)) << 4;
          else
            return false;
        }
        return true;
      default: return false;
    }
  }
};

}  // namespace quill::testing
