/*
 * Checks the terminal encoder in two ways: its bytes are replayed through a small VT interpreter
 * whose screen must match the source buffer, or they are compared directly where their form or
 * number matters. The encoder remembers what earlier calls left on the terminal, so the order of
 * Encode calls matters: a first call paints the whole screen and later ones are measured against
 * it. Emptying the output string before a measured call keeps earlier bytes out of the comparison.
 */
#include "platform/terminal_encoder.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/platform/vt_screen.h"

namespace quill {
namespace {

using testing::TVtScreen;

// What a terminal shows for a buffer: byte 00h appears as a blank.
std::string Shown(const TScreenBuffer& b) {
  // Code 00h goes out as a blank and is read back as 20h, so both sides are folded to blanks
  // before comparing.
  std::string s = b.ToString();
  for (char& c : s)
    if (c == '\0') c = ' ';
  return s;
}

void ExpectSame(TVtScreen& vt, const TScreenBuffer& b) {
  EXPECT_EQ(Shown(vt.screen), Shown(b));
  EXPECT_EQ(vt.screen.AttrDump(), b.AttrDump());
  // The position counts only while the cursor is visible; a hidden one may stay wherever the last
  // written cell left it.
  if (b.cursorShape != TCursorShape::Hidden) {
    EXPECT_EQ(vt.x, b.cursorX);
    EXPECT_EQ(vt.y, b.cursorY);
    EXPECT_TRUE(vt.modes[25]);
    EXPECT_EQ(vt.cursorStyle, b.cursorShape == TCursorShape::Block ? 2 : 4);
  } else {
    EXPECT_FALSE(vt.modes[25]);
  }
}

TEST(ScreenEncoder, ReplayedOutputReproducesEveryFrame) {
  // The fixed seed gives the same frames on every run, so a failing frame number can be
  // reproduced.
  std::mt19937 rng(437);
  for (auto [w, h] : {std::pair{80, 25}, std::pair{7, 3}, std::pair{250, 80}}) {
    // Encoder, interpreter and buffer live through all 40 frames, so a wrong idea of the
    // terminal's state in one frame can surface in a later one.
    TScreenEncoder enc;
    TVtScreen vt(w, h);
    TScreenBuffer b(w, h, TCell{' ', 0x17});
    for (int frame = 0; frame < 40; ++frame) {
      // Changes of every size: single cells, runs, whole rows, the last cell of the screen.
      int changes = frame % 5 == 0 ? w * h / 2 : static_cast<int>(rng() % 20);
      for (int k = 0; k < changes; ++k) {
        int x = static_cast<int>(rng() % w), y = static_cast<int>(rng() % h);
        int run = 1 + static_cast<int>(rng() % 6);
        uint8_t attr = static_cast<uint8_t>(rng() % 3 == 0 ? rng() : 0x17);
        for (int r = 0; r < run && x + r < w; ++r)
          b.At(x + r, y) = TCell{static_cast<uint8_t>(rng()), attr};
      }
      // Random runs seldom reach the bottom right corner of a large screen, where writing leaves
      // the terminal waiting to wrap; this frame is sure to write it.
      if (frame == 7) b.At(w - 1, h - 1) = TCell{'Z', 0x4F};
      b.cursorShape = static_cast<TCursorShape>(rng() % 3);
      b.cursorX = static_cast<int>(rng() % w);
      b.cursorY = static_cast<int>(rng() % h);
      std::string out;
      enc.Encode(b, out);
      ASSERT_TRUE(vt.Feed(out)) << vt.error << " frame " << frame;
      ExpectSame(vt, b);
    }
  }
}

TEST(ScreenEncoder, OneChangedCellIsAFewBytes) {
  TScreenEncoder enc;
  TScreenBuffer b(80, 25, TCell{' ', 0x07});
  b.cursorShape = TCursorShape::Hidden;
  std::string out;
  enc.Encode(b, out);
  out.clear();
  b.At(10, 5) = TCell{'X', 0x1E};
  enc.Encode(b, out);
  // Positions go out one-based, so column 10, row 5 becomes 6;11. Attribute 1Eh splits into
  // foreground 14 (90 + 3 = 93) and background 1 (40 + 4 = 44). Mode 2026 brackets the frame so
  // that the terminal shows it in one step.
  EXPECT_EQ(out, "\x1b[?2026h\x1b[6;11H\x1b[93;44mX\x1b[?2026l");
  // The same attribute again needs no colours; the hidden cursor stays where the last cell
  // left it, so the next cell continues the run without a move.
  out.clear();
  b.At(11, 5) = TCell{'Y', 0x1E};
  b.At(12, 5) = TCell{'Z', 0x1E};
  enc.Encode(b, out);
  EXPECT_EQ(out, "\x1b[?2026hYZ\x1b[?2026l");
}

TEST(ScreenEncoder, TypingAKeyWithAVisibleCursorStaysUnder64Bytes) {
  TScreenEncoder enc;
  TScreenBuffer b(80, 25, TCell{' ', 0x1E});
  b.cursorShape = TCursorShape::Underline;
  b.cursorX = 10, b.cursorY = 5;
  std::string out;
  enc.Encode(b, out);
  out.clear();
  b.At(10, 5) = TCell{'a', 0x1E};
  b.PutText(60, 0, "11", 0x30);  // the indicator's column number
  b.cursorX = 11;
  enc.Encode(b, out);
  EXPECT_LT(out.size(), 64u) << out;
}

TEST(ScreenEncoder, NothingChangedWritesNothing) {
  TScreenEncoder enc;
  TScreenBuffer b(20, 4);
  std::string out;
  enc.Encode(b, out);
  EXPECT_FALSE(out.empty());
  out.clear();
  enc.Encode(b, out);
  // Even the brackets of mode 2026 must be missing for an unchanged frame.
  EXPECT_EQ(out, "");
}

TEST(ScreenEncoder, InvalidateAndResizeRepaintEverything) {
  TScreenEncoder enc;
  TScreenBuffer b(4, 2, TCell{'a', 0x07});
  std::string out;
  enc.Encode(b, out);
  out.clear();
  enc.Invalidate();
  enc.Encode(b, out);
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // the output begins with this prefix.
  EXPECT_EQ(out.rfind("\x1b[?2026h\x1b[0m\x1b[2J", 0), 0u);
  EXPECT_NE(out.find("aaaa\r\naaaa"), std::string::npos);
  out.clear();
  b.Resize(3, 3, TCell{'b', 0x07});
  enc.Encode(b, out);
  // This interpreter never saw the earlier frames and starts with attribute 0 in its cells, so a
  // cell left out of the repaint would differ.
  TVtScreen vt(3, 3);
  ASSERT_TRUE(vt.Feed(out)) << vt.error;
  ExpectSame(vt, b);
}

TEST(ScreenEncoder, DosColoursBecomeAnsiColours) {
  // DOS: 0 black 1 blue 2 green 3 cyan 4 red 5 magenta 6 brown 7 grey; ANSI swaps blue and red.
  const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int dos = 0; dos < 16; ++dos) {
    EXPECT_EQ(AnsiColor(dos), ansi[dos & 7] | (dos & 8)) << dos;
    TScreenEncoder enc;
    // Background and foreground run in opposite directions, so each of the 16 colours is tried in
    // both roles: 9 gives attribute 96h, hence 33;104.
    TScreenBuffer b(1, 1, TCell{'x', static_cast<uint8_t>(dos << 4 | (15 - dos))});
    std::string out;
    enc.Encode(b, out);
    const int fg = 15 - dos;
    std::string sgr = "\x1b[" + std::to_string((fg & 8 ? 90 : 30) + ansi[fg & 7]) + ";" +
                      std::to_string((dos & 8 ? 100 : 40) + ansi[dos & 7]) + "m";
    EXPECT_NE(out.find(sgr), std::string::npos) << dos << " " << out;
  }
}

TEST(ScreenEncoder, CursorShapeAndVisibility) {
  TScreenEncoder enc;
  TScreenBuffer b(10, 3);
  b.cursorShape = TCursorShape::Underline;
  b.cursorX = 2, b.cursorY = 1;
  std::string out;
  enc.Encode(b, out);
  EXPECT_NE(out.find("\x1b[4 q\x1b[?25h"), std::string::npos);
  out.clear();
  b.cursorShape = TCursorShape::Block;
  enc.Encode(b, out);
  EXPECT_EQ(out, "\x1b[?2026h\x1b[2 q\x1b[?2026l");
  out.clear();
  b.cursorShape = TCursorShape::Hidden;
  enc.Encode(b, out);
  EXPECT_EQ(out, "\x1b[?2026h\x1b[?25l\x1b[?2026l");
  // After the terminal was given away its cursor state is unknown: all of it goes out again.
  b.cursorShape = TCursorShape::Block;
  // Brings the block cursor on screen first; otherwise the sequences below could come from the
  // change out of Hidden and would prove nothing about Invalidate.
  enc.Encode(b, out);
  enc.Invalidate();
  out.clear();
  enc.Encode(b, out);
  EXPECT_NE(out.find("\x1b[2 q\x1b[?25h"), std::string::npos);
}

TEST(ScreenEncoder, Cp437GlyphsGoOutAsUtf8) {
  TScreenEncoder enc;
  TScreenBuffer b(6, 1);
  b.PutText(0, 0, std::string("\x01\xB3\x84\x7F\xDB", 5), 0x07);
  b.At(5, 0).ch = 0;
  std::string out;
  enc.Encode(b, out);
  EXPECT_NE(out.find("\xe2\x98\xba\xe2\x94\x82\xc3\xa4\xe2\x8c\x82\xe2\x96\x88 "),
            std::string::npos);
}

}  // namespace
}  // namespace quill
