/*
 * Checks how terminal input bytes become key, mouse, paste, focus and break events with PC key
 * codes. Feed takes bytes with a time in milliseconds and appends finished events to a vector;
 * Poll, given a later time, settles what is still waiting, such as a lone ESC. Time is passed in
 * as a number, so waits are tested exactly and without sleeping. Most tests go through Decode,
 * which uses a fresh decoder per call, while those about timing, split input or replies keep a
 * decoder of their own. A key code holds the scan code in its high byte and the character in its
 * low byte.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace quill {
namespace {

// Short names for the shift states, to keep the tables narrow; they are combined with |.
constexpr uint16_t S = kbShift, C = kbCtrlShift, A = kbAltShift;

// Decodes bytes that arrive at once, then lets the ESC wait run out.
std::vector<TInputEvent> Decode(std::string_view bytes, bool kitty = false) {
  // A new decoder per call, so no held button, half sequence or earlier click leaks from one case
  // into the next.
  TKeyDecoder d;
  d.SetKittyProtocol(kitty);
  std::vector<TInputEvent> out;
  d.Feed(bytes, 1000, out);
  // One second is well past the default ESC wait of 30 ms, so a lone ESC comes out. It is shorter
  // than the 2 seconds of silence that end an unfinished paste.
  d.Poll(1000 + 1000, out);
  return out;
}

// Makes byte strings readable in failure messages: ESC [ A prints as \x1B[A.
std::string Hex(std::string_view s) {
  std::string r;
  char b[8];
  // Taken as unsigned char, so that C3h prints as \xC3; a negative char would be widened to
  // FFFFFFC3 and overrun the four characters meant for it.
  for (unsigned char c : s) {
    std::snprintf(b, sizeof b, c >= 0x20 && c < 0x7F ? "%c" : "\\x%02X", c);
    r += b;
  }
  return r;
}

// The bytes end at the first zero, so a sequence containing byte 00h cannot be written in this
// table.
struct TKeyCase {
  const char* bytes;
  TKeyCode code;
  uint16_t shift;
};

// Requires exactly one event per case, so a stray extra key fails as well as a missing one. A
// wrong count leaves this helper at once, because ev[0] may not exist, and the remaining cases are
// skipped.
void ExpectKeys(const std::vector<TKeyCase>& cases, bool kitty = false) {
  for (const TKeyCase& k : cases) {
    std::vector<TInputEvent> ev = Decode(k.bytes, kitty);
    ASSERT_EQ(ev.size(), 1u) << Hex(k.bytes);
    EXPECT_EQ(ev[0].kind, TInputKind::Key) << Hex(k.bytes);
    EXPECT_EQ(ev[0].keyCode, k.code) << Hex(k.bytes) << " got " << std::hex << ev[0].keyCode;
    EXPECT_EQ(ev[0].shiftState, k.shift) << Hex(k.bytes);
  }
}

// A control byte is the letter's place in the alphabet, so 01h is Ctrl-A and 1Ah is Ctrl-Z. Tab
// (09h) and Enter (0Dh) share their bytes with Ctrl-I and Ctrl-M and win here, without a shift
// state. 08h is Ctrl-H, while the Backspace key sends 7Fh.
TEST(KeyDecoder, ControlBytesOfTheMainKeyMap) {
  ExpectKeys({
      {"\x01", kbCtrlA, C}, {"\x02", kbCtrlB, C}, {"\x03", kbCtrlC, C}, {"\x04", kbCtrlD, C},
      {"\x05", kbCtrlE, C}, {"\x06", kbCtrlF, C}, {"\x07", kbCtrlG, C}, {"\x08", kbCtrlH, C},
      {"\x0A", kbCtrlJ, C}, {"\x0B", kbCtrlK, C}, {"\x0C", kbCtrlL, C}, {"\x0E", kbCtrlN, C},
      {"\x0F", kbCtrlO, C}, {"\x10", kbCtrlP, C}, {"\x11", kbCtrlQ, C}, {"\x12", kbCtrlR, C},
      {"\x13", kbCtrlS, C}, {"\x14", kbCtrlT, C}, {"\x15", kbCtrlU, C}, {"\x16", kbCtrlV, C},
      {"\x17", kbCtrlW, C}, {"\x18", kbCtrlX, C}, {"\x19", kbCtrlY, C}, {"\x1A", kbCtrlZ, C},
      {"\x09", kbTab, 0},   {"\x0D", kbEnter, 0}, {"\x7F", kbBack, 0},  {"\x1D", kbCtrlRBracket, C},
  });
  // Byte 00h cannot go through a C string: check it on its own.
  std::vector<TInputEvent> ev = Decode(std::string_view("\x00", 1));
  // The explicit length of 1 carries the zero byte through, and it must give Ctrl-Space instead of
  // nothing.
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].keyCode, kbCtrlSpace);
}

// The modifier number is 1 plus a sum of Shift 1, Alt 2 and Ctrl 4. In ESC [ 20;6~ it is 6, so 5
// remains: Shift and Ctrl. Ctrl then picks the key code, kbCtrlF9, while the shift state reports
// both. The number before it names the key, with gaps: 15 is F5 and 17 is F6.
TEST(KeyDecoder, LegacyFunctionKeysInEveryShiftPlane) {
  ExpectKeys({
      {"\x1bOP", kbF1, 0},
      {"\x1bOQ", kbF2, 0},
      {"\x1bOR", kbF3, 0},
      {"\x1bOS", kbF4, 0},
      {"\x1b[P", kbF1, 0},
      {"\x1b[[A", kbF1, 0},
      {"\x1b[[B", kbF2, 0},
      {"\x1b[[E", kbF5, 0},
      {"\x1b[11~", kbF1, 0},
      {"\x1b[13~", kbF3, 0},
      {"\x1b[15~", kbF5, 0},
      {"\x1b[17~", kbF6, 0},
      {"\x1b[18~", kbF7, 0},
      {"\x1b[19~", kbF8, 0},
      {"\x1b[20~", kbF9, 0},
      {"\x1b[21~", kbF10, 0},
      {"\x1b[23~", kbF11, 0},
      {"\x1b[24~", kbF12, 0},
      {"\x1b[1;2P", kbShiftF1, S},
      {"\x1b[1;2Q", kbShiftF2, S},
      {"\x1bO2Q", kbShiftF2, S},
      {"\x1b[1;2R", kbShiftF3, S},
      {"\x1b[1;2S", kbShiftF4, S},
      {"\x1b[15;2~", kbShiftF5, S},
      {"\x1b[17;2~", kbShiftF6, S},
      {"\x1b[19;2~", kbShiftF8, S},
      {"\x1b[20;2~", kbShiftF9, S},
      {"\x1b[24;2~", kbShiftF12, S},
      {"\x1b[23;2~", kbShiftF11, S},
      {"\x1b[1;5R", kbCtrlF3, C},
      {"\x1b[1;5S", kbCtrlF4, C},
      {"\x1b[15;5~", kbCtrlF5, C},
      {"\x1b[17;5~", kbCtrlF6, C},
      {"\x1b[18;5~", kbCtrlF7, C},
      {"\x1b[19;5~", kbCtrlF8, C},
      {"\x1b[20;5~", kbCtrlF9, C},
      {"\x1b[24;5~", kbCtrlF12, C},
      {"\x1b[21;5~", kbCtrlF10, C},
      {"\x1b[1;3P", kbAltF1, A},
      {"\x1b[1;3R", kbAltF3, A},
      {"\x1b[1;3S", kbAltF4, A},
      {"\x1b[15;3~", kbAltF5, A},
      {"\x1b[17;3~", kbAltF6, A},
      {"\x1b[19;3~", kbAltF8, A},
      {"\x1b[20;3~", kbAltF9, A},
      {"\x1b[24;3~", kbAltF12, A},
      {"\x1b[20;6~", kbCtrlF9, S | C},
  });
  // Ctrl-F12 is 8A00h.
  EXPECT_EQ(Decode("\x1b[24;5~")[0].keyCode, 0x8A00);
}

// Shift leaves the code of the arrow and paging keys alone and shows in the shift state, whereas
// Ctrl and Alt change the code. Ins and Del are different and have Shift codes of their own. The
// rxvt forms put the modifier into the last byte: $ for Shift, ^ for Ctrl, @ for both; arrows use
// small letters there.
TEST(KeyDecoder, CursorBlockWithShiftCtrlAlt) {
  ExpectKeys({
      {"\x1b[A", kbUp, 0},
      {"\x1bOA", kbUp, 0},
      {"\x1b[B", kbDown, 0},
      {"\x1b[C", kbRight, 0},
      {"\x1b[D", kbLeft, 0},
      {"\x1b[H", kbHome, 0},
      {"\x1bOH", kbHome, 0},
      {"\x1b[1~", kbHome, 0},
      {"\x1b[F", kbEnd, 0},
      {"\x1bOF", kbEnd, 0},
      {"\x1b[4~", kbEnd, 0},
      {"\x1b[5~", kbPgUp, 0},
      {"\x1b[6~", kbPgDn, 0},
      {"\x1b[2~", kbIns, 0},
      {"\x1b[3~", kbDel, 0},
      {"\x1b[1;2A", kbUp, S},
      {"\x1b[1;2B", kbDown, S},
      {"\x1b[1;2C", kbRight, S},
      {"\x1b[1;2D", kbLeft, S},
      {"\x1b[1;2H", kbHome, S},
      {"\x1b[1;2F", kbEnd, S},
      {"\x1b[5;2~", kbPgUp, S},
      {"\x1b[6;2~", kbPgDn, S},
      {"\x1b[1;5A", kbCtrlUp, C},
      {"\x1b[1;5B", kbCtrlDown, C},
      {"\x1b[1;5C", kbCtrlRight, C},
      {"\x1b[1;5D", kbCtrlLeft, C},
      {"\x1b[1;6D", kbCtrlLeft, S | C},
      {"\x1b[1;6C", kbCtrlRight, S | C},
      {"\x1b[1;5H", kbCtrlHome, C},
      {"\x1b[1;5F", kbCtrlEnd, C},
      {"\x1b[5;5~", kbCtrlPgUp, C},
      {"\x1b[6;5~", kbCtrlPgDn, C},
      {"\x1b[1;3A", kbAltUp, A},
      {"\x1b[5;3~", kbAltPgUp, A},
      {"\x1b[3;2~", kbShiftDel, S},
      {"\x1b[3;5~", kbCtrlDel, C},
      {"\x1b[2;5~", kbCtrlIns, C},
      {"\x1b[2;2~", kbShiftIns, S},
      {"\x1b[2;3~", kbAltIns, A},
      {"\x1b[3;3~", kbAltDel, A},
      {"\x1b[Z", kbShiftTab, S},
      {"\x1b[E", 0x4C00, 0},
      {"\x1b[1;5E", 0x8F00, C},
      // rxvt's forms.
      {"\x1b[7~", kbHome, 0},
      {"\x1b[8~", kbEnd, 0},
      {"\x1b[2$", kbShiftIns, S},
      {"\x1b[3$", kbShiftDel, S},
      {"\x1b[3^", kbCtrlDel, C},
      {"\x1b[2^", kbCtrlIns, C},
      {"\x1b[5^", kbCtrlPgUp, C},
      {"\x1b[6^", kbCtrlPgDn, C},
      {"\x1b[7^", kbCtrlHome, C},
      {"\x1b[8^", kbCtrlEnd, C},
      {"\x1b[8@", kbCtrlEnd, S | C},
      {"\x1b[a", kbUp, S},
      {"\x1b[d", kbLeft, S},
      {"\x1bOd", kbCtrlLeft, C},
      {"\x1bOc", kbCtrlRight, C},
  });
  // The names alone would also match if the constants were wrong, so their numbers are fixed here.
  EXPECT_EQ(kbShiftDel, 0x0700);
  EXPECT_EQ(kbCtrlDel, 0x0600);
  EXPECT_EQ(kbCtrlIns, 0x0400);
  EXPECT_EQ(kbShiftIns, 0x0500);
}

// A key with ESC before it is that key with Alt. Some literals are cut in two because a hex escape
// takes all the hex digits that follow: written together, ESC and the letter a would be read as
// the single value 1BAh. A capital letter adds Shift to the state, but the shifted signs of the
// digit row report Alt alone.
TEST(KeyDecoder, AltAsEscapePrefix) {
  ExpectKeys({
      {"\x1bx", kbAltX, A},
      {"\x1bX", kbAltX, A | S},
      {"\x1b"
       "a",
       kbAltA, A},
      {"\x1bq", kbAltQ, A},
      {"\x1bz", kbAltZ, A},
      {"\x1by", kbAltY, A},
      {"\x1bm", kbAltM, A},
      {"\x1b"
       "1",
       kbAlt1, A},
      {"\x1b"
       "5",
       kbAlt5, A},
      {"\x1b"
       "9",
       kbAlt9, A},
      {"\x1b"
       "0",
       kbAlt0, A},
      {"\x1b-", kbAltMinus, A},
      {"\x1b=", kbAltEqual, A},
      {"\x1b\x7f", kbAltBack, A},
      {"\x1b\x08", kbAltBack, A},
      {"\x1b\x0d", kbAltEnter, A},
      {"\x1b ", kbAltSpace, A},
      {"\x1b\x0b", kbAltK, A | C},
      // Shifted keys of the digit row keep the row's Alt codes; beyond ASCII as UTF-8.
      {"\x1b!", kbAlt1, A},
      {"\x1b)", kbAlt0, A},
      {"\x1b_", kbAltMinus, A},
      {"\x1b\xc3\xb6", 0x2700, A},
      {"\x1b\xc3\xbc", 0x1A00, A},
      {"\x1b,", 0x3300, A},
  });
  // Every letter and digit.
  for (char c = 'a'; c <= 'z'; ++c) {
    // Joined at run time, so the letter cannot become part of the hex escape.
    std::string s = std::string("\x1b") + c;
    std::vector<TInputEvent> ev = Decode(s);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(CharCode(ev[0].keyCode), 0) << c;
    // An Alt code has a zero character byte and the scan code of the plain key: x is 2D78h, so
    // Alt-X has scan code 2Dh.
    EXPECT_EQ(ScanCode(ev[0].keyCode), ScanCode(Decode(std::string(1, c))[0].keyCode)) << c;
  }
}

TEST(KeyDecoder, PlainTextKeepsUsScanCodes) {
  // For a, 1Eh is the key and 61h the character; A keeps the key and changes the character to 41h.
  // The sign < has the key of the comma, 33h. The umlaut C3h B6h becomes 94h with key 27h, and a
  // line-drawing character that no key produces gets scan code 0.
  ExpectKeys({
      {"a", 0x1E61, 0},
      {"A", 0x1E41, 0},
      {"z", 0x2C7A, 0},
      {"1", 0x0231, 0},
      {" ", kbSpace, 0},
      {"<", 0x333C, 0},
      {"\\", 0x2B5C, 0},
      // UTF-8 characters become their CP437 byte.
      {"\xc3\xb6", 0x2794, 0},
      {"\xc3\x84", 0x288E, 0},
      {"\xc3\x9f", 0x0CE1, 0},
      {"\xe2\x94\x80", 0x00C4, 0},
  });
  // A character without a CP437 byte is dropped, the next one comes through.
  std::vector<TInputEvent> ev = Decode(
      "\xe2\x82\xac"
      "b");
  // The euro sign leaves no event at all, neither an empty key nor a replacement character.
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].keyCode, 0x3062);
}

// The form is ESC [ 27; modifier; character ~. In 27;5;109 the modifier less 1 is 4, Ctrl, and 109
// is m, which gives Ctrl-M. A capital such as 82 (R) with Shift and Ctrl leads to the same code as
// the small letter, so Ctrl-R does not depend on which of the two the terminal sends.
TEST(KeyDecoder, ModifyOtherKeysForms) {
  ExpectKeys({
      {"\x1b[27;5;109~", kbCtrlM, C},    {"\x1b[27;5;105~", kbCtrlI, C},
      {"\x1b[27;5;104~", kbCtrlH, C},    {"\x1b[27;5;13~", kbCtrlEnter, C},
      {"\x1b[27;3;120~", kbAltX, A},     {"\x1b[27;4;88~", kbAltX, A | S},
      {"\x1b[27;3;127~", kbAltBack, A},  {"\x1b[27;2;9~", kbShiftTab, S},
      {"\x1b[27;5;9~", kbCtrlTab, C},    {"\x1b[27;3;49~", kbAlt1, A},
      {"\x1b[27;3;48~", kbAlt0, A},      {"\x1b[27;6;82~", kbCtrlR, S | C},
      {"\x1b[27;6;87~", kbCtrlW, S | C}, {"\x1b[27;6;73~", kbCtrlI, S | C},
      {"\x1b[27;6;85~", kbCtrlU, S | C}, {"\x1b[27;6;89~", kbCtrlY, S | C},
      {"\x1b[27;5;32~", kbCtrlSpace, C}, {"\x1b[27;2;13~", kbEnter, S},
      {"\x1b[27;5;99~", kbCtrlC, C},     {"\x1b[27;3;246~", 0x2700, A},
      {"\x1b[27;2;65~", 0x1E41, S},
  });
  // Both are byte 0Dh in plain input; the longer forms are useful because the two codes differ.
  EXPECT_NE(kbCtrlM, kbEnter);
}

TEST(KeyDecoder, KittyProtocolForms) {
  // Here the character comes first and the modifier second, ended by u. The modifier 69 is 1 + 4 +
  // 64: Ctrl with Caps Lock, of which Ctrl remains. A colon adds detail to a field: in 120:88 the
  // second number is the shifted character and does not change the key.
  ExpectKeys(
      {
          {"\x1b[109;5u", kbCtrlM, C},
          {"\x1b[105;5u", kbCtrlI, C},
          {"\x1b[104;5u", kbCtrlH, C},
          {"\x1b[127;5u", kbCtrlBack, C},
          {"\x1b[127;3u", kbAltBack, A},
          {"\x1b[13;5u", kbCtrlEnter, C},
          {"\x1b[27u", kbEsc, 0},
          {"\x1b[27;3u", kbAltEsc, A},
          {"\x1b[120;3u", kbAltX, A},
          {"\x1b[120;4u", kbAltX, A | S},
          {"\x1b[49;3u", kbAlt1, A},
          {"\x1b[48;3u", kbAlt0, A},
          {"\x1b[57;3u", kbAlt9, A},
          {"\x1b[9;2u", kbShiftTab, S},
          {"\x1b[99;5u", kbCtrlC, C},
          {"\x1b[114;6u", kbCtrlR, S | C},
          {"\x1b[119;6u", kbCtrlW, S | C},
          {"\x1b[105;6u", kbCtrlI, S | C},
          {"\x1b[117;6u", kbCtrlU, S | C},
          {"\x1b[121;6u", kbCtrlY, S | C},
          {"\x1b[107;5u", kbCtrlK, C},
          {"\x1b[113;5u", kbCtrlQ, C},
          {"\x1b[111;5u", kbCtrlO, C},
          // Lock bits (Caps 64, Num 128) and an event type of press or repeat are ignored.
          {"\x1b[109;69u", kbCtrlM, C},
          {"\x1b[109;5:1u", kbCtrlM, C},
          {"\x1b[109;5:2u", kbCtrlM, C},
          {"\x1b[120:88;4u", kbAltX, A | S},
          {"\x1b[92;5u", kbCtrlBackslash, C},
          {"\x1b[32;5u", kbCtrlSpace, C},
          {"\x1b[57414u", kbGrayEnter, 0},
          {"\x1b[57419;5u", kbCtrlUp, C},
          {"\x1b[57412u", kbGrayMinus, 0},
          {"\x1b[57361;5u", kbCtrlPrtSc, C},
      },
      true);
}

TEST(KeyDecoder, KittyReleaseEventsAreDropped) {
  // Event type 3 after the colon is a release. If it passed, one stroke would count as two keys.
  EXPECT_TRUE(Decode("\x1b[109;5:3u").empty());
}

TEST(KeyDecoder, EveryCtrlLetterInAllThreeForms) {
  // Builds the expected code from the plain letter: a is 1E61h, its high byte 1E00h is kept and
  // the control character 1 put in, giving 1E01h.
  for (int i = 0; i < 26; ++i) {
    const char letter = static_cast<char>('a' + i);
    // The scan code of the letter with the control character.
    const TKeyCode expected =
        static_cast<TKeyCode>((Decode(std::string(1, letter))[0].keyCode & 0xFF00) | (i + 1));
    std::vector<std::string> forms = {"\x1b[27;5;" + std::to_string(static_cast<int>(letter)) + "~",
                                      "\x1b[" + std::to_string(static_cast<int>(letter)) + ";5u"};
    // Without a protocol 09h is Tab and 0Dh Enter.
    if (letter != 'i' && letter != 'm') forms.push_back(std::string(1, static_cast<char>(i + 1)));
    for (const std::string& s : forms) {
      std::vector<TInputEvent> ev = Decode(s);
      ASSERT_EQ(ev.size(), 1u) << Hex(s);
      EXPECT_EQ(ev[0].keyCode, expected) << Hex(s);
      EXPECT_EQ(ev[0].shiftState, C);
    }
  }
}

TEST(KeyDecoder, FunctionKeysInEveryPlaneMatchThePcTable) {
  // printf patterns with one %d for the modifier, in order from F1 to F12. With modifier 5, entry
  // 11 becomes 24;5~.
  const char* legacy[12] = {"1;%dP",  "1;%dQ",  "1;%dR",  "1;%dS",  "15;%d~", "17;%d~",
                            "18;%d~", "19;%d~", "20;%d~", "21;%d~", "23;%d~", "24;%d~"};
  // F1 to F10 have consecutive scan codes in a plane, but F11 and F12 came later and sit in a
  // range of their own, so two starting codes are needed.
  struct TPlane {
    int param;
    TKeyCode f1, f11;
    uint16_t shift;
  } planes[] = {{2, 0x5400, 0x8700, S}, {5, 0x5E00, 0x8900, C}, {3, 0x6800, 0x8B00, A}};
  for (const TPlane& pl : planes) {
    for (int n = 0; n < 12; ++n) {
      char buf[32];
      std::snprintf(buf, sizeof buf, legacy[n], pl.param);
      std::string s = std::string("\x1b[") + buf;
      // One key further on adds 100h. Shift-F3 is 5400h + 200h = 5600h; Ctrl-F12 starts from 8900h
      // and is 8A00h.
      TKeyCode expected = n < 10 ? static_cast<TKeyCode>(pl.f1 + (n << 8))
                                 : static_cast<TKeyCode>(pl.f11 + ((n - 10) << 8));
      std::vector<TInputEvent> ev = Decode(s);
      ASSERT_EQ(ev.size(), 1u) << Hex(s);
      EXPECT_EQ(ev[0].keyCode, expected) << Hex(s);
      EXPECT_EQ(ev[0].shiftState, pl.shift) << Hex(s);
    }
  }
}

// ESC may be a key or the start of a sequence, and only time tells. The default wait is 30 ms: at
// 5029 one millisecond is left, at 5030 the key is due. WaitMs tells the caller how long it may
// sleep, and -1 means that nothing is waiting.
TEST(KeyDecoder, LoneEscWaitsOnTheClock) {
  TKeyDecoder d;
  std::vector<TInputEvent> out;
  d.Feed("\x1b", 5000, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(d.WaitMs(5000), 30);
  d.Poll(5029, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(d.WaitMs(5029), 1);
  d.Poll(5030, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].keyCode, kbEsc);
  EXPECT_EQ(d.WaitMs(5030), -1);
}

TEST(KeyDecoder, EscWaitIsASetting) {
  TKeyDecoder d;
  d.SetEscWaitMs(200);
  std::vector<TInputEvent> out;
  d.Feed("\x1b", 0, out);
  d.Poll(150, out);
  // 150 ms would be far beyond the default wait, so silence here shows that the setting of 200
  // took effect.
  EXPECT_TRUE(out.empty());
  d.Feed("x", 150, out);  // within the wait: Alt-X
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].keyCode, kbAltX);
}

TEST(KeyDecoder, EscFollowedLateByALetterIsTwoKeys) {
  TKeyDecoder d;
  std::vector<TInputEvent> out;
  d.Feed("\x1b", 0, out);
  // No Poll comes in between, so Feed must compare the times itself. After 100 ms the held ESC is
  // settled as a key first, and x follows as a plain letter instead of Alt-X.
  d.Feed("x", 100, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].keyCode, kbEsc);
  EXPECT_EQ(out[1].keyCode, 0x2D78);
}

TEST(KeyDecoder, SequenceSplitAcrossReadsStillDecodes) {
  const std::string s = "\x1b[1;5D\x1b[27;5;109~\x1b[<0;4;2M\x1b[200~h\xc3\xb6\x1b[201~";
  TKeyDecoder d;
  std::vector<TInputEvent> out;
  // One byte per millisecond keeps the gaps below the ESC wait, so no sequence is given up
  // halfway. The cuts also fall inside the paste markers and between the two bytes of the umlaut,
  // which still becomes the single byte 94h.
  for (size_t i = 0; i < s.size(); ++i) d.Feed(s.substr(i, 1), 10 + i, out);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].keyCode, kbCtrlLeft);
  EXPECT_EQ(out[1].keyCode, kbCtrlM);
  EXPECT_EQ(out[2].kind, TInputKind::Mouse);
  EXPECT_EQ(out[3].kind, TInputKind::Paste);
  EXPECT_EQ(out[3].paste, "h\x94");
}

// A second ESC is not taken as Alt with Esc, although that key has a code of its own.
TEST(KeyDecoder, DoubleEscIsTwoEscKeys) {
  std::vector<TInputEvent> ev = Decode("\x1b\x1b");
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].keyCode, kbEsc);
  EXPECT_EQ(ev[1].keyCode, kbEsc);
}

TEST(KeyDecoder, CtrlBackslashIsBreakWithoutKittyAndAKeyWithIt) {
  // Legacy byte, modifyOtherKeys and xterm's formatOtherKeys form.
  for (const char* s : {"\x1c", "\x1b[27;5;92~", "\x1b[92;5u"}) {
    std::vector<TInputEvent> ev = Decode(s);
    // Without the Kitty protocol the three spellings of Ctrl-Backslash must agree, since the
    // terminal decides which one is sent.
    ASSERT_EQ(ev.size(), 1u) << Hex(s);
    EXPECT_EQ(ev[0].kind, TInputKind::Break) << Hex(s);
  }
  // With Alt it stays a key.
  std::vector<TInputEvent> ev = Decode("\x1b[27;7;92~");
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].kind, TInputKind::Key);
  ev = Decode("\x1c", true);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].kind, TInputKind::Key);
  EXPECT_EQ(ev[0].keyCode, kbCtrlBackslash);
  // With the protocol on, this key with Ctrl takes over the break; without Ctrl it gives no event.
  ev = Decode("\x1b[57362;5u", true);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].kind, TInputKind::Break);
  EXPECT_TRUE(Decode("\x1b[57362u", true).empty());
}

// Terminal cells count from 1 and events from 0, so 4;2 becomes x 3, y 1. The first number holds
// the button in its low bits, with 3 for none, and adds 4 for Shift, 8 for Alt, 16 for Ctrl, 32
// for movement and 64 for the wheel: 35 is a move with no button held. In the old form 32 is added
// to each value, so blank, ! and " stand for 0, 1 and 2: left button, x 0, y 1.
TEST(KeyDecoder, MouseReports) {
  struct TMouseCase {
    const char* bytes;
    TMouseAction action;
    // button is the one that caused the event and is 0 for moves and the wheel; buttons are those
    // held after it. A drag therefore has button 0 and buttons left.
    uint8_t button, buttons;
    int x, y;
    uint16_t shift;
  } cases[] = {
      {"\x1b[<0;4;2M", TMouseAction::Press, mbLeftButton, mbLeftButton, 3, 1, 0},
      {"\x1b[<2;10;5M", TMouseAction::Press, mbRightButton, mbRightButton, 9, 4, 0},
      {"\x1b[<1;1;1M", TMouseAction::Press, mbMiddleButton, mbMiddleButton, 0, 0, 0},
      {"\x1b[<32;10;3M", TMouseAction::Move, 0, mbLeftButton, 9, 2, 0},
      {"\x1b[<35;10;3M", TMouseAction::Move, 0, 0, 9, 2, 0},
      {"\x1b[<64;4;2M", TMouseAction::WheelUp, 0, 0, 3, 1, 0},
      {"\x1b[<65;4;2M", TMouseAction::WheelDown, 0, 0, 3, 1, 0},
      {"\x1b[<4;4;2M", TMouseAction::Press, mbLeftButton, mbLeftButton, 3, 1, S},
      {"\x1b[<8;4;2M", TMouseAction::Press, mbLeftButton, mbLeftButton, 3, 1, A},
      {"\x1b[<16;4;2M", TMouseAction::Press, mbLeftButton, mbLeftButton, 3, 1, C},
      {"\x1b[<0;250;80M", TMouseAction::Press, mbLeftButton, mbLeftButton, 249, 79, 0},
      // The old three-byte report.
      {"\x1b[M !\"", TMouseAction::Press, mbLeftButton, mbLeftButton, 0, 1, 0},
  };
  for (const TMouseCase& c : cases) {
    std::vector<TInputEvent> ev = Decode(c.bytes);
    ASSERT_EQ(ev.size(), 1u) << Hex(c.bytes);
    ASSERT_EQ(ev[0].kind, TInputKind::Mouse) << Hex(c.bytes);
    const TMouseInput& m = ev[0].mouse;
    EXPECT_EQ(m.action, c.action) << Hex(c.bytes);
    EXPECT_EQ(m.button, c.button) << Hex(c.bytes);
    EXPECT_EQ(m.buttons, c.buttons) << Hex(c.bytes);
    EXPECT_EQ(m.x, c.x) << Hex(c.bytes);
    EXPECT_EQ(m.y, c.y) << Hex(c.bytes);
    EXPECT_EQ(m.shiftState, c.shift) << Hex(c.bytes);
    EXPECT_FALSE(m.doubleClick);
  }
}

TEST(KeyDecoder, PressReleaseKeepsTheHeldButtons) {
  // A final M presses and a final m releases. The held set goes left, left and right, right, none,
  // so the decoder must remember buttons between reports.
  std::vector<TInputEvent> ev = Decode("\x1b[<0;4;2M\x1b[<2;4;2M\x1b[<0;4;2m\x1b[<2;4;2m");
  ASSERT_EQ(ev.size(), 4u);
  EXPECT_EQ(ev[1].mouse.buttons, mbLeftButton | mbRightButton);
  EXPECT_EQ(ev[2].mouse.action, TMouseAction::Release);
  EXPECT_EQ(ev[2].mouse.button, mbLeftButton);
  EXPECT_EQ(ev[2].mouse.buttons, mbRightButton);
  EXPECT_EQ(ev[3].mouse.buttons, 0);
}

TEST(KeyDecoder, DoubleClickNeedsSameCellWithinTheDelay) {
  // A tick is about 55 ms, hence 8 * 55 or roughly 439 ms.
  TKeyDecoder d;  // 8 ticks: about 439 ms
  std::vector<TInputEvent> out;
  const std::string click = "\x1b[<0;4;2M\x1b[<0;4;2m";
  d.Feed(click, 1000, out);
  // The second press comes 400 ms after the first, inside the limit. The next is only 100 ms later
  // but follows a finished double click. The one at 2100 is 600 ms late, and the last is quick
  // enough but one cell to the right.
  d.Feed(click, 1400, out);           // double
  d.Feed(click, 1500, out);           // a third click starts afresh
  d.Feed(click, 2100, out);           // too late for a double
  d.Feed("\x1b[<0;5;2M", 2200, out);  // other cell
  // Four clicks give a press and a release each and the last report a press alone, so presses have
  // even indexes.
  ASSERT_EQ(out.size(), 9u);
  EXPECT_FALSE(out[0].mouse.doubleClick);
  EXPECT_TRUE(out[2].mouse.doubleClick);
  EXPECT_FALSE(out[4].mouse.doubleClick);
  EXPECT_FALSE(out[6].mouse.doubleClick);
  EXPECT_FALSE(out[8].mouse.doubleClick);

  TKeyDecoder slow;
  slow.SetDoubleClickTicks(18);  // about a second
  out.clear();
  slow.Feed(click, 0, out);
  // 900 ms would be too slow by default, but 18 ticks are about 989 ms.
  slow.Feed(click, 900, out);
  EXPECT_TRUE(out[2].mouse.doubleClick);
}

TEST(KeyDecoder, BracketedPasteIsOneEventInCp437) {
  std::vector<TInputEvent> ev = Decode("\x1b[200~hi\x1b[201~");
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].kind, TInputKind::Paste);
  EXPECT_EQ(ev[0].paste, "hi");
  // Line ends become CR; keys inside the paste are text; UTF-8 becomes CP437.
  ev = Decode("\x1b[200~a\r\nb\nc\rd\x1b[A\tGr\xc3\xbc\xc3\x9f\xe2\x82\xac\x1b[201~x");
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].paste, "a\rb\rc\rd\x1b[A\tGr\x81\xE1");
  EXPECT_EQ(ev[1].keyCode, 0x2D78);
}

TEST(KeyDecoder, UnterminatedPasteIsDeliveredAfterSilence) {
  TKeyDecoder d;
  std::vector<TInputEvent> out;
  // The text ends in the beginning of an end marker, which has to be held back until it is
  // completed or given up.
  d.Feed("\x1b[200~a\r\nb\xc3\xa4\x1b[20", 0, out);
  d.Poll(500, out);
  EXPECT_TRUE(out.empty());
  d.Feed("1", 1000, out);  // more of the paste: the silence starts again
  // 1500 ms after the last byte is still too early; the paste is handed over at 3000, after 2000
  // ms of silence. Measured from the first byte, it would already have been due here.
  d.Poll(2500, out);
  EXPECT_TRUE(out.empty());
  d.Poll(3000, out);
  ASSERT_EQ(out.size(), 1u);
  // The end marker stayed one byte short, so its start is delivered as text instead of being lost.
  EXPECT_EQ(out[0].paste, "a\rb\x84\x1b[201");
  EXPECT_FALSE(d.Pending());
}

TEST(KeyDecoder, FocusAndRepliesAreNoKeys) {
  TKeyDecoder d;
  std::vector<TInputEvent> out;
  // Focus in and out become events. The other three are the terminal's answers to queries: they
  // are counted in fields, where the start-up code or a test can read them, and kittyFlags keeps
  // the value of the latest answer, 0 after 1.
  d.Feed("\x1b[I\x1b[O\x1b[?1u\x1b[?62;22c\x1b[?0u", 0, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].kind, TInputKind::FocusIn);
  EXPECT_EQ(out[1].kind, TInputKind::FocusOut);
  EXPECT_EQ(d.kittyReplies, 2);
  EXPECT_EQ(d.kittyFlags, 0);
  EXPECT_EQ(d.deviceAttributeReplies, 1);
}

TEST(KeyDecoder, StatusReportsAreNoKeysAndKeepTheCursorShape) {
  struct TReportCase {
    std::string bytes;
    // cursor is the shape number from a report ending in a blank and q, or -1 when none has come.
    // A later refusal does not wipe out a shape already known, as the last row shows.
    int reports, cursor;
  } cases[] = {
      {"\x1bP1$r2 q\x1b\\", 1, 2},    // xterm: steady block
      {"\x1bP1$r6 q\x07", 1, 6},      // ended by BEL
      {"\x1bP0$r\x1b\\", 1, -1},      // the terminal does not know the request
      {"\x1bP1$r0;1m\x1b\\", 1, -1},  // another setting's report
      {"\x1bP1$r2 q\x1b\\\x1bP0$r\x1b\\", 2, 2},
  };
  for (const TReportCase& c : cases) {
    TKeyDecoder d;
    std::vector<TInputEvent> out;
    // The q behind the report must come out as the one key, 1071h, which shows that the report's
    // end was recognised and no byte of it leaked.
    d.Feed(c.bytes + "q", 0, out);
    d.Poll(1000, out);
    ASSERT_EQ(out.size(), 1u) << Hex(c.bytes);
    EXPECT_EQ(out[0].keyCode, 0x1071) << Hex(c.bytes);
    EXPECT_EQ(d.statusReports, c.reports) << Hex(c.bytes);
    EXPECT_EQ(d.cursorStyleReport, c.cursor) << Hex(c.bytes);
  }
  // A report split across reads, even right after ESC P, is still a report.
  const std::string s = "\x1bP1$r4 q\x1b\\";
  TKeyDecoder d;
  std::vector<TInputEvent> out;
  for (size_t i = 0; i < s.size(); ++i) d.Feed(s.substr(i, 1), 10 + i, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(d.cursorStyleReport, 4);
  // Alt-Shift-P, alone or followed by other keys, stays a key.
  std::vector<TInputEvent> ev = Decode("\x1bP");
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].keyCode, kbAltP);
  // The 1 could still belong to a report, but the x rules that out. The bytes held so far are then
  // decoded again as keys: Alt-P, 1 and x.
  ev = Decode("\x1bP1x");
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0].keyCode, kbAltP);
  EXPECT_EQ(ev[1].keyCode, 0x0231);
}

// Covers unknown keys, replies nobody handles, broken UTF-8, a paste end without a start, and
// numbers that are too large or too many. Each must vanish without an event and without swallowing
// the q that follows; a lone C3h, for instance, must not take q as its second byte.
TEST(KeyDecoder, GarbageIsDroppedAndDecodingGoesOn) {
  struct TGarbage {
    const char* bytes;
  } cases[] = {
      {"\x1b[99~"},
      {"\x1b[1;5X"},
      {"\x1b[>1;2c"},
      {"\x1b[?2026;2$y"},
      {"\x1b[31m"},
      {"\x1b[=5u"},
      {"\x1b[123456789012345678901234567890u"},
      {"\x80"},
      {"\xc3"},
      {"\xff\xfe"},
      {"\x1b[201~"},
      {"\x1bOZ"},
      {"\x1b[[Z"},
      {"\x1b[<70;1;1M"},
      {"\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13~"},
      {"\x1b[0u"},
      {"\x1b[57441;2u"},
      {"\xed\xa0\x80"},  // a surrogate
  };
  for (const TGarbage& g : cases) {
    std::vector<TInputEvent> ev = Decode(std::string(g.bytes) + "q");
    ASSERT_EQ(ev.size(), 1u) << Hex(g.bytes);
    EXPECT_EQ(ev[0].keyCode, 0x1071) << Hex(g.bytes);
  }
}

TEST(KeyDecoder, OverlongSequenceIsSkippedWhole) {
  std::string s = "\x1b[";
  // Giving up in the middle is not enough: the rest must be skipped up to the closing ~, or the
  // remaining digits would come out as typed text.
  s.append(200, '1');
  s += "~q";
  std::vector<TInputEvent> ev = Decode(s);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].keyCode, 0x1071);
}

TEST(KeyDecoder, ControlByteInsideASequenceEndsIt) {
  // The unfinished sequence is dropped, but the control byte that broke it off still counts as a
  // key.
  std::vector<TInputEvent> ev = Decode("\x1b[1;\x01");
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].keyCode, kbCtrlA);
}

TEST(KeyDecoder, CutOffSequenceIsDroppedAfterTheWait) {
  TKeyDecoder d;
  std::vector<TInputEvent> out;
  d.Feed("\x1b[1;5", 0, out);
  // 100 ms is beyond the wait, so the piece is discarded, and Pending must be false again.
  d.Poll(100, out);
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(d.Pending());
  // Had the piece been kept, A would complete ESC [ 1;5A and give Ctrl-Up instead of the letter.
  d.Feed("A", 200, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].keyCode, 0x1E41);
}

}  // namespace
}  // namespace quill
