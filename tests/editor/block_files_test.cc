// Writing a block to a file and reading a file into the text, byte for byte.
#include <sys/stat.h>

#include "block_test_support.h"
#include "editor/block_commands_internal.h"

namespace quill::testing {
namespace {

// One block write: text, mode and marks go in, exact file bytes come out. Lines and columns count
// from 1, and the end is exclusive: {1, 2} to {1, 4} in "abcdef" covers "bc".
struct TWriteCase {
  const char* name;
  std::vector<std::string> text;
  bool columns;
  TTextPos begin, end;
  std::string bytes;
};

void PrintTo(const TWriteCase& c, std::ostream* os) {
  *os << c.name;
}

class BlockWriteTest : public BlockTest, public ::testing::WithParamInterface<TWriteCase> {};

const TWriteCase kWrites[] = {
    {"LineBlockKeepsItsFirstColumn",
     {"abcdef", "ghij", "klm"},
     false,
     {1, 5},
     {3, 2},
     "    ef\r\nghij\r\nk\r\n"},
    {"MarkedLine", {"abc", "ghij", "klm"}, false, {2, 1}, {3, 1}, "ghij\r\n"},
    {"MarkedLastLine", {"abc", "ghij"}, false, {2, 1}, {3, 1}, "ghij\r\n"},
    {"WithinOneLine", {"abcdef"}, false, {1, 2}, {1, 4}, " bc\r\n"},
    {"ColumnBlockPastShortLine",
     {"abcdef", "g", "hijklm"},
     true,
     {1, 2},
     {3, 4},
     "bc\r\n\r\nij\r\n"},
};

TEST_P(BlockWriteTest, WritesTheBlockWithCrLf) {
  const TWriteCase& c = GetParam();
  SetBlockMode(c.columns ? TBlockMode::Columns : TBlockMode::Lines);
  TTextView* v = OpenText(c.text);
  v->BlockBegin = c.begin;
  v->BlockEnd = c.end;
  v->BlockShown = true;
  BlockScript(v, "{^KW}out.txt{Enter}");
  Run();
  EXPECT_EQ(ReadFile("out.txt"), c.bytes);
  EXPECT_EQ(Lines(v), c.text);
  // Writing a block is not an edit and must not mark the text as changed.
  EXPECT_FALSE(v->Store->Modified);
}

std::string WriteName(const ::testing::TestParamInfo<TWriteCase>& i) {
  return i.param.name;
}
INSTANTIATE_TEST_SUITE_P(Write, BlockWriteTest, ::testing::ValuesIn(kWrites), WriteName);

// A block keeps the line ends of its text; written over a file with a second name, it
// reaches both names.
TEST_F(BlockTest, WriteKeepsTheTextsLineEndsAndHardLinks) {
  WriteFile("lf.txt", "abc\ndef\nghi\n");
  WriteFile("old.txt", "old\n");
  // Both names now lead to one file. A write that put a new file in place of old.txt would leave
  // other.txt reading "old".
  ASSERT_EQ(::link((dir + "/old.txt").c_str(), (dir + "/other.txt").c_str()), 0);
  TTextView* v = Open("lf.txt")->View;
  v->BlockBegin = {1, 1};
  v->BlockEnd = {3, 1};
  v->BlockShown = true;
  // old.txt exists, so it takes a second {Enter} to answer the overwrite question; out.txt takes
  // one.
  BlockScript(v, "{^KW}out.txt{Enter}{^KW}old.txt{Enter}{Enter}");
  Run();
  EXPECT_EQ(ReadFile("out.txt"), "abc\ndef\n");
  EXPECT_EQ(ReadFile("old.txt"), "abc\ndef\n");
  EXPECT_EQ(ReadFile("other.txt"), "abc\ndef\n");
}

TEST_F(BlockTest, WriteAsksBeforeOverwriting) {
  WriteFile("old.txt", "keep\r\n");
  TTextView* v = OpenText({"abc"});
  v->BlockBegin = {1, 1};
  v->BlockEnd = {1, 3};
  v->BlockShown = true;
  BlockScript(v, "{^KW}old.txt{Enter}{Msg}{Esc}");
  Run();
  EXPECT_NE(screenLog.find("Datei existiert schon."), std::string::npos) << screenLog;
  EXPECT_EQ(ReadFile("old.txt"), "keep\r\n");
  // The refused write left the block marked, so the same keys work again.
  BlockScript(v, "{^KW}old.txt{Enter}{Enter}");
  Run();
  EXPECT_EQ(ReadFile("old.txt"), "ab\r\n");
}

TEST_F(BlockTest, WriteWithoutBlockAsksNothing) {
  TTextView* v = OpenText({"abc"});
  BlockScript(v, "{^KW}out.txt{Enter}");
  Run();
  EXPECT_FALSE(std::filesystem::exists(dir + "/out.txt"));
}

TEST_F(BlockTest, FailedWriteLeavesTheOldFile) {
  auto lines = std::make_unique<TTextStore>();
  lines->ReplaceLine(0, "abc");
  std::filesystem::create_directory(dir + "/sub");
  EXPECT_FALSE(block::WriteBlockLines(dir + "/sub", *lines, 0, "\r\n"));
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/sub"));
  EXPECT_FALSE(block::WriteBlockLines(dir + "/missing/x.txt", *lines, 0, "\r\n"));
  WriteFile("ro.txt", "old");
  ::chmod((dir + "/ro.txt").c_str(), 0444);
  // The third argument is the number of blanks put before the text: 2 turns "abc" into "  abc".
  // Mode 0444 has no write bit, yet the write must succeed and leave that mode in place.
  EXPECT_TRUE(block::WriteBlockLines(dir + "/ro.txt", *lines, 2, "\r\n"));
  EXPECT_EQ(ReadFile("ro.txt"), "  abc\r\n");
  struct stat st {};
  ::stat((dir + "/ro.txt").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  // No temporary file is left behind.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

struct TReadCase {
  const char* name;
  std::string file;
  std::vector<std::string> text;
  TTextPos cursor;
  std::vector<std::string> expected;
  TTextPos begin, end;
};

void PrintTo(const TReadCase& c, std::ostream* os) {
  *os << c.name;
}

class BlockReadTest : public BlockTest, public ::testing::WithParamInterface<TReadCase> {};

// The cursor {2, 3} splits "defg" into "de" and "fg". A final line end in the file puts "fg" on
// its own line and the block ends at {4, 1}; without one "fg" follows "two" and the end is {3, 4}.
// A cursor past the line end is reached with blanks. The tab fills up to column 9, and 300
// characters break at 254, leaving 46 and the end column 47.
const TReadCase kReads[] = {
    {"CrLfWithFinalLineEnd",
     "one\r\ntwo\r\n",
     {"abc", "defg"},
     {2, 3},
     {"abc", "deone", "two", "fg"},
     {2, 3},
     {4, 1}},
    {"LfWithoutFinalLineEnd",
     "one\ntwo",
     {"abc", "defg"},
     {2, 3},
     {"abc", "deone", "twofg"},
     {2, 3},
     {3, 4}},
    {"OneLineAtColumn10",
     "xyz",
     {"0123456789abc"},
     {1, 10},
     {"012345678xyz9abc"},
     {1, 10},
     {1, 13}},
    {"BeyondTheLineEnd", "xyz\r\n", {"ab"}, {1, 5}, {"ab  xyz", ""}, {1, 5}, {2, 1}},
    {"TabsAndLongLines",
     "a\tb\r\n" + std::string(300, 'y'),
     {""},
     {1, 1},
     {"a       b", std::string(254, 'y'), std::string(46, 'y')},
     {1, 1},
     {3, 47}},
};

TEST_P(BlockReadTest, InsertsTheFileAtTheCursorAndMarksIt) {
  const TReadCase& c = GetParam();
  WriteFile("r.txt", c.file);
  // Starting in column mode gives the later check its meaning: reading must switch to line blocks.
  SetBlockMode(TBlockMode::Columns);
  TTextView* v = OpenText(c.text);
  Place(v, c.cursor);
  BlockScript(v, "{^KR}r.txt{Enter}");
  Run();
  EXPECT_EQ(BlockMode(), TBlockMode::Lines);
  EXPECT_EQ(Lines(v), c.expected);
  EXPECT_TRUE(v->BlockShown);
  EXPECT_EQ(v->BlockBegin, c.begin);
  EXPECT_EQ(v->BlockEnd, c.end);
  EXPECT_EQ((TTextPos{v->CurLine, v->CurCol}), c.cursor);
  EXPECT_TRUE(v->Store->Modified);
}

std::string ReadName(const ::testing::TestParamInfo<TReadCase>& i) {
  return i.param.name;
}
INSTANTIATE_TEST_SUITE_P(Read, BlockReadTest, ::testing::ValuesIn(kReads), ReadName);

TEST_F(BlockTest, ReadOfAMissingFileSaysSoAndInsertsNothing) {
  TTextView* v = OpenText({"abc"});
  BlockScript(v, "{^KR}nope.txt{Enter}{Msg}{Enter}");
  Run();
  // The literal is split because a hex escape takes in every hex digit that follows, and "f" is
  // one.
  EXPECT_NE(screenLog.find("Fehler beim \x99"
                           "ffnen von"),
            std::string::npos)
      << screenLog;
  EXPECT_EQ(Lines(v), (std::vector<std::string>{"abc"}));
  EXPECT_FALSE(v->Store->Modified);
}

TEST_F(BlockTest, WriteThenReadGivesTheSameBytes) {
  const std::string bytes = "first\r\n  second\r\n\r\nlast\r\n";
  WriteFile("src.txt", bytes);
  TTextView* v = OpenText({""}, "t.txt");
  // Reading leaves the inserted text marked, and ^KW writes just that block. Its end is at column
  // 1 of the line after "last", so no extra line end is written.
  BlockScript(v, "{^KR}src.txt{Enter}{^KW}copy.txt{Enter}");
  Run();
  EXPECT_EQ(ReadFile("copy.txt"), bytes);
}

}  // namespace
}  // namespace quill::testing
