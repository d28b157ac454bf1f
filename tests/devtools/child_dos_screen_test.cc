// The kept DOS screen: what a child leaves on the terminal, emulated by libvterm.
#include <random>
#include <string>

#include "devtools/dos_screen.h"
#include "gtest/gtest.h"

namespace quill {
namespace {

std::string Row(const TDosScreenImage& image, int y) {
  std::string s = image.RowText(y);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(DosScreen, StartsBlankWithTheCursorTopLeft) {
  TDosScreen screen(25, 80);
  TDosScreenImage image = screen.Image();
  EXPECT_EQ(image.rows, 25);
  EXPECT_EQ(image.cols, 80);
  EXPECT_EQ(image.cursorX, 0);
  EXPECT_EQ(image.cursorY, 0);
  for (const TDosCell& c : image.cells) EXPECT_EQ(c, (TDosCell{' ', 0x07}));
}

TEST(DosScreen, KeepsTextCursorAndColours) {
  TDosScreen screen(25, 80);
  screen.Feed("hello\r\n\x1b[31mred\x1b[0m \x1b[1;34mblue\x1b[0m \x1b[7mrev\x1b[0m");
  screen.Feed(" \x1b[38;5;196mx\x1b[48;2;0;0;170my\x1b[0m\x1b[42m\x1b[K");
  TDosScreenImage image = screen.Image();
  EXPECT_EQ(Row(image, 0), "hello");
  EXPECT_EQ(Row(image, 1), "red blue rev xy");
  EXPECT_EQ(image.cursorX, 15);
  EXPECT_EQ(image.cursorY, 1);
  EXPECT_EQ(image.At(0, 1).attr, 0x04);   // red
  EXPECT_EQ(image.At(4, 1).attr, 0x09);   // bold blue shows bright blue
  EXPECT_EQ(image.At(9, 1).attr, 0x70);   // reverse
  EXPECT_EQ(image.At(13, 1).attr, 0x04);  // 256-colour red: the nearest PC colour
  EXPECT_EQ(image.At(14, 1).attr, 0x14);  // and an RGB blue background
  EXPECT_EQ(image.At(15, 1).attr, 0x27);  // erased to the end with a green background
  EXPECT_EQ(image.At(79, 1).attr, 0x27);
}

TEST(DosScreen, CharactersBecomeCodePage437) {
  TDosScreen screen(25, 80);
  screen.Feed(
      "\xE2\x80\x98x\xE2\x80\x99 \xE2\x80\x9Cy\xE2\x80\x9D \xC3\xA4\xC3\x9F \xE2\x94\x80 "
      "\xE2\x82\xAC "
      "\xE4\xB8\xAD|");
  // Typographic quotes become plain ones; umlauts and box characters have their byte; a
  // character without one shows "?", a double-width one takes its two cells.
  EXPECT_EQ(Row(screen.Image(), 0), "'x' \"y\" \x84\xE1 \xC4 ? ? |");
}

TEST(DosScreen, TheAlternateScreenIsLeftAsTheChildLeftIt) {
  TDosScreen screen(25, 80);
  screen.Feed("before\r\n\x1b[?1049h\x1b[Hfull-screen program\x1b[?1049l");
  TDosScreenImage image = screen.Image();
  EXPECT_EQ(Row(image, 0), "before");
  EXPECT_EQ(Row(image, 1), "");
}

TEST(DosScreen, ClearAndResize) {
  TDosScreen screen(25, 80);
  screen.Feed("\x1b[44mtext\r\n\x1b[5;20r");
  screen.Clear();
  TDosScreenImage image = screen.Image();
  EXPECT_EQ(Row(image, 0), "");
  EXPECT_EQ(image.At(0, 0).attr, 0x07);
  screen.Resize(50, 132);
  screen.Feed("\x1b[50;132Hz");
  image = screen.Image();
  EXPECT_EQ(image.rows, 50);
  EXPECT_EQ(image.cols, 132);
  EXPECT_EQ(image.At(131, 49).ch, 'z');
}

// Output fed with runs of plain text shortened and fed as it is leaves the same screen, in
// pieces of any size.
TEST(DosScreen, ShortenedRunsLeaveTheSameScreen) {
  const std::string pieces[] = {
      "plain line\r\n",
      "\x1b[31merror:\x1b[0m something\r\n",
      "\x1b[01m\x1b[Kfile.c:3:5:\x1b[m\x1b[K warning\r\n",
      "tab\there\r\n",
      "\r\n",
      std::string(100, 'w') + "\r\n",  // wraps
      "bare lf\n",
      "\x1b[44m",
      "\x1b[0m",
      "overwr\rX\r\n",
      "back\b\bspace\r\n",
      "\xC3\xA4 umlaut \xE2\x80\x98q\xE2\x80\x99\r\n",
      "\x1b[2;10r",  // a scrolling region: no shortening while it holds
      "\x1b[r",
      "\x1b[5;5Hmoved",
      "\x1b]8;;http://x\x1b\\link\x1b]8;;\x1b\\\r\n",
      "\x1b[?1049h",
      "\x1b[?1049l",
      "\x1b"
      "c",
      "\x1b[!p",
  };
  std::mt19937 random(12345);
  for (int round = 0; round < 40; ++round) {
    std::string stream;
    int count = 200 + static_cast<int>(random() % 1500);
    for (int i = 0; i < count; ++i) {
      size_t k = random() % std::size(pieces);
      // Mostly text lines, now and then a control piece.
      if (k >= 6 && random() % 4 != 0) k = random() % 6;
      stream += pieces[k];
    }
    stream += "end";
    TDosScreen whole(10, 40), bytewise(10, 40);
    bytewise.SetShortening(false);
    size_t at = 0;
    while (at < stream.size()) {
      size_t len = std::min(stream.size() - at, static_cast<size_t>(1 + random() % 5000));
      whole.Feed(std::string_view(stream).substr(at, len));
      bytewise.Feed(std::string_view(stream).substr(at, len));
      at += len;
    }
    TDosScreenImage a = whole.Image(), b = bytewise.Image();
    ASSERT_EQ(a.cursorX, b.cursorX) << round;
    ASSERT_EQ(a.cursorY, b.cursorY) << round;
    for (int y = 0; y < a.rows; ++y) {
      ASSERT_EQ(a.RowText(y), b.RowText(y)) << "round " << round << " row " << y;
      for (int x = 0; x < a.cols; ++x)
        ASSERT_EQ(a.At(x, y).attr, b.At(x, y).attr) << round << " " << x << "," << y;
    }
  }
}

TEST(DosScreen, RepaintDrawsTheSameScreenOnAnotherTerminal) {
  TDosScreen screen(25, 80), other(25, 80);
  screen.Feed("one\r\n\x1b[33;44mtwo\x1b[0m\r\n\x1b[10;30H\x1b[1mbold\xC3\xA4\x1b[0m\x1b[12;3H");
  other.Feed("garbage everywhere\r\n\x1b[41m\x1b[2J");
  other.Feed(screen.Repaint());
  TDosScreenImage a = screen.Image(), b = other.Image();
  EXPECT_EQ(b.cursorX, 2);
  EXPECT_EQ(b.cursorY, 11);
  for (int y = 0; y < 25; ++y) {
    EXPECT_EQ(a.RowText(y), b.RowText(y)) << y;
    for (int x = 0; x < 80; ++x) EXPECT_EQ(a.At(x, y).attr, b.At(x, y).attr) << x << "," << y;
  }
}

TEST(DosScreen, NearestPcColour) {
  EXPECT_EQ(NearestPcColour(0, 0, 0), 0);
  EXPECT_EQ(NearestPcColour(255, 255, 255), 15);
  EXPECT_EQ(NearestPcColour(200, 0, 0), 4);
  EXPECT_EQ(NearestPcColour(170, 90, 10), 6);
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// REP ("repeat the last character") is carried out by the screen itself: libvterm 0.1.4
// would loop for ever on it with no character before.
TEST(DosScreen, RepeatTheLastCharacter) {
  const struct {
    std::vector<std::string> pieces;
    std::string row;
  } cases[] = {
      {{"\x1b[b"}, ""},
      {{"\x1b[3b"}, ""},
      {{"ab\x1b[3b"}, "abbbb"},
      {{"ab\x1b[b."}, "abb."},
      {{"ab\x1b", "[", "2b."}, "abbb."},
      {{"x\x1b[99b"}, std::string(20, 'x')},
      {{"q\x1b"
        "c\x1b[4b"},
       ""},
      {{"a\x1b[" + std::string(300, '1') + "b" + "z"}, "az"},
      {{"a\x1b[" + std::string(200, '1'), std::string(200, '1') + "bz"}, "az"},
  };
  for (const auto& c : cases) {
    TDosScreen screen(5, 20);
    for (const std::string& p : c.pieces) screen.Feed(p);
    EXPECT_EQ(Row(screen.Image(), 0), c.row) << c.pieces[0];
  }
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// libvterm opens a CSI on "[" after intermediates and controls too; such a REP must not
// reach it either (it would loop for ever).
TEST(DosScreen, NoRepeatReachesTheEmulatorInAnyForm) {
  const std::string forms[] = {"\x1b\"[b",    "\x1b\x08[b",     "\x1b\x1e\"\xa7\x08[b",
                               "\x1b \xa7[b", "\x1b]0;t\x1b[b", "\x1b[3;4b"};
  for (const std::string& f : forms) {
    TDosScreen whole(5, 20), bytewise(5, 20);
    whole.Feed(f);
    for (char c : f) bytewise.Feed(std::string_view(&c, 1));
    EXPECT_EQ(whole.Image().cursorY, 0) << f;
  }
}

}  // namespace
}  // namespace quill
