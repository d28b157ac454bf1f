/*
 * Checks the fixed 1944-byte options record in both directions. One TOptions with changed values
 * is encoded together with a palette, and the bytes are then compared at literal offsets or read
 * back with TakeOptionsRecord. Most reading tests start from the built-in options, so a field the
 * reader did not touch can be told from one it took. Damage is done by patching an encoded image,
 * which keeps everything but the patched field valid. The reader fills the two option words, and
 * UnpackWords has to follow before flag structs are compared.
 */
#include "app/options_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace quill {
namespace {

namespace ol = options_layout;

// Every setting away from its built-in value.
TOptions ChangedOptions() {
  TOptions o = BuiltInOptions();
  o.EnvironmentWord = eoLargeScreen | eoSaveOptions | eoSaveFonts | eoUnixLineEnds | eoAutoSave;
  o.EditorWord = edWordWrap | edBlockCursor | edInsertMode;
  // The words were assigned directly, so the flag structs still hold the built-in state until this
  // call. The round trip compares both forms and would fail without it.
  o.UnpackWords();
  o.TabSize = 4;
  o.StartColumn = 10;
  o.EndColumn = 72;
  o.DefaultExt = "CPP";
  o.AutoSaveMinutes = 17;
  // The number 0x01020304 has four different bytes, so the stored byte order shows: the layout
  // test finds 0x04 at offset 1933 and 0x01 at 1936, low byte first.
  o.Printer = {3, 12, true, "/tmp/print.out", true, true, 66, 132, 0x01020304u, true, 1};
  o.Input = {12, 5, 2, true};
  o.Programs[0] = {"/usr/bin/cc", "-c @.c"};
  o.Programs[1] = {"/usr/bin/ld", "$PROMPT"};
  o.Programs[2] = {"/usr/bin/gdb", "@"};
  o.MainFile = "/src/main.c";
  // The single false in fourth place reappears as the 0 at offset 1106, between ones at 1103 to
  // 1105 and 1107, which pins the order of the flags.
  o.Child = {true, true, true, false, true};
  o.Eval.Mode = 1;
  o.Eval.NoErrorText = "no errors";
  o.Eval.NoErrorExitCodes = "0;255";
  o.Eval.Items = 0x1F;
  o.Eval.FileNamePath = "F";
  o.Eval.LineNumberPath = "L";
  o.Eval.ColumnSource = 1;
  o.Eval.ColumnPath = "C";
  o.Eval.NumberSource = 1;
  o.Eval.NumberPath = "N";
  o.Eval.StartPointPath = "S";
  o.Eval.MessagePath = "M";
  o.Eval.FurtherErrorId = "W";
  o.MapFile = "prog.map";
  o.Saver = {9, 2, true};
  return o;
}

// The bytes run from 0x10 to 0xB6 without a repeat, so a palette that is shifted or loses a byte
// cannot compare equal.
std::string Palette167() {
  std::string p;
  for (int i = 0; i < 167; ++i) p += static_cast<char>(0x10 + i);
  return p;
}

// The byte at the offset is the length and the text follows without a terminator. The whole field
// must lie inside the vector, as nothing is checked here.
std::string StringAt(const std::vector<uint8_t>& b, size_t at) {
  return std::string(reinterpret_cast<const char*>(b.data() + at + 1), b[at]);
}
// Words are stored low byte first: the bytes 48 01 give 0x0148. Both bytes must exist.
uint16_t WordAt(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8);
}

// Overwrites a field in place with its length and text. Putting "ab" over "4" gives 02 61 62, and
// bytes behind the new text keep their old values. The vector does not grow, so the text must fit
// the field.
void PutString(std::vector<uint8_t>& b, size_t at, std::string_view s) {
  b[at] = static_cast<uint8_t>(s.size());
  std::memcpy(b.data() + at + 1, s.data(), s.size());
}

// The offsets are plain numbers and not the options_layout constants, so a constant that moves by
// mistake makes this test fail instead of moving the expectation with it.
TEST(OptionsFile, RecordHasTheLayoutOfTheTable) {
  TOptions o = ChangedOptions();
  std::vector<uint8_t> b = EncodeOptionsRecord(o, Palette167());
  ASSERT_EQ(b.size(), 1944u);
  // The header is 23 characters of text, the byte 0x1A and three zeros, 27 bytes in all, which is
  // why the first word starts at offset 27.
  EXPECT_EQ(std::memcmp(b.data(), "QUILL 2.3 OPTIONENDATEI\x1A\0\0\0", 27), 0);
  EXPECT_EQ(WordAt(b, 27), o.EnvironmentWord);
  EXPECT_EQ(WordAt(b, 29), o.EditorWord);
  // Each offset is that of the length byte. The order is not that of TOptions: the end column at
  // 34 comes before the start column at 38, and the second and third program stand at 479 and 559,
  // far behind the first at 136.
  const std::pair<size_t, std::string> strings[] = {
      {31, "4"},
      {34, "72"},
      {38, "10"},
      {42, "CPP"},
      {46, "3"},
      {50, "12"},
      {56, "/tmp/print.out"},
      {136, "/usr/bin/cc"},
      {223, Palette167()},
      {479, "/usr/bin/ld"},
      {559, "/usr/bin/gdb"},
      {639, "-c @.c"},
      {767, "$PROMPT"},
      {895, "@"},
      {1023, "/src/main.c"},
      {1110, "no errors"},
      {1191, "0;255"},
      {1274, "F"},
      {1355, "L"},
      {1438, "C"},
      {1521, "N"},
      {1602, "S"},
      {1683, "M"},
      {1764, "W"},
      {1845, "prog.map"},
  };
  for (const auto& [at, text] : strings) EXPECT_EQ(StringAt(b, at), text) << "offset " << at;
  const std::pair<size_t, uint16_t> words[] = {
      {216, 12}, {218, 5},  {220, 2},   {1108, 1},   {1272, 0x1F},
      {1436, 1}, {1519, 1}, {1927, 66}, {1931, 132}, {1939, 1},
  };
  for (const auto& [at, value] : words) EXPECT_EQ(WordAt(b, at), value) << "offset " << at;
  const std::pair<size_t, uint8_t> bytes[] = {
      {54, 17},  {55, 1},   {222, 1},  {1103, 1}, {1104, 1}, {1105, 1}, {1106, 0},
      {1107, 1}, {1925, 1}, {1926, 1}, {1938, 1}, {1941, 9}, {1942, 2}, {1943, 1},
  };
  for (const auto& [at, value] : bytes) EXPECT_EQ(b[at], value) << "offset " << at;
  EXPECT_EQ(b[1933], 0x04);
  EXPECT_EQ(b[1936], 0x01);
  // Reserved and unused bytes are written as 0.
  EXPECT_EQ(b[1929], 0);
  EXPECT_EQ(b[1930], 0);
  EXPECT_EQ(b[1937], 0);
  // The length is at 31 and the digit at 32, so 33 is the first byte behind the text. It has to be
  // 0 so that equal options give equal files.
  EXPECT_EQ(b[31 + 1 + 1], 0) << "after the tab-size text";
  EXPECT_EQ(b[136 + 1 + 11], 0) << "after a program name";
}

TEST(OptionsFile, RoundTripGivesTheSameState) {
  TOptions written = ChangedOptions();
  std::vector<uint8_t> b = EncodeOptionsRecord(written, Palette167());
  TOptions read = BuiltInOptions();
  TTakenOptions taken = TakeOptionsRecord(b, read, TOptionsTake::AtStart, true);
  ASSERT_EQ(taken.Check, TOptionsCheck::Ok);
  EXPECT_EQ(taken.Version, TOptionsVersion::V23);
  EXPECT_EQ(taken.Palette, Palette167());
  // The reader has set the words only as numbers, so the flags must be derived before the whole
  // structs are compared.
  read.UnpackWords();
  EXPECT_EQ(read, written);
  // Encoding what was read must give the identical image, so loading and saving again does not
  // alter a file.
  EXPECT_EQ(EncodeOptionsRecord(read, Palette167()), b);
}

// A string of 80 characters is one too many for the field and leaves length 0, while 79 characters
// fill the field exactly and are kept. A shortened path would name a different file.
TEST(OptionsFile, TooLongStringsAreLeftOutNotCut) {
  TOptions o = BuiltInOptions();
  o.Programs[0].ProgramFile = std::string(80, 'x');  // field holds 79
  o.MainFile = std::string(79, 'y');
  std::vector<uint8_t> b = EncodeOptionsRecord(o, "");
  EXPECT_EQ(b[ol::ProgramFile1], 0);
  EXPECT_EQ(b[ol::MainFile], 79);
}

// Numbers are treated differently from long strings: 1000 needs four digits, and the field is
// clamped to "999" instead of being left empty or cut to "100".
TEST(OptionsFile, PrintIntervalBeyondItsThreeDigitsIsStoredAsTheLargestValue) {
  TOptions o = BuiltInOptions();
  o.Printer.Interval = 1000;
  std::vector<uint8_t> b = EncodeOptionsRecord(o, "");
  EXPECT_EQ(StringAt(b, ol::PrintInterval), "999");
}

// A damaged image, what the reader makes of it at start-up, and which values it took.
struct DamageCase {
  const char* what;
  // Changes a private copy of the good image and may also resize it.
  std::function<void(std::vector<uint8_t>&)> damage;
  // The expected answer of OptionsImageComplete, which is about length and not content: a
  // 1944-byte image with an unknown header still counts as complete.
  bool complete;
  TOptionsCheck check;
  // Looks at the options after the read. It is null where the check result says enough, and the
  // loop then skips it.
  std::function<void(const TOptions&)> expect;
};

// Replaces just the 23 characters of text and leaves the four bytes behind them alone. The given
// text must be at least that long.
void SetHeader(std::vector<uint8_t>& b, const char* text) {
  std::memcpy(b.data(), text, 23);
}

TEST(OptionsFile, DamagedImagesAtStartUp) {
  const TOptions before = BuiltInOptions();
  const DamageCase cases[] = {
      {"short", [](auto& b) { b.resize(1940); }, false, TOptionsCheck::Header, nullptr},
      {"empty", [](auto& b) { b.clear(); }, false, TOptionsCheck::Header, nullptr},
      {"2.3 header with 1941 bytes", [](auto& b) { b.resize(1941); }, false, TOptionsCheck::Header,
       nullptr},
      {"2.3 header with 1943 bytes", [](auto& b) { b.resize(1943); }, false, TOptionsCheck::Header,
       nullptr},
      {"2.0 file of 1941 bytes",
       [](auto& b) {
         SetHeader(b, "QUILL 2.0 OPTIONENDATEI");
         // Cuts off offsets 1941 to 1943, the three screen-saver bytes. A 2.0 image is whole
         // without them, while the same length under a 2.3 header is rejected.
         b.resize(1941);
       },
       true, TOptionsCheck::Ok,
       [](const TOptions& o) {
         EXPECT_EQ(o.TabSize, 4);
         EXPECT_EQ(o.Saver, TScreenSaverSettings{}) << "2.0 leaves the screen saver";
       }},
      {"2.0 header with 1944 bytes", [](auto& b) { SetHeader(b, "QUILL 2.0 OPTIONENDATEI"); }, true,
       TOptionsCheck::Ok, [](const TOptions& o) { EXPECT_EQ(o.Saver, TScreenSaverSettings{}); }},
      {"longer than the record", [](auto& b) { b.resize(3000, 0xEE); }, true, TOptionsCheck::Ok,
       [](const TOptions& o) { EXPECT_EQ(o.Saver.Minutes, 9); }},
      {"wrong header", [](auto& b) { SetHeader(b, "QUILL 2.4 OPTIONENDATEI"); }, true,
       TOptionsCheck::Header, [](const TOptions& o) { EXPECT_EQ(o, BuiltInOptions()); }},
      {"header differs after the text", [](auto& b) { b[26] = 1; }, true, TOptionsCheck::Header,
       nullptr},
      {"tab size not a number", [](auto& b) { PutString(b, ol::TabSize, "x8"); }, true,
       TOptionsCheck::TabSize, [](const TOptions& o) { EXPECT_EQ(o, BuiltInOptions()); }},
      {"tab size empty", [](auto& b) { PutString(b, ol::TabSize, ""); }, true,
       TOptionsCheck::TabSize, nullptr},
      {"tab size 0", [](auto& b) { PutString(b, ol::TabSize, "0"); }, true, TOptionsCheck::TabSize,
       nullptr},
      {"end column 255", [](auto& b) { PutString(b, ol::EndColumn, "255"); }, true,
       TOptionsCheck::EndColumn,
       [](const TOptions& o) {
         // Numbers are stored one by one as they pass, so the 4 from the image stays although the
         // end column 255 then stops the read and leaves the built-in 75.
         EXPECT_EQ(o.TabSize, 4) << "taken before the failing test";
         EXPECT_EQ(o.EndColumn, 75);
         EXPECT_EQ(o.EnvironmentWord, kBuiltInEnvironmentWord) << "words only when all pass";
       }},
      {"start column not a number", [](auto& b) { PutString(b, ol::StartColumn, "1 "); }, true,
       TOptionsCheck::StartColumn,
       [](const TOptions& o) {
         // Shows the order of the checks: tab size, end column, start column, then the extension.
         // The trailing blank in "1 " fails the third, so 4 and 72 are in while start column and
         // extension keep their built-in values.
         EXPECT_EQ(o.TabSize, 4);
         EXPECT_EQ(o.EndColumn, 72);
         EXPECT_EQ(o.StartColumn, 1);
         EXPECT_EQ(o.DefaultExt, "*");
       }},
      {"start 200 end 100 is accepted",
       [](auto& b) {
         // The two columns are checked against their own range only and not against each other, so
         // a start behind the end passes.
         PutString(b, ol::StartColumn, "200");
         PutString(b, ol::EndColumn, "100");
       },
       true, TOptionsCheck::Ok,
       [](const TOptions& o) {
         EXPECT_EQ(o.StartColumn, 200);
         EXPECT_EQ(o.EndColumn, 100);
       }},
      {"printer port 8", [](auto& b) { PutString(b, ol::PrinterPort, "8"); }, true,
       TOptionsCheck::PrinterPort, nullptr},
      {"print interval text", [](auto& b) { PutString(b, ol::PrintInterval, "-4"); }, true,
       TOptionsCheck::PrintInterval, [](const TOptions& o) { EXPECT_EQ(o.Printer.Port, 3); }},
      {"string length beyond its field", [](auto& b) { b[ol::MainFile] = 200; }, true,
       TOptionsCheck::Ok, [](const TOptions& o) { EXPECT_EQ(o.MainFile, ""); }},
      {"screen-saver values out of range",
       [](auto& b) {
         b[ol::SaverMinutes] = 0;
         b[ol::SaverType] = 7;
       },
       true, TOptionsCheck::Ok,
       [](const TOptions& o) {
         // Values out of range here do not fail the read. Minutes 0 becomes 2 and type 7 becomes
         // 0, while the On flag is still taken from the image.
         EXPECT_EQ(o.Saver.Minutes, 2);
         EXPECT_EQ(o.Saver.Type, 0);
         EXPECT_TRUE(o.Saver.On);
       }},
      {"unused word bits", [](auto& b) { b[ol::EnvironmentWord + 1] |= 0xC0; }, true,
       TOptionsCheck::Ok, [](const TOptions& o) { EXPECT_EQ(o.EnvironmentWord & 0xC000, 0); }},
  };
  const std::vector<uint8_t> good = EncodeOptionsRecord(ChangedOptions(), Palette167());
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case keeps the damage of one from reaching the next.
    std::vector<uint8_t> b = good;
    c.damage(b);
    EXPECT_EQ(OptionsImageComplete(b), c.complete);
    TOptions o = before;
    // The reader is also called with incomplete images. It has to report Header by itself and
    // leave the options as they were, even for an empty vector.
    TTakenOptions taken = TakeOptionsRecord(b, o, TOptionsTake::AtStart, true);
    EXPECT_EQ(taken.Check, c.check);
    if (!c.complete) {
      EXPECT_EQ(o, before);
    }
    if (c.expect) c.expect(o);
  }
}

// With OnLoad a failed read still changes both words, whereas at start-up they stay built-in until
// all checks pass. The text "ab" fails the first check, so tab size and main file keep their
// built-in values.
TEST(OptionsFile, OnLoadTheWordsAreTakenBeforeTheChecks) {
  std::vector<uint8_t> b = EncodeOptionsRecord(ChangedOptions(), Palette167());
  PutString(b, ol::TabSize, "ab");
  TOptions o = BuiltInOptions();
  TTakenOptions taken = TakeOptionsRecord(b, o, TOptionsTake::OnLoad, true);
  EXPECT_EQ(taken.Check, TOptionsCheck::TabSize);
  EXPECT_EQ(o.EnvironmentWord, ChangedOptions().EnvironmentWord);
  EXPECT_EQ(o.EditorWord, ChangedOptions().EditorWord);
  EXPECT_EQ(o.TabSize, 8);
  EXPECT_EQ(o.MainFile, "");
}

// The image has both settings on, and false as the last argument makes the reader drop them in
// either mode. Bit 3 is tested as well to show that the rest of the word survives.
TEST(OptionsFile, WithoutFontsBit6AndThePrinterCharacterSetAreCleared) {
  std::vector<uint8_t> b = EncodeOptionsRecord(ChangedOptions(), Palette167());
  for (TOptionsTake how : {TOptionsTake::AtStart, TOptionsTake::OnLoad}) {
    TOptions o = BuiltInOptions();
    ASSERT_EQ(TakeOptionsRecord(b, o, how, false).Check, TOptionsCheck::Ok);
    EXPECT_EQ(o.EnvironmentWord & eoSaveFonts, 0);
    EXPECT_EQ(o.EnvironmentWord & eoSaveOptions, eoSaveOptions);
    EXPECT_FALSE(o.Printer.OwnCharset);
  }
}

TEST(OptionsFile, EmptyDefaultExtensionReadsAsNone) {
  TOptions o = BuiltInOptions();
  o.DefaultExt = "";
  std::vector<uint8_t> b = EncodeOptionsRecord(o, "");
  // Starts from the extension "CPP" so that the "*" found afterwards must come from the read and
  // cannot be a leftover.
  TOptions read = ChangedOptions();
  ASSERT_EQ(TakeOptionsRecord(b, read, TOptionsTake::AtStart, true).Check, TOptionsCheck::Ok);
  EXPECT_EQ(read.DefaultExt, "*");
}

}  // namespace
}  // namespace quill
