/*
 * Tests the INI reader at three levels: functions that split a text into lines, look up a key and
 * parse a number; TIniFile, which answers lookups from a path; and LoadIniFile, which creates a
 * missing file. The text tests pass strings directly. The file tests use a fixture that gives each
 * test its own temporary directory and a path in it, where nothing exists until the test puts
 * something there.
 */
#include "app/ini_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace quill {
namespace {

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so the template must be a writable array and not
    // a pointer to a literal.
    char tmpl[] = "/tmp/quill-ini-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    path_ = dir_ + "/QUILLORA.INI";
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  void WriteIni(const std::string& text) const { std::ofstream(path_, std::ios::binary) << text; }
  std::string dir_, path_;
};

TEST(IniText, LinesAreStoredByTheReadingRules) {
  // Of these lines the first comment and the empty one are dropped. The line of three blanks is
  // kept, the 90 L's are cut to 80, and the last line is stored although it is a comment, because
  // no line end follows it.
  const std::string text =
      "; comment\r\n"
      "\r\n"
      "SOUND=AN\r\n"
      "KEY=va\rlue\n"
      "   \n" +
      std::string(90, 'L') + "\n" + "; last line is a comment";
  std::vector<std::string> lines = ParseIniText(text);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "SOUND=AN");
  EXPECT_EQ(lines[1], "KEY=value") << "carriage returns are dropped anywhere";
  EXPECT_EQ(lines[2], "   ");
  EXPECT_EQ(lines[3], std::string(80, 'L'));
  EXPECT_EQ(lines[4], "; last line is a comment");
}

TEST(IniText, AtMostThirtyLines) {
  std::string text;
  // K30 is the last line that fits, so its neighbour K31 must fall back to the default.
  for (int i = 1; i <= 40; ++i) text += "K" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  std::vector<std::string> lines = ParseIniText(text);
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(IniLookup(lines, "K30", "-"), "30");
  EXPECT_EQ(IniLookup(lines, "K31", "-"), "-");
}

struct LookupCase {
  const char* line;
  const char* key;
  const char* expected;
};

TEST(IniText, LookupComparesTheKeyExactly) {
  // Blanks count as part of the key and of the value, and the value starts after the first "=", so
  // PFAD gives "a=b". A line without "=" is the odd case: OHNE answers to OHN with an empty value,
  // but not to OHNE itself.
  const LookupCase cases[] = {
      {"SOUND=AN", "SOUND", "AN"}, {"SOUND = AN", "SOUND", "-"}, {"SOUND = AN", "SOUND ", " AN"},
      {"sound=AN", "SOUND", "-"},  {"PFAD=a=b", "PFAD", "a=b"},  {"LEER=", "LEER", ""},
      {"OHNE", "OHN", ""},         {"OHNE", "OHNE", "-"},        {"=WERT", "", "WERT"},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(IniLookup({c.line}, c.key, "-"), c.expected);
  }
  EXPECT_EQ(IniLookup({"A=1", "A=2"}, "A", "-"), "1") << "the first match wins";
}

struct NumberCase {
  const char* text;
  bool ok;
  long value;
};

TEST(IniText, Numbers) {
  // Halves round away from zero: 7.5 gives 8 and -2.5 gives -3. Blanks around a number are
  // allowed, but text after it is not. 99999999999 is refused although a 64-bit long could hold
  // it, and 1e400 is beyond a double.
  const NumberCase cases[] = {
      {"7", true, 7},
      {" 12 ", true, 12},
      {"7.5", true, 8},
      {"7.49", true, 7},
      {"-2.5", true, -3},
      {"1e1", true, 10},
      {"+3", true, 3},
      {"", false, 0},
      {"abc", false, 0},
      {"5x", false, 0},
      {"1e", false, 0},
      {".", false, 0},
      {"99999999999", false, 0},
      {"1e400", false, 0},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    // No case expects -999, so a parser that reports success without storing a value fails here.
    long v = -999;
    EXPECT_EQ(ParseIniNumber(c.text, v), c.ok);
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    }
  }
}

TEST_F(IniFileTest, MissingFileGivesTheDefaults) {
  TIniFile ini(path_);
  EXPECT_EQ(ini.String("SOUND", "x"), "x");
  EXPECT_FALSE(ini.Switch("SOUND", true)) << "a missing file reads as AUS";
  EXPECT_EQ(ini.Number("IRQ", 7), 7);
  EXPECT_NE(access(path_.c_str(), F_OK), 0) << "the lookup itself creates nothing";
}

TEST_F(IniFileTest, SwitchesAndNumbers) {
  WriteIni("SOUND=AN\r\nDOS-ZEICHENTABELLEN=AUS\r\nAUTODETECT=JA\r\nIRQ=5\r\nDMA=drei\r\n");
  TIniFile ini(path_);
  // The defaults passed here and in the next check are the opposite of the expected results, so a
  // lookup that fell back to them would fail.
  EXPECT_TRUE(ini.Switch("SOUND", false));
  EXPECT_FALSE(ini.Switch("DOS-ZEICHENTABELLEN", true));
  EXPECT_TRUE(ini.Switch("AUTODETECT", true)) << "other values give the default";
  EXPECT_FALSE(ini.Switch("AUTODETECT", false));
  EXPECT_FALSE(ini.Switch("FEHLT", true)) << "a missing key reads as AUS";
  EXPECT_EQ(ini.Number("IRQ", 7), 5);
  EXPECT_EQ(ini.Number("DMA", 1), 1);
  EXPECT_EQ(ini.Number("FEHLT", 9), 9);
}

TEST_F(IniFileTest, LinesAreReadOnceAndKept) {
  WriteIni("A=1\n");
  TIniFile ini(path_);
  EXPECT_EQ(ini.String("A", "-"), "1");
  // The file now holds A=2, but the same object must still answer 1 from the lines it read at its
  // first lookup.
  WriteIni("A=2\n");
  EXPECT_EQ(ini.String("A", "-"), "1");
  unlink(path_.c_str());
  EXPECT_EQ(ini.String("A", "-"), "-") << "each lookup tests that the file exists";
}

TEST_F(IniFileTest, MoreThanThirtyLinesInTheFile) {
  std::ostringstream text;
  for (int i = 0; i < 30; ++i) text << "; comment " << i << "\nX" << i << "=" << i << "\n";
  text << "SOUND=AN\n";
  WriteIni(text.str());
  TIniFile ini(path_);
  EXPECT_EQ(ini.Lines().size(), 30u);
  EXPECT_EQ(ini.String("X29", "-"), "29");
  EXPECT_FALSE(ini.Switch("SOUND", false)) << "the 31st setting line has no effect";
}

TEST_F(IniFileTest, HugeBinaryFileIsReadSafely) {
  std::string junk(1 << 20, '\0');
  // 131 and 251 have no common factor, so each run of 251 bytes takes every value from 0 to 250
  // once, among them NUL, CR, LF and "=".
  for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 131) % 251);
  WriteIni("SOUND=AN\n" + junk);
  TIniFile ini(path_);
  EXPECT_TRUE(ini.Switch("SOUND", false));
  EXPECT_LE(ini.Lines().size(), 30u);
  for (const std::string& line : ini.Lines()) EXPECT_LE(line.size(), 80u);
}

TEST_F(IniFileTest, LoadCreatesAMissingFileWithItsCommentLine) {
  std::vector<std::string> lines;
  ASSERT_TRUE(LoadIniFile(path_, lines));
  // Binary mode keeps the CR LF as it was written, so the comparison covers the line end too.
  std::ifstream in(path_, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, ";  QUILLORA EDITOR  -  Konfigurationsdatei (ASCII)\r\n");
  EXPECT_EQ(lines, std::vector<std::string>{std::string(kIniCreatedLine)});
  EXPECT_EQ(IniLookup(lines, "SOUND", "AUS"), "AUS");
}

TEST_F(IniFileTest, AFifoGivesTheDefaults) {
  // A plain open for reading would block on a FIFO without a writer, so a reader that only tested
  // that the path exists would hang here.
  ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
  TIniFile ini(path_);
  EXPECT_EQ(ini.String("SOUND", "AUS"), "AUS");
  EXPECT_TRUE(ini.Lines().empty());
}

TEST_F(IniFileTest, UncreatableFileGivesNoLines) {
  // The old entry shows that a failed load also empties the caller's list.
  std::vector<std::string> lines = {"stale"};
  EXPECT_FALSE(LoadIniFile(dir_ + "/no/dir/QUILLORA.INI", lines));
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace quill
