// Loading text files: the byte rules, the messages, and bad input.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "store_test_support.h"

namespace quill::store_test {
namespace {

using Strings = std::vector<std::string>;

// Loads small byte strings from real files into a TTextStore and compares the lines, status,
// modified flag, kind of line end and host messages that result. The table-driven part turns
// option bits into FileOptions before the load, because the bytes are converted while they are
// read; two of the bits switch off what the table otherwise expects to be on. Separate tests cover
// names that cannot be opened, short memory, the limit on lines, make files and random bytes. The
// host keeps what it recorded for the length of a test, so loops that check messages clear them
// before the next load.
enum TOpt : unsigned { kNone = 0, kEof = 1, kNoConvert = 2, kNoReport = 4, kTab4 = 8 };

// One row of the table: the file's bytes, the TOpt bits, and what store and host must show
// afterwards. The messages are compared as a whole list, so their number and order count, and an
// empty list demands silence.
struct TLoadCase {
  const char* name;
  std::string bytes;
  unsigned options;
  Strings lines;
  uint16_t status;
  bool modified;
  Strings messages;
};

// Test lists and ctest show the case by its name.
void PrintTo(const TLoadCase& c, std::ostream* os) {
  *os << c.name;
}

class FileLoadTest : public StoreFixture {
 protected:
  void Load(TTextStore& store, const std::string& bytes) {
    WriteBytes(Path("in.txt"), bytes);
    store.LoadFromFile(Path("in.txt"));
  }
};

class FileLoadCaseTest : public FileLoadTest, public ::testing::WithParamInterface<TLoadCase> {};

TEST_P(FileLoadCaseTest, GivesTheLines) {
  const TLoadCase& c = GetParam();
  FileOptions().UseEofChar = c.options & kEof;
  FileOptions().ConvertTabs = !(c.options & kNoConvert);
  FileOptions().ReportTabConversion = !(c.options & kNoReport);
  // Rows without kTab4 rely on tab stops 8 columns apart: in "x\ty" the x takes column 0, the tab
  // fills columns 1 to 7 and y lands on column 8.
  if (c.options & kTab4) FileOptions().TabSize = 4;
  TTextStore store;
  Load(store, c.bytes);
  EXPECT_EQ(Lines(store), c.lines);
  EXPECT_EQ(store.Status, c.status);
  EXPECT_EQ(store.Modified, c.modified);
  EXPECT_EQ(host.MessageTexts(), c.messages);
  // Whatever the load has to tell is information with a single OK button, never a question, so no
  // row needs prepared answers.
  for (const auto& m : host.messages) EXPECT_EQ(m.flags, mfInformation | mfOKButton);
  // The progress display is closed once per load, also for the empty file and for loads that show
  // messages.
  EXPECT_EQ(host.ends, 1);
}

const std::string k254(254, 'x');
// 300 characters whose letter changes at the forced break, so a split one place off would show up
// as a wrong letter.
const std::string kLong = std::string(254, 'L') + std::string(46, 'R');

// With kTab4, "\tab\tc\t" becomes four blanks, ab up to column 6, blanks to column 8, then c; the
// blanks of the last tab go because a real line end follows. The literals around \x1a are cut
// before a "b" because a hex escape takes in every hex digit that follows it. The names at the end
// become test names, so they must be unique and hold letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileLoadCaseTest,
    ::testing::Values(
        TLoadCase{"CrLf", "a\r\nb\r\n", kNone, {"a", "b", ""}, tsOk, false, {}},
        TLoadCase{"LfOnly", "a\nb", kNone, {"a", "b"}, tsOk, false, {}},
        TLoadCase{"LfCrIsOneEnd", "a\n\rb\n\r", kNone, {"a", "b", ""}, tsOk, false, {}},
        TLoadCase{"CrCrIsTwoEnds", "a\r\rb", kNone, {"a", "", "b"}, tsOk, false, {}},
        TLoadCase{"LfLfIsTwoEnds", "a\n\nb", kNone, {"a", "", "b"}, tsOk, false, {}},
        TLoadCase{"CrLfTwice", "a\r\n\r\nb", kNone, {"a", "", "b"}, tsOk, false, {}},
        TLoadCase{"CrLfThenLf", "a\r\n\n", kNone, {"a", "", ""}, tsOk, false, {}},
        TLoadCase{"CrAtTheEnd", "a\r", kNone, {"a", ""}, tsOk, false, {}},
        TLoadCase{"EmptyFile", "", kNone, {""}, tsOk, false, {}},
        TLoadCase{
            "TrailingBlanksRemoved", "ab  \r\n  cd   ", kNone, {"ab", "  cd"}, tsOk, false, {}},
        TLoadCase{"TabConverted", "x\ty", kNone, {"x       y"}, tsOk, true, {kTabsConvertedText}},
        TLoadCase{"TabStops",
                  "\tab\tc\t\r\n",
                  kTab4,
                  {"    ab  c", ""},
                  tsOk,
                  true,
                  {kTabsConvertedText}},
        TLoadCase{"TabConvertedQuietly", "x\ty", kNoReport, {"x       y"}, tsOk, true, {}},
        TLoadCase{"TabKept", "x\ty", kNoConvert, {"x\ty"}, tsOk, false, {}},
        TLoadCase{"LongLineSplit",
                  kLong + "\r\nnext",
                  kNone,
                  {std::string(254, 'L'), std::string(46, 'R'), "next"},
                  tsWrapped,
                  true,
                  {kWrappedText}},
        TLoadCase{"ExactlyMaxThenEnd", k254 + "\r\nb", kNone, {k254, "b"}, tsOk, false, {}},
        TLoadCase{"ExactlyMaxAtEnd", k254, kNone, {k254}, tsOk, false, {}},
        // A forced break is no line end: the blanks before it begin the next line.
        TLoadCase{"SplitLineKeepsItsBlanks",
                  std::string(250, 'a') + "    bb  ",
                  kNone,
                  {std::string(250, 'a'), "    bb"},
                  tsWrapped,
                  true,
                  {kWrappedText}},
        TLoadCase{"EofByteIsTextWhenOff",
                  "a\x1a"
                  "b",
                  kNone,
                  {"a\x1a"
                   "b"},
                  tsOk,
                  false,
                  {}},
        TLoadCase{"EofByteAtTheEnd", "a\r\nb\x1a", kEof, {"a", "b"}, tsOk, false, {}},
        TLoadCase{"EofByteAfterLineEnd", "a\r\n\x1a", kEof, {"a", ""}, tsOk, false, {}},
        TLoadCase{"TextAfterEofByte",
                  "a\r\nb\x1araus\r\n",
                  kEof,
                  {"a", "b"},
                  tsOk,
                  true,
                  {kStoppedAtEofText}},
        TLoadCase{"EofByteAfterMaxLine", k254 + "\x1a", kEof, {k254}, tsOk, false, {}},
        TLoadCase{"AllMessagesInOrder",
                  kLong + "\t\x1a"
                          "x",
                  kEof,
                  {std::string(254, 'L'), std::string(46, 'R')},
                  tsWrapped,
                  true,
                  {kWrappedText, kTabsConvertedText, kStoppedAtEofText}},
        TLoadCase{"BinaryBytesKept",
                  std::string("\0\x01\xff\x84", 4),
                  kNone,
                  {std::string("\0\x01\xff\x84", 4)},
                  tsOk,
                  false,
                  {}}),
    [](const auto& p) { return std::string(p.param.name); });

// No line end occurs, so the breaks come from the length limit alone: 3 * 254 = 762 bytes fill
// three lines and 1000 - 762 = 238 remain. NUL bytes count as text like any other byte.
TEST_F(FileLoadTest, BinaryFileWithoutLineEndsLoadsInPieces) {
  TTextStore store;
  Load(store, std::string(1000, '\0'));
  EXPECT_EQ(Lines(store), (Strings{std::string(254, '\0'), std::string(254, '\0'),
                                   std::string(254, '\0'), std::string(238, '\0')}));
  EXPECT_EQ(store.Status, tsWrapped);
}

TEST_F(FileLoadTest, ReportsProgressWhileLoading) {
  TTextStore store;
  // 25400 bytes, which is 100 full lines of 254, so that the load is long enough to report
  // progress several times.
  Load(store, std::string(25 * 254 * 4, 'a'));
  ASSERT_EQ(host.begins.size(), 1u);
  EXPECT_EQ(host.begins[0].first, kMsgLoading);
  // The literal is cut after \x99 because the "ff" behind it would otherwise be read as more hex
  // digits.
  EXPECT_EQ(host.begins[0].second,
            "\x99"
            "ffne " +
                Path("in.txt") + "  ");
  EXPECT_GE(host.progress, 5);
  EXPECT_EQ(host.ends, 1);
}

TEST_F(FileLoadTest, ReplacesWhatTheStoreHeld) {
  TTextStore store;
  // The store gets two lines before the load, so anything left over or appended would show in the
  // comparison.
  Fill(store, {"old", "lines"});
  Load(store, "new");
  EXPECT_EQ(Lines(store), (Strings{"new"}));
  EXPECT_EQ(store.FileName, Path("in.txt"));
}

// A name that does not exist in an existing directory is no error: the store holds one empty line,
// takes the name for a later save, and shows no message. The progress display is still closed.
TEST_F(FileLoadTest, MissingFileIsANewText) {
  TTextStore store;
  store.LoadFromFile(Path("absent.txt"));
  EXPECT_EQ(store.Status, tsNewFile);
  EXPECT_EQ(Lines(store), (Strings{""}));
  EXPECT_EQ(store.FileName, Path("absent.txt"));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.ends, 1);
}

// An empty name returns before the progress display is opened and leaves the store's name as it
// was, unlike a missing file, which takes the new name.
TEST_F(FileLoadTest, EmptyNameDoesNothing) {
  TTextStore store;
  store.FileName = "keep";
  store.LoadFromFile("");
  EXPECT_EQ(store.FileName, "keep");
  EXPECT_TRUE(host.begins.empty());
}

TEST_F(FileLoadTest, UnopenableNamesAreReadErrors) {
  ASSERT_EQ(::mkdir(Path("sub").c_str(), 0755), 0);
  // Opening a FIFO for reading normally waits for a writer, and there is none here, so a load that
  // simply opened it would hang the test.
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
  for (const std::string& name :
       {Path("sub"), Path("missing-dir/file.txt"), Path("fifo"), Path("sub/../in.txt/x")}) {
    SCOPED_TRACE(name);
    TTextStore store;
    store.LoadFromFile(name);
    EXPECT_EQ(store.Status, tsReadError);
    EXPECT_EQ(Lines(store), (Strings{""}));
  }
  // The text for a failed open carries the full path, while the save errors name just the last
  // part of it.
  EXPECT_EQ(OpenErrorText("/x/a.txt"),
            "Fehler beim \x99"
            "ffnen von /x/a.txt!");
}

TEST_F(FileLoadTest, NoRoomForTheReadBufferIsOutOfMemory) {
  TTextStore store;
  WriteBytes(Path("in.txt"), "abc");
  // Taking off what is available and adding 5000 leaves 5000 bytes, too few for the read buffer of
  // 10000. It comes after the store and the file are made, so what they use is already counted.
  ConvSetBudget(ConvBudget() - MemAvail() + 5000);
  store.LoadFromFile(Path("in.txt"));
  EXPECT_EQ(store.Status, tsNoMemory);
}

TEST_F(FileLoadTest, MemoryRunningShortStopsTheLoad) {
  TTextStore store;
  std::string bytes;
  // 2000 lines of 14 bytes make 28000 bytes, more than one read buffer holds.
  for (int i = 0; i < 2000; ++i) bytes += "line of text\r\n";
  WriteBytes(Path("in.txt"), bytes);
  // The read buffer (10000 bytes), the reserve and room for a few hundred lines.
  ConvSetBudget(ConvBudget() - MemAvail() + 10000 + kMemoryReserve + 4000);
  store.LoadFromFile(Path("in.txt"));
  EXPECT_EQ(store.Status, tsNoMemory);
  // The lines read before memory ran short stay in the store: the load neither empties it nor
  // reaches the end of the file.
  EXPECT_GT(store.Count(), 0);
  EXPECT_LT(store.Count(), 2000);
}

// A text holds at most MaxLines lines; a file ending with a line end has one line more than
// it has line ends.
TEST_F(FileLoadTest, FileWithMoreLinesThanATextHoldsIsRefused) {
  // With MaxLines - 1 line ends the text has exactly MaxLines lines, whether the last one is empty
  // or "last". One line end more already gives MaxLines + 1 lines and must be refused.
  const struct {
    int lineEnds;
    bool finalEnd;
    bool fits;
  } cases[] = {{MaxLines - 1, true, true},
               {MaxLines - 1, false, true},
               {MaxLines, false, false},
               {MaxLines, true, false},
               {MaxLines + 500, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.lineEnds) + (c.finalEnd ? " ending with a line end" : ""));
    std::string bytes;
    for (int i = 0; i < c.lineEnds; ++i) bytes += std::to_string(i) + "\n";
    if (!c.finalEnd) bytes += "last";
    TTextStore store;
    host.messages.clear();
    Load(store, bytes);
    if (c.fits) {
      EXPECT_EQ(store.Status, tsOk);
      EXPECT_TRUE(store.Valid);
      EXPECT_EQ(store.Count(), c.lineEnds + 1);
    } else {
      EXPECT_EQ(store.Status, tsTooManyLines);
      // A refused load marks the store invalid besides setting the status, and the count stays
      // within the limit. The store itself shows no message for it.
      EXPECT_FALSE(store.Valid);
      EXPECT_LE(store.Count(), MaxLines);
    }
    EXPECT_TRUE(host.messages.empty());
  }
}

// The first line end read decides how the text is written again.
TEST_F(FileLoadTest, RemembersTheLineEndsItWasReadWith) {
  // LF counts as Lf unless a CR follows directly; a lone CR, CR LF and LF CR give CrLf. The 600
  // characters are split into lines, but a forced break is no line end and leaves the kind
  // Unknown.
  const struct {
    std::string bytes;
    TLineEnds ends;
  } cases[] = {{"a\nb\r\n", TLineEnds::Lf},   {"a\r\nb\n", TLineEnds::CrLf},
               {"a\n\rb\n", TLineEnds::CrLf}, {"a\rb", TLineEnds::CrLf},
               {"a\n", TLineEnds::Lf},        {"\n\r", TLineEnds::CrLf},
               {"\n\n", TLineEnds::Lf},       {"one line", TLineEnds::Unknown},
               {"", TLineEnds::Unknown},      {std::string(600, 'x'), TLineEnds::Unknown}};
  for (const auto& c : cases) {
    TTextStore store;
    store.LineEnds = TLineEnds::CrLf;  // a load starts over
    Load(store, c.bytes);
    EXPECT_EQ(store.LineEnds, c.ends) << testing::PrintToString(c.bytes);
  }
  TTextStore fresh;
  fresh.LoadFromFile(Path("new.txt"));
  EXPECT_EQ(fresh.LineEnds, TLineEnds::Unknown);
}

// In a make file a tab is syntax: it is kept whatever the option says.
TEST_F(FileLoadTest, MakeFilesKeepTheirTabs) {
  // The beginning "Makefile" or "makefile" and the whole name GNUmakefile are matched with their
  // case, the extensions mk and mak without it. A bare "mk" has no extension, and "my.Makefile"
  // neither begins nor ends the right way.
  const struct {
    const char* name;
    bool make;
  } cases[] = {{"Makefile", true},     {"makefile", true},     {"Makefile.am", true},
               {"makefile.in", true},  {"GNUmakefile", true},  {"rules.mk", true},
               {"BUILD.MAK", true},    {"config.Mk", true},    {"Makefile~", true},
               {"notes.txt", false},   {"gnumakefile", false}, {"mk", false},
               {"my.Makefile", false}, {"build.mkx", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsMakeFileName(std::string("/some/dir/") + c.name), c.make);
    WriteBytes(Path(c.name), "all:\n\tcc -o x x.c\n");
    TTextStore store;
    host.messages.clear();
    store.LoadFromFile(Path(c.name));
    // The tab stands at column 0, so converting it gives a full 8 blanks.
    EXPECT_EQ(store.GetLine(1), c.make ? "\tcc -o x x.c" : "        cc -o x x.c");
    EXPECT_EQ(store.Modified, !c.make);
    EXPECT_EQ(host.messages.size(), c.make ? 0u : 1u);
  }
}

// Whatever the bytes, no line is longer than the maximum, no line holds a line end, and the
// bytes that are not line ends, tabs or trailing blanks all arrive in order.
TEST_F(FileLoadTest, AnyBytesGiveWellFormedLines) {
  // The fixed seed gives the same bytes on each run, so a failing round can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    std::string bytes(static_cast<size_t>(random() % 3000), '\0');
    for (char& b : bytes) {
      uint32_t r = random() % 16;
      // Of 16 values, 3 give a line end, tab or EOF byte and 2 a blank; the other 11 give any
      // byte. This makes runs of blanks and paired line ends far more frequent than in evenly
      // random bytes.
      b = r < 3 ? "\r\n\t\x1a"[random() % 4] : r < 5 ? ' ' : static_cast<char>(random() % 256);
    }
    FileOptions().UseEofChar = round % 2 == 1;
    TTextStore store;
    Load(store, bytes);
    ASSERT_TRUE(store.Status == tsOk || store.Status == tsWrapped) << store.Status;
    ASSERT_GE(store.Count(), 1);
    std::string seen;
    for (const std::string& line : Lines(store)) {
      ASSERT_LE(line.size(), 254u);
      ASSERT_EQ(line.find_first_of("\r\n"), std::string::npos);
      // Only a forced break in a run of 254 blanks leaves a blank at a line's end.
      ASSERT_TRUE(line.empty() || line.back() != ' ' ||
                  line.find_first_not_of(' ') == std::string::npos);
      for (char c : line) {
        // Blanks are left out on both sides, since tabs add some and line ends remove some. Tabs
        // are left out of the expected text alone, so the check relies on tab conversion being on.
        if (c != ' ') seen += c;
      }
    }
    std::string expected;
    for (char c : bytes) {
      // In the odd rounds the text ends at the first EOF byte; in the even ones that byte is
      // ordinary text and must arrive.
      if (FileOptions().UseEofChar && c == '\x1a') break;
      if (c != ' ' && c != '\r' && c != '\n' && c != '\t') expected += c;
    }
    ASSERT_EQ(seen, expected) << "round " << round;
  }
}

}  // namespace
}  // namespace quill::store_test
