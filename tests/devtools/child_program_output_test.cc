// ProgramOutput: the captured output of the first program as lines.
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "devtools/program_output.h"
#include "gtest/gtest.h"
#include "platform/memory.h"

namespace quill {
namespace {

using TLines = std::vector<std::string>;

// Turns raw output bytes into finished lines. A piece of 0 means one Feed call; it must not reach
// the loop, where a step of 0 would not end. Finish comes before the lines are read because input
// such as "tail" has no line end to close it.
TLines Lines(std::string_view bytes, size_t piece = 0) {
  TProgramOutput out;
  TCaptureLineBuilder builder(out);
  if (piece == 0) {
    builder.Feed(bytes);
  } else {
    for (size_t at = 0; at < bytes.size(); at += piece) builder.Feed(bytes.substr(at, piece));
  }
  builder.Finish();
  return out.Lines();
}

TEST(ProgramOutput, LineRules) {
  // A line holds 131 characters and is complete as soon as it is full. A line end straight after
  // it adds no empty line, while a 132nd character opens the next line. So two full lines and two
  // newlines give three lines: the first newline belongs to the second full line, the other makes
  // the empty one.
  const std::string full(131, 'x');
  const struct {
    std::string bytes;
    TLines lines;
  } cases[] = {
      {"abc\rX\n", {"Xbc"}},
      {"abc\r\n", {"abc"}},
      {"abc\r\r\nd\r\n", {"abc", "d"}},
      {"abc\r\tZ\n", {"Zbc"}},  // a control right after CR is dropped
      {"a\tb\x07"
       "c\x0B"
       "d\n",
       {"a b c d"}},
      {"x\x7Fy\n", {"y"}},
      {"ab\x1A"
       "c\n",
       {"abc"}},
      {"ab   \n", {"ab"}},
      {"\n\n", {"", ""}},
      {"\r\n\r\nend", {"", "", "end"}},
      {"tail", {"tail"}},
      {"abc\rX", {"Xbc"}},
      {"last\r\n", {"last"}},
      {full + "\n", {full}},  // a full line ends once
      {full + "\r\nnext\r\n", {full, "next"}},
      {full + "y\n", {full, "y"}},
      {full + full + "\n\n", {full, full, ""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Lines(c.bytes), c.lines) << c.bytes;
    // With one byte per call, CR and LF arrive in different Feed calls, so the builder has to keep
    // its state between calls.
    EXPECT_EQ(Lines(c.bytes, 1), c.lines) << "byte by byte: " << c.bytes;
  }
}

TEST(ProgramOutput, TerminalSequencesAndUtf8) {
  const struct {
    std::string bytes;
    TLines lines;
  } cases[] = {
      // gcc's colours, erase-to-end and typographic quotes.
      {"\x1b[01m\x1b[Kt.c:3:5:\x1b[m\x1b[K \x1b[01;31m\x1b[Kerror: \x1b[m\x1b[K"
       "\xE2\x80\x98x\xE2\x80\x99 undeclared\r\n",
       {"t.c:3:5: error: 'x' undeclared"}},
      // A hyperlink around the option name.
      {"[\x1b]8;;https://gcc.gnu.org/x\x1b\\-Wall\x1b]8;;\x1b\\]\r\n", {"[-Wall]"}},
      {"title\x1b]0;window title\x07 done\r\n", {"title done"}},
      {"\x1b(Bcharset\x1b=\r\n", {"charset"}},
      {"\xC3\xA4\xC3\xB6\xC3\xBC \xE2\x94\x80\r\n", {"\x84\x94\x81 \xC4"}},
      {"latin1 \xE4 kept\r\n", {"latin1 \xE4 kept"}},
      {"cut \xC3", {"cut \xC3"}},
      {"c1 \xC2\x9B x\r\n", {"c1  x"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Lines(c.bytes), c.lines) << c.bytes;
    // Here the cuts fall inside escape sequences and UTF-8 characters. Complete characters become
    // code page 437, for example C3 A4 turns into 84, while a byte that starts no valid sequence
    // stays as it is. "cut \xC3" ends in a half character, which comes out as the raw byte.
    EXPECT_EQ(Lines(c.bytes, 1), c.lines) << "byte by byte: " << c.bytes;
  }
}

TEST(ProgramOutput, ReadsTheCaptureFile) {
  char name[] = "/tmp/quill_capture_XXXXXX";
  int fd = ::mkstemp(name);
  ASSERT_GE(fd, 0);
  std::string text;
  // The text is 53890 bytes long, far more than the 20000 bytes left to the reader further down.
  for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i) + "\r\n";
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(fd);
  TProgramOutput out;
  EXPECT_EQ(ReadCapturedOutput(name, out), TOutputRead::Ok);
  ASSERT_EQ(out.Lines().size(), 5000u);
  EXPECT_EQ(out.Lines()[4999], "line 4999");

  // Too little memory: the lines read so far are discarded, the budget is given back.
  out.Clear();
  const size_t budget = ConvBudget();
  const size_t free = MemAvail();
  // budget - free is what is in use now, so exactly 20000 bytes stay available. The same figure
  // after the failed read shows that nothing remained allocated.
  ConvSetBudget(budget - free + 20000);
  EXPECT_EQ(ReadCapturedOutput(name, out), TOutputRead::LowMemory);
  EXPECT_TRUE(out.Empty());
  EXPECT_EQ(MemAvail(), 20000u);
  ConvSetBudget(budget);

  ::unlink(name);
  EXPECT_EQ(ReadCapturedOutput(name, out), TOutputRead::FileError);
  EXPECT_TRUE(out.Empty());
}

TEST(ProgramOutput, ScreenRowsBecomeLines) {
  // The image has 3 rows of 300 columns and At takes the column first. Rows are cut at 254
  // characters, so the 'z' in column 299 is lost and the last row is blank.
  TDosScreenImage image(3, 300);
  image.At(0, 0).ch = 'a';
  image.At(299, 2).ch = 'z';
  TProgramOutput out;
  EXPECT_EQ(ReadScreenOutput(image, out), TOutputRead::Ok);
  ASSERT_EQ(out.Lines().size(), 3u);
  EXPECT_EQ(out.Lines()[0], "a" + std::string(253, ' '));
  EXPECT_EQ(out.Lines()[2], std::string(254, ' '));
}

}  // namespace
}  // namespace quill
